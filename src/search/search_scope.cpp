/*
 * Turns typed text into a SearchScope and tests verses against one. parse_search_scope tries the
 * fixed names first, then a book, then a passage, and reports text that fits none of them through
 * `error`. in_scope then decides verse by verse: testaments go by the place canonical_book_order
 * gives, books and passages by name.
 */
#include "search/search_scope.h"

#include "scripture/bible_reference.h"
#include "scripture/version_catalog.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace orvane {

// The table is built on the first call and shared by later ones. The lookup minds letter case,
// unlike the name comparison in in_scope.
int canonical_book_order(const QString &book)
{
    static const QHash<QString, int> order = [] {
        QHash<QString, int> built;
        for (int i = 0; i < int(BOOK_ORDER.size()); ++i)
            built.insert(BOOK_ORDER[i].toString(), i);
        return built;
    }();
    return order.value(book, -1);
}

SearchScope parse_search_scope(const QString &text)
{
    // Runs of whitespace shrink to one space, so "old   testament" is still recognised.
    const QString trimmed = text.simplified();
    const auto is = [&trimmed](QStringView name) {
        return trimmed.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (trimmed.isEmpty() || is(u"Whole Bible"))
        return SearchScope::whole_bible();
    if (is(u"Old Testament") || is(u"OT"))
        return SearchScope::testament(true);
    if (is(u"New Testament") || is(u"NT"))
        return SearchScope::testament(false);
    // A normalised name that is not in the book set falls through and is tried as a passage.
    if (const std::optional<QString> book = normalize_book_name(trimmed);
        book && book_set().contains(*book))
        return SearchScope::of_book(*book);

    // The error returns below still have the kind Passage, without a book, so a caller must ask
    // ok() first, as scan_search does.
    SearchScope scope;
    scope.kind = SearchScope::Kind::Passage;
    const PassageQuery passage = parse_passage_query(trimmed);
    switch (passage.form) {
    case PassageQuery::Form::Chapter:
        break;
    case PassageQuery::Form::Verse:
        scope.verses.append({passage.verses[0].value, passage.verses[0].value});
        break;
    case PassageQuery::Form::Range:
        // A range from 16 to 18 is the single pair {16, 18}, while a list of 16 and 18 becomes
        // {16, 16} and {18, 18}; in_scope then needs only one test for both.
        scope.verses.append({passage.verses[0].value, passage.verses[1].value});
        break;
    case PassageQuery::Form::List:
        for (const TypedNumber &number : passage.verses)
            scope.verses.append({number.value, number.value});
        break;
    case PassageQuery::Form::Invalid:
        scope.error = passage.warning_text;
        return scope;
    default:
        scope.error = u"\"%1\" is not a book, a testament or a passage such as John 3:16-18."_s
                          .arg(trimmed);
        return scope;
    }
    // A passage of no book would find nothing, and nothing found reads as "no such words".
    if (!book_set().contains(passage.book)) {
        scope.error = u"\"%1\" is not a book of the Bible."_s.arg(passage.typed_book);
        return scope;
    }
    scope.book = passage.book;
    scope.chapter = passage.chapter.value;
    return scope;
}

bool in_scope(const SearchScope &scope, int book_order, const QString &book, int chapter, int verse)
{
    switch (scope.kind) {
    case SearchScope::Kind::WholeBible:
        return true;
    case SearchScope::Kind::OldTestament:
        // The lower bound keeps out -1, which would otherwise pass as an Old Testament book.
        return book_order >= 0 && book_order < OLD_TESTAMENT_BOOKS;
    case SearchScope::Kind::NewTestament:
        return book_order >= OLD_TESTAMENT_BOOKS;
    case SearchScope::Kind::Book:
        return book.compare(scope.book, Qt::CaseInsensitive) == 0;
    case SearchScope::Kind::Passage:
        if (book.compare(scope.book, Qt::CaseInsensitive) != 0 || chapter != scope.chapter)
            return false;
        if (scope.verses.isEmpty())
            return true;
        // Ranges may overlap and come in any order, as one that holds the verse is enough.
        for (const auto &[first, last] : scope.verses) {
            if (verse >= first && verse <= last)
                return true;
        }
        return false;
    }
    return false;
}

} // namespace orvane
