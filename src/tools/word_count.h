#pragma once

#include "scripture/verse.h"
#include "scripture/version_reader.h"

#include <QString>

namespace orvane {

// The count of verses whose text holds `query` (already lower-cased and trimmed) in its
// lower-cased form, inside longer words too; a verse counts once however often it holds it.
// Verses with an empty text never count.
qsizetype count_verses_containing(const VerseList &verses, const QString &query);

// What one "Count" tells the user.
struct WordCountOutcome
{
    enum class Kind {
        EmptyQuery, // the warning "Please enter a word to search."; nothing else changes
        Counted,    // `text` for the result line
        Failed,     // `text` for the result line and a critical "Error" box
    };
    Kind kind = Kind::EmptyQuery;
    QString text;
    qsizetype count = 0;
};

// Counts `input` (lower-cased and trimmed first) in "{version in lower case}.json" of the
// application directory (the reader's mapped file name when there is none), read afresh unless
// the file is unchanged since the last count.
WordCountOutcome count_words(const QString &input, const QString &version);

// How the word counter and the PDF printer find and read a version: the lower-cased file name,
// the mapped one when there is none of that name, the flat shape only, anything else an error.
VersionReadOptions lower_case_version_options();

} // namespace orvane
