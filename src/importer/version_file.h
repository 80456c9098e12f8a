#pragma once

#include "scripture/verse.h"

#include <QByteArray>

namespace orvane {

// A version file of the flat shape: {"verses":[{"book_name":..,"chapter":..,"verse":..,
// "text":..},...]}, compact, in UTF-8, records in the given order.
QByteArray version_file_json(const VerseList &verses);

// The canonical titles and speaker labels of a version with Strong's numbers, in the same records
// under "titles" instead of "verses", so that no version loader mistakes the file for a version:
// {"titles":[{"book_name":..,"chapter":..,"verse":..,"text":..},...]}; "verse" is the verse the
// title stands before.
QByteArray titles_file_json(const VerseList &titles);

} // namespace orvane
