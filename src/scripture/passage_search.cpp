/*
 * Runs searches over a loaded verse list and words the message for a search that finds nothing.
 * search_passages() parses the text, picks a finder by the query's form, then sets outcome and
 * message from what came back. Searching by Strong's number is a separate path that reads the tags
 * inside the verse texts. Results point into the list that was searched, so that list must outlive
 * them unchanged.
 */
#include "scripture/passage_search.h"

#include "scripture/version_catalog.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

bool same_book(const Verse &verse, const QString &book)
{
    return verse.book_name.compare(book, Qt::CaseInsensitive) == 0;
}

// Shared by the range, list and chapter searches, which differ only in the verse numbers they
// accept. The integer tests run before the book name is compared, as they are cheaper and rule out
// most records.
template<typename Accept>
VerseMatches
find_in_chapter(const VerseList &verses, const QString &book, int chapter, Accept accept)
{
    VerseMatches matches;
    for (const Verse &verse : verses) {
        if (verse.chapter == chapter && accept(verse.verse) && same_book(verse, book))
            matches.push_back(&verse);
    }
    // Results come in ascending verse order whatever the file's or the typed order: "18,16" shows
    // 16 first. Being stable, the sort leaves records with the same number in file order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Verse *a, const Verse *b) { return a->verse < b->verse; });
    return matches;
}

QString chapter_and_verse(const PassageQuery &query)
{
    // Uses the chapter's text, not its value: for a number too large for int the value is only
    // int's maximum.
    return query.typed_book + u' ' + query.chapter.text + u':';
}

} // namespace

VerseMatches
search_by_verse_range(const VerseList &verses, const QString &book, int chapter, int start, int end)
{
    // Both ends are included. With start greater than end no number passes, and the result is
    // empty.
    return find_in_chapter(verses, book, chapter, [&](int n) { return start <= n && n <= end; });
}

VerseMatches search_by_verse_list(const VerseList &verses,
                                  const QString &book,
                                  int chapter,
                                  const QList<int> &numbers)
{
    // Each record is tested once against the list, so a number typed twice does not show its verse
    // twice.
    return find_in_chapter(verses, book, chapter, [&](int n) { return numbers.contains(n); });
}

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

// Looks across the books and chapters and keeps the file's order; nothing is sorted.
VerseMatches search_by_verse_number(const VerseList &verses, int verse)
{
    VerseMatches matches;
    for (const Verse &record : verses) {
        if (record.verse == verse)
            matches.push_back(&record);
    }
    return matches;
}

// The caller must pass a needle that is already lower-cased; only the text is lowered here. A
// needle holding a capital "A" would never match the ASCII letter.
bool contains_lowered(QStringView text, QStringView lowered_needle)
{
    if (lowered_needle.isEmpty())
        return true;
    // Lower-casing a whole text costs an allocation per verse. Unit by unit it is the same
    // mapping, except for the one letter that lowers to two units and for surrogate pairs: a
    // text holding one of those is lowered whole. A match found before reaching one stands,
    // since lowering never changes what comes before.
    bool special = false;
    // Sets special as a side effect, so the callers below must look at that flag before they rely
    // on a comparison. ASCII takes the short way: "A" is 65 and becomes 97, "a".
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
        // The unit is lowered before the length is tested, so special is noticed even where the
        // needle no longer fits. A letter that lowers to two units makes the lowered text longer,
        // and a needle that seems too long may still be in it.
        if (lower(text[start]) != first || start + needle_size > text.size()) {
            if (special)
                break;
            continue;
        }
        // The first unit has already matched. The length test above guarantees that start + i
        // stays inside the text.
        qsizetype i = 1;
        while (i < needle_size && lower(text[start + i]) == lowered_needle[i].unicode())
            ++i;
        // Tested before the match is accepted: if a special unit came up during this comparison,
        // its outcome does not count and the whole text is lowered instead.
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
    // Lowered once for the whole search, as contains_lowered() requires. An empty query would
    // match every verse; parse_passage_query() does not produce a keyword query with empty text.
    const QString needle = query.toLower();
    VerseMatches matches;
    for (const Verse &record : verses) {
        if (contains_lowered(record.text, needle))
            matches.push_back(&record);
    }
    return matches;
}

