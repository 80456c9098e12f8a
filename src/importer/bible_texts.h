#pragma once

#include "importer/module_entries.h"
#include "scripture/verse.h"

#include <vector>

namespace orvane {

struct BibleTexts
{
    VerseList plain;
    VerseList with_strongs; // the same verses, each tagged word followed by its numbers
    VerseList titles; // canonical titles and speaker labels so, under the verse they precede
    int unreadable = 0;     // entries whose markup could not be read even when repaired
};

// The verses of a Bible text in canonical book order under their canonical names. Books
// outside the sixty-six (deuterocanonical books, appendices) and entries without text (a
// heading or a note only) are left out.
BibleTexts bible_texts(const std::vector<VerseEntry> &entries);

} // namespace orvane
