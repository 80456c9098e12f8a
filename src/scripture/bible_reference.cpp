#include "scripture/bible_reference.h"

#include "common/app_paths.h"
#include "scripture/version_reader.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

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

// Any Unicode white space separates words, as in the text views.
QList<QStringView> split_words(QStringView text)
{
    static const QRegularExpression white_space(u"\\s+"_s,
                                                QRegularExpression::UseUnicodePropertiesOption);
    return text.split(white_space, Qt::SkipEmptyParts);
}

// (version name, absolute directory)
using CacheKey = std::pair<QString, QString>;

QMutex cache_mutex;
std::map<CacheKey, SharedVerseList> &cache()
{
    static std::map<CacheKey, SharedVerseList> entries;
    return entries;
}

} // namespace

std::optional<QString> normalize_book_name(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString trimmed = name.trimmed();
    const auto it = book_index().constFind(trimmed.toLower());
    return it != book_index().cend() ? *it : trimmed;
}

std::optional<ParsedReference> parse_reference(const QString &text)
{
    const QList<QStringView> words = split_words(text);
    if (words.size() < 2)
        return std::nullopt;

    QString book_words;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (i > 0)
            book_words += u' ';
        book_words += words[i];
    }
    ParsedReference reference;
    reference.book = normalize_book_name(book_words).value_or(QString());

    const QStringView last = words.last();
    const qsizetype colon = last.indexOf(u':');
    if (colon < 0) {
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

LoadResult<SharedVerseList> load_bible_data(const QString &version, const QString &directory)
{
    const CacheKey key{version,
                       QDir(directory.isEmpty() ? get_base_path() : directory).absolutePath()};
    {
        const QMutexLocker lock(&cache_mutex);
        if (const auto it = cache().find(key); it != cache().end())
            return it->second;
    }

    VersionReadOptions options;
    options.file_name = FileNameRule::AsGiven;
    options.mapped_fallback = true;
    options.shapes = AcceptedShapes::FlatOnly;
    options.other_shape = OtherShape::Empty;
    options.directory = key.second;
    // Read outside the lock, so one slow file does not hold up lookups of others. Should two
    // threads load the same version at once, the first list stored is the one everybody gets.
    auto loaded = read_version_file(version, options);
    if (!loaded)
        return loaded.error();

    auto list = std::make_shared<const VerseList>(std::move(loaded).value());
    const QMutexLocker lock(&cache_mutex);
    return cache().try_emplace(key, std::move(list)).first->second;
}

std::optional<QString>
get_verse_text(const VerseList &verses, const QString &book, int chapter, int verse)
{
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
    QHash<QString, size_t> position;
    for (const Verse &record : verses) {
        auto it = position.constFind(record.book_name);
        if (it == position.cend()) {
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
        entry.chapters.erase(std::unique(entry.chapters.begin(), entry.chapters.end()),
                             entry.chapters.end());
    }
    return index;
}

} // namespace orvane
