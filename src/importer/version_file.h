#pragma once

#include "scripture/verse.h"

#include <QByteArray>

namespace orvane {

// A version file of the flat shape: {"verses":[{"book_name":..,"chapter":..,"verse":..,
// "text":..},...]}, compact, in UTF-8, records in the given order.
QByteArray version_file_json(const VerseList &verses);

} // namespace orvane
