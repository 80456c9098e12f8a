#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace orvane {

// Where a search looks: the whole Bible, a testament, a book, or a passage typed as the reader
// takes it ("John 3", "John 3:16-18", "John 3:16,18", "Psalm 23").
struct SearchScope
{
    enum class Kind { WholeBible, OldTestament, NewTestament, Book, Passage };

    Kind kind = Kind::WholeBible;
    QString book;                     // Book, Passage: the canonical name
    int chapter = 0;                  // Passage
    QList<std::pair<int, int>> verses; // Passage: inclusive ranges; empty for the whole chapter
    QString error;                    // set when the text names no scope

    bool ok() const { return error.isEmpty(); }

    static SearchScope whole_bible() { return {}; }
    static SearchScope testament(bool old)
    {
        SearchScope scope;
        scope.kind = old ? Kind::OldTestament : Kind::NewTestament;
        return scope;
    }
    static SearchScope of_book(const QString &name)
    {
        SearchScope scope;
        scope.kind = Kind::Book;
        scope.book = name;
        return scope;
    }
};

// A scope typed by the user: empty or "Whole Bible", "Old Testament" or "OT", "New Testament" or
// "NT", a book name (any letter case, the reader's aliases), or a passage as the reader's search
// box reads it.
SearchScope parse_search_scope(const QString &text);

// Whether a verse lies in the scope. `book_order` is the book's place in the canonical order, or
// -1 for a book outside it; `book` is compared without regard to case.
bool in_scope(const SearchScope &scope, int book_order, const QString &book, int chapter, int verse);

// The place of a book name in the canonical order (exact name), or -1.
int canonical_book_order(const QString &book);

} // namespace orvane
