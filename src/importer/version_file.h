#pragma once

#include "importer/bible_texts.h"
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

// What the modules mark in a version's verses beyond the words, beside the version under
// "marks" (so no version loader takes it for one), a record for each verse that carries any:
// {"marks":[{"book_name":"John","chapter":3,"verse":16,"jesus":[[0,129]],"added":[[4,9]],
//  "divine_name":[[8,12]],"titles":[{"at":0,"text":".."}],"notes":[{"at":40,"text":"..",
//  "references":["Exodus 30:12"],"cross_reference":true}]}]}
// Spans are [start, end) offsets into the verse's text in the plain version, in UTF-16 units;
// "at" is the offset a title or note stands at; a title or note has spans of its own, within its
// text. Empty members are left out. A verse the version leaves out (a module's entry holding only
// a note, where a verse is omitted) keeps its notes here, at 0. A note's references
// are those resolve_note_target() reads; `unresolved` counts the parts it could not.
QByteArray marks_file_json(const std::vector<MarkedVerse> &verses, int *unresolved = nullptr);

} // namespace orvane
