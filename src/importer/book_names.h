#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// The sixty-six books the program knows, keyed by their OSIS identifiers ("1Sam", "Song").
// Modules may hold more (deuterocanonical books, appendices); those have no canonical name.

// Position of the book in canonical order (0 = Genesis, 65 = Revelation), or -1.
int canonical_book_index(QStringView osis_id);

// The canonical name ("1 Samuel", "Song of Solomon") of a position from canonical_book_index().
QString canonical_book_name(int index);

// The commentary page of a chapter: words joined by underscores, as the commentary viewer
// turns underscores back into spaces ("Song of Solomon", 2 gives "Song_of_Solomon_2.htm").
QString commentary_page_name(const QString &book, int chapter);

} // namespace orvane