SearchMessage not_found_message(const PassageQuery &query)
{
    const QString not_found = QStringLiteral("Not Found");
    switch (query.form) {
    case PassageQuery::Form::Range:
        // Relies on the parser having stored exactly two numbers for a range. The result reads
        // like "Verses not found: John 3:16-18".
        return {not_found, QStringLiteral("Verses not found: ") + chapter_and_verse(query) +
                               query.verses[0].text + u'-' + query.verses[1].text};
    case PassageQuery::Form::List: {
        QStringList numbers;
        for (const TypedNumber &number : query.verses)
            numbers.append(number.text);
        // Joined with a space after the comma, so "John 3:16,18" is reported as "John 3:16, 18".
        return {not_found, QStringLiteral("Verses not found: ") + chapter_and_verse(query) +
                               numbers.join(QStringLiteral(", "))};
    }
    case PassageQuery::Form::Verse:
        return {not_found, QStringLiteral("Verse not found: ") + chapter_and_verse(query) +
                               query.verses[0].text};
    case PassageQuery::Form::Chapter:
        return {not_found,
                QStringLiteral("Chapter not found: ") + query.typed_book + u' ' + query.chapter.text};
    case PassageQuery::Form::Keyword:
        return {QStringLiteral("No Results"),
                QStringLiteral("No results found for keyword: ") + query.keyword};
    // search_passages() does not ask for these forms: the first two return early with the parser's
    // own warning, and an unmatched verse number is not treated as a failure.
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
    QList<int> numbers;
    // A number too large for int arrives as int's maximum. The searches then run as usual.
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
        return result;
    case PassageQuery::Form::VerseNumber:
        // The indexing here and below has no check of its own. It depends on parse_passage_query()
        // storing one number for VerseNumber and Verse and two for Range, so a query built by hand
        // must do the same.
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
    // A verse number that occurs nowhere is still Found, with no verses and no message. For a
    // range or list one match is enough: "John 3:16,999" shows verse 16 and does not mention the
    // other.
    if (result.verses.empty() && query.form != PassageQuery::Form::VerseNumber) {
        result.outcome = PassageSearchResult::Outcome::NotFound;
        result.message = not_found_message(query);
    }
    return result;
}

std::optional<StrongsNumber> strongs_query(const QString &text)
{
    return parse_strongs_number(text);
}

StrongsSearchResult
search_by_strongs(const VerseList &verses, const QString &version, const StrongsNumber &number)
{
    StrongsSearchResult result;
    // Separates a version without any numbers from one where this number does not occur, as the
    // two get different messages. The scan ends at the first tagged verse.
    const bool tagged = std::any_of(verses.begin(), verses.end(),
                                    [](const Verse &v) { return has_strongs_tags(v.text); });
    if (!tagged) {
        result.outcome = StrongsSearchResult::Outcome::NoNumbers;
        result.message = {u"No Strong's Numbers"_s, no_strongs_numbers_text(version)};
        return result;
    }
    // Most verses are passed over without reading their tags: a tag of the number ends in its
    // digits and a brace, after its letter and whatever zeros pad it. Checking the letter spares
    // reading the verses of the other testament's number and of longer numbers ending alike.
    const QString digits = QString::number(number.number) + u'}';
    const auto may_hold_tag = [&digits, letter = number.letter](QStringView text) {
        // For H430 the search text is "430}". In "H0430}" the zero is stepped over, "H" is reached
        // and the verse is kept. In "H1430}" the step back stops at "1", which is not the letter,
        // and the search moves on to the next occurrence.
        for (qsizetype at = text.indexOf(digits); at >= 0; at = text.indexOf(digits, at + 1)) {
            qsizetype before = at - 1;
            while (before >= 0 && text[before] == u'0')
                --before;
            if (before >= 0 && QChar(text[before]).toUpper() == QChar(letter))
                return true;
        }
        return false;
    };
    for (const Verse &verse : verses) {
        if (!may_hold_tag(verse.text))
            continue;
        // The quick test only narrows the choice. The tags are read properly here, and a verse is
        // kept only when a word really carries the number.
        StrongsVerseMatch match{&verse, read_tagged_verse(verse.text), {}};
        for (const TaggedWord &word : match.text.words) {
            // A word is recorded once even if its number list repeats the number, while several
            // words of one verse can each be a hit.
            if (std::find(word.numbers.begin(), word.numbers.end(), number) != word.numbers.end())
                match.hits.push_back(word);
        }
        if (!match.hits.empty())
            result.verses.push_back(std::move(match));
    }
    // Bible order whatever the file's: books in canonical order (others after them, as the
    // file has them), then chapter and verse.
    static const QHash<QString, int> book_rank = [] {
        QHash<QString, int> rank;
        for (qsizetype i = 0; i < book_order_list().size(); ++i)
            rank.insert(book_order_list()[i], int(i));
        return rank;
    }();
    const auto key = [](const StrongsVerseMatch &m) {
        // Tuples compare from left to right, so the chapter matters only within equal book ranks
        // and the verse only within equal chapters.
        return std::tuple(book_rank.value(m.verse->book_name, int(BOOK_ORDER.size())),
                          m.verse->chapter, m.verse->verse);
    };
    std::stable_sort(result.verses.begin(), result.verses.end(),
                     [&key](const StrongsVerseMatch &a, const StrongsVerseMatch &b) {
                         return key(a) < key(b);
                     });
    if (result.verses.empty()) {
        // Only the message is set; the outcome stays as StrongsSearchResult initialises it.
        result.message = {u"No Results"_s,
                          u"No verses found for Strong's number: %1"_s.arg(number.key())};
        return result;
    }
    result.outcome = StrongsSearchResult::Outcome::Found;
    return result;
}

} // namespace orvane
