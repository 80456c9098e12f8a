/*
 * Turns what the user typed into a PassageQuery and runs it over a verse list. Parsing sorts the
 * text into a form (verse number, reference, chapter or keyword), and search_passages picks the
 * search for that form. Bad input is not thrown: it travels as an Empty or Invalid query carrying
 * its own warning, which becomes the result's message. Matches are pointers into the caller's
 * list, so that list must outlive the result and stay unchanged while it is used. No state is kept
 * between calls.
 */
#include "app/core/passage_search.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace orvane {

namespace {

QString invalid_reference()
{
    return QStringLiteral("Please enter a valid reference.");
}
QString invalid_chapter_number()
{
    return QStringLiteral("Please enter a valid chapter number.");
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One or more ASCII digits, nothing else (no sign, no spaces).
std::optional<TypedNumber> whole_number(QStringView text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), is_ascii_digit))
        return std::nullopt;
    // Drops leading zeros but keeps the last digit: "007" becomes "7" and "000" becomes "0".
    qsizetype first = 0;
    while (first + 1 < text.size() && text[first] == u'0')
        ++first;
    TypedNumber number;
    number.text = text.mid(first).toString();
    bool fits = false;
    const int value = number.text.toInt(&fits);
    // A number too big for an int is still a number: "99999999999" keeps its digits for the
    // messages and takes the largest int as its value, so the search runs and normally ends as not
    // found.
    number.value = fits ? value : std::numeric_limits<int>::max();
    return number;
}

QStringList split_words(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the end so that the last word is closed too; the size test comes first,
    // which keeps text[i] in range. Repeated spaces give no empty words.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

PassageQuery warning(PassageQuery::Form form, const QString &title, const QString &text)
{
    PassageQuery query;
    query.form = form;
    query.warning_title = title;
    query.warning_text = text;
    return query;
}

PassageQuery invalid(const QString &text)
{
    return warning(PassageQuery::Form::Invalid, QStringLiteral("Invalid Input"), text);
}

// The last word must hold chapter and verses, and all words before it form the book: "1 John 3:16"
// gives the book "1 John", chapter 3, verse 16.
PassageQuery parse_reference_query(const QString &text)
{
    const QStringList words = split_words(text);
    if (words.size() < 2)
        return invalid(invalid_reference());
    const QString &last = words.last();
    const qsizetype colon = last.indexOf(u':');
    if (colon < 0)
        return invalid(invalid_reference());

    PassageQuery query;
    // Joining with single spaces evens out the typed spacing, as same_book compares names space
    // for space.
    query.book = words.first(words.size() - 1).join(u' ');
    const auto chapter = whole_number(QStringView(last).left(colon));
    if (!chapter)
        return invalid(invalid_chapter_number());
    query.chapter = *chapter;

    const QStringView verse_part = QStringView(last).mid(colon + 1);
    // The hyphen is tested before the comma, so "16-18,20" is split into "16" and "18,20" and
    // refused as a range. Exactly two bounds are needed. Their order is not checked: "18-16"
    // parses, and the search then matches nothing.
    if (verse_part.contains(u'-')) {
        const auto bounds = verse_part.split(u'-');
        const auto start = bounds.size() == 2 ? whole_number(bounds[0]) : std::nullopt;
        const auto end = bounds.size() == 2 ? whole_number(bounds[1]) : std::nullopt;
        if (!start || !end)
            return invalid(QStringLiteral("Please enter a valid verse range."));
        query.form = PassageQuery::Form::Range;
        query.verses = {*start, *end};
    } else if (verse_part.contains(u',')) {
        // One bad piece refuses the whole list; split keeps empty pieces, so "1,,3" is refused.
        for (const QStringView piece : verse_part.split(u',')) {
            const auto number = whole_number(piece.trimmed());
            if (!number)
                return invalid(QStringLiteral("Please enter a valid list of verses."));
            query.verses.append(*number);
        }
        query.form = PassageQuery::Form::List;
    } else {
        const auto number = whole_number(verse_part);
        if (!number)
            return invalid(QStringLiteral("Please enter a valid verse number."));
        query.form = PassageQuery::Form::Verse;
        query.verses = {*number};
    }
    return query;
}

// Handles text that ends in a digit and has no colon, such as "Psalm 23". A single word such as
// "John3" is refused, as it leaves no book.
PassageQuery parse_chapter_query(const QString &text)
{
    const QStringList words = split_words(text);
    if (words.size() < 2)
        return invalid(QStringLiteral("Please enter a valid chapter reference."));
    const auto chapter = whole_number(words.last());
    if (!chapter)
        return invalid(invalid_chapter_number());
    PassageQuery query;
    query.form = PassageQuery::Form::Chapter;
    query.book = words.first(words.size() - 1).join(u' ');
    query.chapter = *chapter;
    return query;
}

// Compares the whole name apart from case: "genesis" matches "Genesis", "gen" does not.
bool same_book(const Verse &verse, const QString &book)
{
    return verse.book_name.compare(book, Qt::CaseInsensitive) == 0;
}

// Collects the records of one chapter whose verse number passes accept. The two integer tests come
// before the costlier name comparison. The stable sort puts verses in number order and leaves
// records with the same number in list order.
template<typename Accept>
VerseMatches
find_in_chapter(const VerseList &verses, const QString &book, int chapter, Accept accept)
{
    VerseMatches matches;
    for (const Verse &verse : verses) {
        if (verse.chapter == chapter && accept(verse.verse) && same_book(verse, book))
            matches.push_back(&verse);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Verse *a, const Verse *b) { return a->verse < b->verse; });
    return matches;
}

