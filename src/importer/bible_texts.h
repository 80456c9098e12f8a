#pragma once

#include "importer/markup.h"
#include "importer/module_entries.h"
#include "scripture/verse.h"

#include <QStringList>

#include <vector>

namespace orvane {

// What the module marks in one verse beyond its words (see VerseMarks).
struct MarkedVerse
{
    QString book_name;
    int chapter = 0;
    int verse = 0;
    VerseMarks marks;
};

struct BibleTexts
{
    VerseList plain;
    VerseList with_strongs;       // the same verses, each tagged word followed by its numbers
    VerseList titles;             // canonical titles and speaker labels, tagged, under their verse
    int unreadable = 0;           // entries whose markup could not be read even when repaired
    QStringList unusable_numbers; // left out of the tagged form: "G11537 (Matthew 23:25)"
    std::vector<MarkedVerse> marks; // the verses that carry any, in canonical order
};

// The verses of a Bible text in canonical book order under their canonical names. Books
// outside the sixty-six (deuterocanonical books, appendices) and entries without text (a
// heading or a note only) are left out.
BibleTexts bible_texts(const std::vector<VerseEntry> &entries);

} // namespace orvane
