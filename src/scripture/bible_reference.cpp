/*
 * Parses typed references, looks up verse text by reference and hands out version files as shared
 * lists. There are two grammars: parse_reference() returns none on failure and reduces a range to
 * its first verse, while parse_passage_query() sorts search text into forms and attaches a warning
 * to malformed input. For a reference, both take the last word as the numbers and the words before
 * it as the book, named through normalize_book_name(). Loaded lists stay in a process-wide cache
 * behind one mutex, and build_chapter_index() condenses a verse list into chapters per book.
 */
#include "scripture/bible_reference.h"

#include "common/app_paths.h"
#include "scripture/version_reader.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Lower-cased canonical names and aliases -> canonical name.
const QHash<QString, QString> &book_index()
{
    // Built on first use; the language makes that initialisation thread-safe, and the table is
    // only read afterwards. Aliases go in after the names, so an alias spelled like a lower-cased
    // name would replace it.
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> map;
        for (QStringView book : BOOK_ORDER)
            map.insert(book.toString().toLower(), book.toString());
        for (const auto &[alias, book] : BOOK_ALIASES)
            map.insert(alias.toString(), book.toString());
        return map;
    }();
    return index;
}

// Decimal digits only (any script's, as the reference pattern's \d), within int.
std::optional<int> parse_number(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Wider than int, and checked after each digit, so the running value stops soon after passing
    // int's maximum and cannot overflow however long the text is.
    qint64 value = 0;
    for (QChar c : digits) {
        if (c.category() != QChar::Number_DecimalDigit)
            return std::nullopt;
        value = value * 10 + c.digitValue();
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}


QString invalid_reference()
{
    return QStringLiteral("Please enter a valid reference.");
}
QString invalid_chapter_number()
{
    return QStringLiteral("Please enter a valid chapter number.");
}

bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One or more ASCII digits, nothing else (no sign, no spaces).
std::optional<TypedNumber> whole_number(QStringView text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), is_ascii_digit))
        return std::nullopt;
    qsizetype first = 0;
    // Stops before the last digit, so "007" becomes "7" and "000" becomes "0" rather than an empty
    // text.
    while (first + 1 < text.size() && text[first] == u'0')
        ++first;
    TypedNumber number;
    number.text = text.mid(first).toString();
    bool fits = false;
    const int value = number.text.toInt(&fits);
    number.value = fits ? value : std::numeric_limits<int>::max();
    return number;
}