QString chapter_and_verse(const PassageQuery &query)
{
    return query.book + u' ' + query.chapter.text + u':';
}

} // namespace

// The order of the tests decides the form. A bare "16" must be caught first, or its final digit
// would send it to the chapter parser. A colon comes next, so "faith: hope" is treated as a
// reference and refused, not searched as a keyword.
PassageQuery parse_passage_query(const QString &text)
{
    const QString q = text.trimmed();
    if (q.isEmpty()) {
        return warning(PassageQuery::Form::Empty, QStringLiteral("Empty Search"),
                       QStringLiteral("Please enter a search keyword or reference."));
    }
    if (const auto number = whole_number(q)) {
        PassageQuery query;
        query.form = PassageQuery::Form::VerseNumber;
        query.verses = {*number};
        return query;
    }
    if (q.contains(u':'))
        return parse_reference_query(q);
    if (is_ascii_digit(q.back()))
        return parse_chapter_query(q);
    PassageQuery query;
    query.form = PassageQuery::Form::Keyword;
    query.keyword = q;
    return query;
}

VerseMatches
search_by_verse_range(const VerseList &verses, const QString &book, int chapter, int start, int end)
{
    return find_in_chapter(verses, book, chapter, [&](int n) { return start <= n && n <= end; });
}

// Neither order nor repeats in the numbers matter: "18,16,16" gives verse 16, then 18, with no
// record listed twice.
VerseMatches search_by_verse_list(const VerseList &verses,
                                  const QString &book,
                                  int chapter,
                                  const QList<int> &numbers)
{
    return find_in_chapter(verses, book, chapter, [&](int n) { return numbers.contains(n); });
}

// Stops at the first matching record, so a duplicate verse gives one match here, while a range
// from a verse to itself returns every copy.
VerseMatches search_by_verse(const VerseList &verses, const QString &book, int chapter, int verse)
{
    for (const Verse &record : verses) {
        if (record.chapter == chapter && record.verse == verse && same_book(record, book))
            return {&record};
    }
    return {};
}

VerseMatches search_by_chapter(const VerseList &verses, const QString &book, int chapter)
{
    return find_in_chapter(verses, book, chapter, [](int) { return true; });
}

// Looks through all books and chapters and keeps list order.
VerseMatches search_by_verse_number(const VerseList &verses, int verse)
{
    VerseMatches matches;
    for (const Verse &record : verses) {
        if (record.verse == verse)
            matches.push_back(&record);
    }
    return matches;
}

// The needle must already be lower-cased, as only the text is converted here.
bool contains_lowered(QStringView text, QStringView lowered_needle)
{
    // Also guards the front() call below, which needs at least one unit.
    if (lowered_needle.isEmpty())
        return true;
    // Lower-casing a whole text costs an allocation per verse. Unit by unit it is the same
    // mapping, except for the one letter that lowers to two units and for surrogate pairs: a
    // text holding one of those is lowered whole. A match found before reaching one stands,
    // since lowering never changes what comes before.
    bool special = false;
    const auto lower = [&special](QChar c) -> char16_t {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        if (u == 0x0130 || QChar::isSurrogate(u))
            special = true;
        return char16_t(QChar::toLower(char32_t(u)));
    };
    const qsizetype needle_size = lowered_needle.size();
    const char16_t first = lowered_needle.front().unicode();
    for (qsizetype start = 0; start < text.size(); ++start) {
        // lower must run before the length test, so that special letters near the end are noticed
        // even where the needle no longer fits. The one-unit text U+0130 lowers to two units, so a
        // two-unit needle can match it although 0 + 2 > 1.
        if (lower(text[start]) != first || start + needle_size > text.size()) {
            if (special)
                break;
            continue;
        }
        qsizetype i = 1;
        while (i < needle_size && lower(text[start + i]) == lowered_needle[i].unicode())
            ++i;
        // Checked before the match is accepted: a comparison that touched a special letter used
        // the unit-by-unit mapping and proves nothing either way.
        if (special)
            break;
        if (i == needle_size)
            return true;
    }
    if (special)
        return text.toString().toLower().contains(lowered_needle);
    return false;
}