// Any Unicode white space separates words, as in the text views.
QStringList split_words(const QString &text)
{
    QStringList words;
    // -1 means no word is open; otherwise this is the index where the current word began.
    qsizetype start = -1;
    // Runs one step past the end, so a word that touches the end of the text is closed too. The
    // size test comes first in the condition below and keeps text[i] from being read at that step.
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

// The book of a typed reference, all words but the last: as typed, and as the verses name it.
void set_book(PassageQuery &query, const QStringList &words)
{
    query.typed_book = words.first(words.size() - 1).join(u' ');
    // An unknown book keeps its typed spelling here and is not refused; the search then simply
    // matches no verse.
    query.book = normalize_book_name(query.typed_book).value_or(query.typed_book);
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

// Chapter and verses must stand together in the last word. "John 3:16, 18" is refused, because its
// last word is "18" and has no colon; "John 3:16,18" is accepted.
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
    set_book(query, words);
    const auto chapter = whole_number(QStringView(last).left(colon));
    if (!chapter)
        return invalid(invalid_chapter_number());
    query.chapter = *chapter;

    const QStringView verse_part = QStringView(last).mid(colon + 1);
    // A hyphen is tested before a comma, so "3:16-18,20" is read as a range. Its second bound,
    // "18,20", is not a whole number, and the range warning is returned.
    if (verse_part.contains(u'-')) {
        const auto bounds = verse_part.split(u'-');
        const auto start = bounds.size() == 2 ? whole_number(bounds[0]) : std::nullopt;
        const auto end = bounds.size() == 2 ? whole_number(bounds[1]) : std::nullopt;
        if (!start || !end)
            return invalid(QStringLiteral("Please enter a valid verse range."));
        query.form = PassageQuery::Form::Range;
        query.verses = {*start, *end};
    } else if (verse_part.contains(u',')) {
        // split() keeps empty pieces, so "16," yields "16" and "", and the empty one makes the
        // whole list invalid. Numbers keep their typed order and repeats.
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

// "1 John 3" gives the book "1 John" and chapter 3. A single word that ends in a digit, such as
// "John3", has no separate book and is refused.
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
    set_book(query, words);
    query.chapter = *chapter;
    return query;
}

// (version name, absolute directory)
using CacheKey = std::pair<QString, QString>;

// Guards the map returned by cache(); hold it for each lookup and each insertion.
QMutex cache_mutex;
std::map<CacheKey, SharedVerseList> &cache()
{
    static std::map<CacheKey, SharedVerseList> entries;
    return entries;
}

} // namespace

std::optional<QString> normalize_book_name(const QString &name)
{
    // Tested before trimming, so a name of nothing but spaces is not "none": it comes back as an
    // empty string.
    if (name.isEmpty())
        return std::nullopt;
    const QString trimmed = name.trimmed();
    const auto it = book_index().constFind(trimmed.toLower());
    return it != book_index().cend() ? *it : trimmed;
}

std::optional<ParsedReference> parse_reference(const QString &text)
{
    const QStringList words = split_words(text);
    if (words.size() < 2)
        return std::nullopt;

    ParsedReference reference;
    reference.book =
        normalize_book_name(words.first(words.size() - 1).join(u' ')).value_or(QString());

    const QStringView last = words.last();
    const qsizetype colon = last.indexOf(u':');
    if (colon < 0) {
        // Without a colon the last word must be the chapter, so "1 John" gives none: its last word
        // is "John".
        const auto chapter = parse_number(last);
        if (!chapter)
            return std::nullopt;
        reference.chapter = *chapter;
        return reference;
    }

    const auto chapter = parse_number(last.first(colon));
    if (!chapter)
        return std::nullopt;
    QStringView verse_text = last.sliced(colon + 1).trimmed();
    // Cuts at the first hyphen or comma, so "16-18" and "16,18" both leave "16". What follows the
    // cut is not checked. If nothing stands before it, parse_number() gets an empty text and the
    // reference is refused.
    for (qsizetype i = 0; i < verse_text.size(); ++i) {
        if (verse_text[i] == u'-' || verse_text[i] == u',') {
            verse_text = verse_text.first(i);
            break;
        }
    }
    const auto verse = parse_number(verse_text);
    if (!verse)
        return std::nullopt;
    reference.chapter = *chapter;
    reference.verse = *verse;
    return reference;
}

PassageQuery parse_passage_query(const QString &text)
{
    const QString q = text.trimmed();
    if (q.isEmpty()) {
        return warning(PassageQuery::Form::Empty, QStringLiteral("Empty Search"),
                       QStringLiteral("Please enter a search keyword or reference."));
    }
    // The order of the tests decides the form. A bare "3" and "John 3:16" also end in a digit, so
    // both must be recognised before the chapter test below.
    if (const auto number = whole_number(q)) {
        PassageQuery query;
        query.form = PassageQuery::Form::VerseNumber;
        query.verses = {*number};
        return query;
    }
    if (q.contains(u':'))
        return parse_reference_query(q);
    // A last digit is enough to make this a chapter query, so "year 7" asks for chapter 7 of a
    // book "year" and is not searched as a keyword. q is not empty here, which back() requires.
    if (is_ascii_digit(q.back()))
        return parse_chapter_query(q);
    PassageQuery query;
    query.form = PassageQuery::Form::Keyword;
    query.keyword = q;
    return query;
}

VersionReadOptions bible_reference_read_options()
{
    // The directory is left at its default; load_bible_data() fills it in from its cache key.
    VersionReadOptions options;
    options.file_name = FileNameRule::AsGiven;
    options.mapped_fallback = true;
    options.shapes = AcceptedShapes::FlatOnly;
    options.other_shape = OtherShape::Empty;
    return options;
}

LoadResult<SharedVerseList> load_bible_data(const QString &version, const QString &directory)
{
    // The directory is made absolute, so a relative and an absolute spelling of one folder share
    // an entry. The version is compared as spelled: "web" and "WEB" are cached separately.
    const CacheKey key{version,
                       QDir(directory.isEmpty() ? get_base_path() : directory).absolutePath()};
    {
        // The inner block releases the lock before the file is read. QMutex is not recursive, so
        // still holding it at the second lock below would deadlock.
        const QMutexLocker lock(&cache_mutex);
        if (const auto it = cache().find(key); it != cache().end())
            return it->second;
    }

    VersionReadOptions options = bible_reference_read_options();
    options.directory = key.second;
    // Read outside the lock, so one slow file does not hold up lookups of others. Should two
    // threads load the same version at once, the first list stored is the one everybody gets.
    auto loaded = read_version_file(version, options);
    if (!loaded)
        return loaded.error();

    auto list = std::make_shared<const VerseList>(std::move(loaded).value());
    const QMutexLocker lock(&cache_mutex);
    // try_emplace() leaves an existing entry alone, and the pointer is returned from the map
    // rather than from this thread's own list.
    return cache().try_emplace(key, std::move(list)).first->second;
}

std::optional<QString>
get_verse_text(const VerseList &verses, const QString &book, int chapter, int verse)
{
    // A linear scan that compares the two numbers before the costlier case-insensitive book name.
    // With duplicate records the first in the list wins.
    for (const Verse &record : verses) {
        if (record.chapter == chapter && record.verse == verse &&
            record.book_name.compare(book, Qt::CaseInsensitive) == 0)
            return record.text;
    }
    return std::nullopt;
}

std::optional<QString> verse_text_for_reference(const VerseList &verses, const QString &reference)
{
    const std::optional<ParsedReference> parsed = parse_reference(reference);
    if (!parsed || !parsed->verse)
        return std::nullopt;
    // The book has already been normalised by parse_reference(), so "psalm 23:1" is looked up
    // under "Psalms".
    return get_verse_text(verses, parsed->book, parsed->chapter, *parsed->verse);
}

const BookChapters *ChapterIndex::find(const QString &book) const
{
    for (const BookChapters &entry : entries) {
        if (entry.book == book)
            return &entry;
    }
    return nullptr;
}

ChapterIndex build_chapter_index(const VerseList &verses)
{
    ChapterIndex index;
    // Maps a book to its position in index.entries. Positions stay right when push_back() moves
    // the vector's elements, which pointers would not.
    QHash<QString, size_t> position;
    for (const Verse &record : verses) {
        auto it = position.constFind(record.book_name);
        if (it == position.cend()) {
            // The size before push_back() is the position the new entry is about to take, so these
            // two lines must keep their order.
            it = position.insert(record.book_name, index.entries.size());
            index.entries.push_back({record.book_name, {}});
        }
        QList<int> &chapters = index.entries[*it].chapters;
        // Verses of a chapter come together, so this keeps the list short before the sort.
        if (chapters.isEmpty() || chapters.last() != record.chapter)
            chapters.append(record.chapter);
    }
    for (BookChapters &entry : index.entries) {
        std::sort(entry.chapters.begin(), entry.chapters.end());
        // std::unique() removes only neighbouring repeats and so needs the sort first. Records
        // from chapters 1, 1, 2, 1 are collected as 1, 2, 1, sorted to 1, 1, 2 and end as 1, 2.
        entry.chapters.erase(std::unique(entry.chapters.begin(), entry.chapters.end()),
                             entry.chapters.end());
    }
    return index;
}

} // namespace orvane