VerseMatches search_by_keyword(const VerseList &verses, const QString &query)
{
    // Lowered once for all verses. The match is on any part of the text, so "art" also finds
    // "heart".
    const QString needle = query.toLower();
    VerseMatches matches;
    for (const Verse &record : verses) {
        if (contains_lowered(record.text, needle))
            matches.push_back(&record);
    }
    return matches;
}

// Numbers are quoted from their text, not their value, so one too big for an int still appears
// with its own digits.
SearchMessage not_found_message(const PassageQuery &query)
{
    const QString not_found = QStringLiteral("Not Found");
    switch (query.form) {
    case PassageQuery::Form::Range:
        return {not_found, QStringLiteral("Verses not found: ") + chapter_and_verse(query) +
                               query.verses[0].text + u'-' + query.verses[1].text};
    case PassageQuery::Form::List: {
        QStringList numbers;
        for (const TypedNumber &number : query.verses)
            numbers.append(number.text);
        return {not_found, QStringLiteral("Verses not found: ") + chapter_and_verse(query) +
                               numbers.join(QStringLiteral(", "))};
    }
    case PassageQuery::Form::Verse:
        return {not_found, QStringLiteral("Verse not found: ") + chapter_and_verse(query) +
                               query.verses[0].text};
    case PassageQuery::Form::Chapter:
        return {not_found,
                QStringLiteral("Chapter not found: ") + query.book + u' ' + query.chapter.text};
    case PassageQuery::Form::Keyword:
        return {QStringLiteral("No Results"),
                QStringLiteral("No results found for keyword: ") + query.keyword};
    // Empty and Invalid carry their own warning, and a verse number without matches is not
    // reported as missing.
    case PassageQuery::Form::Empty:
    case PassageQuery::Form::Invalid:
    case PassageQuery::Form::VerseNumber:
        break;
    }
    return {};
}

PassageSearchResult search_passages(const QString &text, const VerseList &verses)
{
    return search_passages(parse_passage_query(text), verses);
}

PassageSearchResult search_passages(const PassageQuery &query, const VerseList &verses)
{
    PassageSearchResult result;
    // The indexing below relies on the parser: a Range holds two numbers, a Verse or VerseNumber
    // one. A query built elsewhere must keep to that.
    QList<int> numbers;
    for (const TypedNumber &number : query.verses)
        numbers.append(number.value);
    const int chapter = query.chapter.value;

    switch (query.form) {
    case PassageQuery::Form::Empty:
    case PassageQuery::Form::Invalid:
        result.outcome = query.form == PassageQuery::Form::Empty
                             ? PassageSearchResult::Outcome::EmptyQuery
                             : PassageSearchResult::Outcome::Invalid;
        result.message = {query.warning_title, query.warning_text};
        // Leaves early so that the Found or NotFound decision below does not overwrite this
        // outcome.
        return result;
    case PassageQuery::Form::VerseNumber:
        result.verses = search_by_verse_number(verses, numbers[0]);
        break;
    case PassageQuery::Form::Range:
        result.verses = search_by_verse_range(verses, query.book, chapter, numbers[0], numbers[1]);
        break;
    case PassageQuery::Form::List:
        result.verses = search_by_verse_list(verses, query.book, chapter, numbers);
        break;
    case PassageQuery::Form::Verse:
        result.verses = search_by_verse(verses, query.book, chapter, numbers[0]);
        break;
    case PassageQuery::Form::Chapter:
        result.verses = search_by_chapter(verses, query.book, chapter);
        break;
    case PassageQuery::Form::Keyword:
        result.verses = search_by_keyword(verses, query.keyword);
        break;
    }

    result.outcome = PassageSearchResult::Outcome::Found;
    // A bare verse number such as "500" stays Found even with no matches and no message, so Found
    // alone does not promise a non-empty list.
    if (result.verses.empty() && query.form != PassageQuery::Form::VerseNumber) {
        result.outcome = PassageSearchResult::Outcome::NotFound;
        result.message = not_found_message(query);
    }
    return result;
}

} // namespace orvane
