/*
 * Finds a version's JSON file, parses it with simdjson and turns it into a flat list of verses, or
 * into an error that says where the file went wrong. A read passes from candidate names to a path,
 * then to a padded buffer, and on to one of two converters chosen by the top-level member. The
 * converters copy text out of the parser's memory, so the finished list doesn't depend on the
 * buffer. Loading stops at the first bad record and returns no partial list. Finding one file and
 * checking many for presence share the same candidate names, so both follow the same naming
 * options.
 */
#include "scripture/version_reader.h"

#include "common/app_paths.h"
#include "common/xml_read.h"
#include "scripture/version_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

namespace dom = simdjson::dom;

LoadError make_error(LoadErrorKind kind, const QString &message)
{
    return LoadError{kind, message};
}

// What can be wrong with one member. The getters return this instead of a message, so text is
// built only for a load that fails.
enum class Problem { None, Missing, WrongType, OutOfRange };

// On success `out` is a view into the parser's document, to be copied before the parser goes away.
Problem get_string(dom::object object, std::string_view key, std::string_view &out)
{
    dom::element element;
    if (object.at_key(key).get(element) != simdjson::SUCCESS)
        return Problem::Missing;
    return element.get_string().get(out) == simdjson::SUCCESS ? Problem::None : Problem::WrongType;
}

// Only a JSON integer counts: 3.0, "3" and true do not become chapter 3 (or 0).
Problem get_int(dom::object object, std::string_view key, int &out)
{
    dom::element element;
    if (object.at_key(key).get(element) != simdjson::SUCCESS)
        return Problem::Missing;
    switch (element.type()) {
    case dom::element_type::INT64: {
        const int64_t value = int64_t(element);
        // Checked before narrowing: 3000000000 fits in 64 bits but would wrap to -1294967296 as a
        // 32-bit int.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return Problem::OutOfRange;
        out = int(value);
        return Problem::None;
    }
    // simdjson uses this type only for integers above the signed 64-bit maximum, which can't fit
    // in an int.
    case dom::element_type::UINT64:
        return Problem::OutOfRange;
    default:
        return Problem::WrongType;
    }
}

// `expected` includes its article, as in "an integer", and is used only for a wrong type:
// "chapter" is not an integer.
QString problem_text(std::string_view key, Problem problem, const char *expected)
{
    const QString member = u'"' + QString::fromUtf8(key.data(), qsizetype(key.size())) + u'"';
    switch (problem) {
    case Problem::Missing:
        return member + u" is missing"_s;
    case Problem::OutOfRange:
        return member + u" is out of range"_s;
    default:
        return member + u" is not "_s + QString::fromLatin1(expected);
    }
}

// Consecutive records of one book share one string instead of holding a copy each.
class BookNames
{
public:
    // The reference is to the one cached name, which the next different book overwrites, so
    // callers copy it; the copy shares its characters. Only the previous name is remembered:
    // Genesis, Exodus, Genesis converts three times.
    const QString &get(std::string_view utf8)
    {
        // `have` makes the first call convert even an empty name, which would otherwise equal the
        // fresh `last`.
        if (!have || utf8 != last) {
            last = utf8;
            name = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            have = true;
        }
        return name;
    }

private:
    // Points into the parser's document, so this object must not be used after it.
    std::string_view last;
    QString name;
    bool have = false;
};

QString to_qstring(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The flat file, a "verses" array of records. Each record's location in an error is its position in
// the array, from 1.
std::optional<LoadError>
convert_verse_records(dom::array records, const QString &version, VerseList &out)
{
    out.reserve(records.size());
    BookNames names;
    qsizetype position = 0;
    for (dom::element element : records) {
        // Counted before any check, so a failure in the first record says 1.
        ++position;
        const auto fail = [&](const QString &what) {
            return make_error(LoadErrorKind::BadRecord,
                              u"Verse record %1 of %2: %3"_s.arg(position).arg(version, what));
        };
        dom::object record;
        if (element.get_object().get(record) != simdjson::SUCCESS)
            return fail(u"not an object"_s);
        std::string_view book;
        std::string_view text;
        Verse verse;
        if (const Problem p = get_string(record, "book_name", book); p != Problem::None)
            return fail(problem_text("book_name", p, "a string"));
        if (const Problem p = get_int(record, "chapter", verse.chapter); p != Problem::None)
            return fail(problem_text("chapter", p, "an integer"));
        if (const Problem p = get_int(record, "verse", verse.verse); p != Problem::None)
            return fail(problem_text("verse", p, "an integer"));
        if (const Problem p = get_string(record, "text", text); p != Problem::None)
            return fail(problem_text("text", p, "a string"));
        // Strings are converted only after all four members have passed.
        verse.book_name = names.get(book);
        verse.text = to_qstring(text);
        out.push_back(std::move(verse));
    }
    return std::nullopt;
}

// The nested file (books holding chapters holding verses), flattened in document order; nothing is
// sorted, merged or checked beyond the members and their types. A missing member anywhere fails the
// whole load.
std::optional<LoadError> convert_books_to_verses(dom::array books,
                                                 const QString &version,
                                                 const VersionReadOptions &options,
                                                 VerseList &out)
{
    // Positions from 1; 0 means the failure lies above that level. Formatted only on failure.
    qsizetype book_at = 0;
    // Reset whenever a higher level moves on; otherwise an error in book 2 would still name the
    // last chapter and verse of book 1.
    qsizetype chapter_at = 0;
    qsizetype verse_at = 0;
    const auto fail = [&](const QString &what) {
        // Built from the outside in: book 2, chapter 3, verse 5 of KJV becomes "Verse 5 of chapter
        // 3 of book 2 of KJV: ...". The capital is set last because the first word depends on the
        // depth.
        QString where = u"book %1 of %2"_s.arg(book_at).arg(version);
        if (chapter_at > 0)
            where = u"chapter %1 of "_s.arg(chapter_at) + where;
        if (verse_at > 0)
            where = u"verse %1 of "_s.arg(verse_at) + where;
        where[0] = where[0].toUpper();
        return make_error(LoadErrorKind::BadRecord, where + u": "_s + what);
    };
    const auto get_array = [&](dom::object object, const char *key, dom::array &array) {
        const auto member = object[key];
        if (member.get(array) == simdjson::SUCCESS)
            return Problem::None;
        // The failed get() alone doesn't tell the cases apart. The lookup's own error does: no
        // such field means absent, while a member that was found but isn't an array has the wrong
        // type.
        return member.error() == simdjson::NO_SUCH_FIELD ? Problem::Missing : Problem::WrongType;
    };

    for (dom::element book_element : books) {
        ++book_at;
        chapter_at = 0;
        verse_at = 0;
        dom::object book;
        if (book_element.get_object().get(book) != simdjson::SUCCESS)
            return fail(u"not an object"_s);
        std::string_view name_utf8;
        if (const Problem p = get_string(book, "name", name_utf8); p != Problem::None)
            return fail(problem_text("name", p, "a string"));
        dom::array chapters;
        if (const Problem p = get_array(book, "chapters", chapters); p != Problem::None)
            return fail(problem_text("chapters", p, "an array"));
        QString book_name = to_qstring(name_utf8);
        // Renamed once per book, before its chapters, so all its verses share one string and the
        // function isn't called for each verse.
        if (options.nested_book_name)
            book_name = options.nested_book_name(book_name);

        for (dom::element chapter_element : chapters) {
            ++chapter_at;
            // An error in this chapter's own members must not name a verse of the chapter before.
            verse_at = 0;
            dom::object chapter;
            if (chapter_element.get_object().get(chapter) != simdjson::SUCCESS)
                return fail(u"not an object"_s);
            int chapter_number = 0;
            if (const Problem p = get_int(chapter, "chapter", chapter_number); p != Problem::None)
                return fail(problem_text("chapter", p, "an integer"));
            dom::array verses;
            if (const Problem p = get_array(chapter, "verses", verses); p != Problem::None)
                return fail(problem_text("verses", p, "an array"));

            for (dom::element verse_element : verses) {
                ++verse_at;
                dom::object verse_object;
                if (verse_element.get_object().get(verse_object) != simdjson::SUCCESS)
                    return fail(u"not an object"_s);
                Verse verse;
                std::string_view text;
                if (const Problem p = get_int(verse_object, "verse", verse.verse);
                    p != Problem::None)
                    return fail(problem_text("verse", p, "an integer"));
                if (const Problem p = get_string(verse_object, "text", text); p != Problem::None)
                    return fail(problem_text("text", p, "a string"));
                verse.book_name = book_name;
                // The number comes from the file's "chapter" member and not from `chapter_at`,
                // which counts positions for errors only. A book that starts at chapter 3 keeps 3.
                verse.chapter = chapter_number;
                verse.text = to_qstring(text);
                out.push_back(std::move(verse));
            }
        }
    }
    return std::nullopt;
}

// `data` must have simdjson::SIMDJSON_PADDING readable bytes after `size`.
LoadResult<VerseList> parse_padded(const char *data,
                                   size_t size,
                                   const QString &version,
                                   const VersionReadOptions &options)
{
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark is refused by default and stepped over only on request. Moving the start forward
    // leaves the padding after the end as it was.
    if (std::string_view(data, size).starts_with(bom)) {
        if (!options.skip_bom)
            return make_error(LoadErrorKind::NotJson, u"Unexpected UTF-8 byte-order mark"_s);
        data += bom.size();
        size -= bom.size();
    }

    // Owns the document that every element and string view below refers to, so conversion has to
    // finish before this function returns.
    dom::parser parser;
    dom::element root;
    // The false tells simdjson not to copy the input into a padded buffer of its own, which is why
    // the caller must supply the padding.
    if (const auto code = parser.parse(data, size, false).get(root); code != simdjson::SUCCESS)
        return make_error(LoadErrorKind::NotJson, QString::fromUtf8(simdjson::error_message(code)));

    // Valid JSON of another shape is either an error or a version without verses, as the options
    // say. Broken JSON and bad records stay errors in both cases.
    const auto other_shape = [&]() -> LoadResult<VerseList> {
        if (options.other_shape == OtherShape::Empty)
            return VerseList{};
        return make_error(LoadErrorKind::UnknownShape,
                          u"Unknown JSON format for %1"_s.arg(version));
    };

    dom::object top;
    if (root.get_object().get(top) != simdjson::SUCCESS)
        return other_shape();

    VerseList verses;
    std::optional<LoadError> error;
    // "verses" wins when a file has both members, and a "verses" of the wrong type fails outright
    // without trying "books". A nested file counts as another shape unless the options accept it.
    // An empty array is a valid version with no verses.
    if (const auto flat = top["verses"]; !flat.error()) {
        dom::array records;
        if (flat.get(records) != simdjson::SUCCESS)
            return make_error(LoadErrorKind::BadRecord,
                              u"\"verses\" of %1 is not an array"_s.arg(version));
        error = convert_verse_records(records, version, verses);
    } else if (const auto nested = top["books"];
               options.shapes == AcceptedShapes::FlatOrNested && !nested.error()) {
        dom::array books;
        if (nested.get(books) != simdjson::SUCCESS)
            return make_error(LoadErrorKind::BadRecord,
                              u"\"books\" of %1 is not an array"_s.arg(version));
        error = convert_books_to_verses(books, version, options, verses);
    } else {
        return other_shape();
    }
    // Verses converted before the failure are dropped with the local list.
    if (error)
        return *error;
    return verses;
}

bool is_file(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

// For "Tok Pisin" the rules give "tpikjpb.json", "tok pisin.json" and "Tok Pisin.json" in the
// order of the cases.
QString version_file_for(const QString &version, FileNameRule rule)
{
    switch (rule) {
    case FileNameRule::Mapped:
        return version_file_name(version);
    case FileNameRule::LowerCase:
        return version.toLower() + u".json"_s;
    case FileNameRule::AsGiven:
        break;
    }
    return version + u".json"_s;
}

LoadResult<VerseList>
parse_version_json(QByteArrayView bytes, const QString &version, const VersionReadOptions &options)
{
    try {
        // Copies the bytes into a buffer with the padding parse_padded() requires, since the
        // caller's array need not have any.
        const simdjson::padded_string padded(bytes.data(), size_t(bytes.size()));
        return parse_padded(padded.data(), padded.size(), version, options);
    } catch (const std::bad_alloc &) {
        return make_error(LoadErrorKind::Unreadable,
                          u"Not enough memory to load %1"_s.arg(version));
    }
}

namespace {

// The names find_version_file() tries, in order; none for a name holding a path separator.
QStringList version_file_candidates(const QString &version, const VersionReadOptions &options)
{
    // With no candidates such a name can't be joined to the folder, so it is never found and
    // always counts as missing.
    if (version.contains(u'/') || version.contains(u'\\'))
        return {};
    QStringList names = {version_file_for(version, options.file_name)};
    // Under the Mapped rule the first name is already the mapped one, so adding it would only try
    // it twice.
    if (options.mapped_fallback && options.file_name != FileNameRule::Mapped)
        names << version_file_name(version);
    return names;
}

// An empty directory option means the program's base path.
QString version_directory(const VersionReadOptions &options)
{
    return options.directory.isEmpty() ? get_base_path() : options.directory;
}

} // namespace

// The first candidate that exists wins, so the mapped fallback is used only when the name from the
// chosen rule has no file. An empty result means none was found.
QString find_version_file(const QString &version, const VersionReadOptions &options)
{
    const QString directory = version_directory(options);
    for (const QString &name : version_file_candidates(version, options)) {
        const QString path = find_file_ci(directory, name);
        // A folder with a matching name doesn't count as a version.
        if (is_file(path))
            return path;
    }
    return {};
}

QStringList versions_without_file(const QStringList &versions, const VersionReadOptions &options)
{
    // One look at the folder for all of them: a missing name would otherwise list the whole
    // folder (over a thousand files after an import) once per version.
    QSet<QString> files;
    const QDir directory(version_directory(options));
    // entryList() leaves out hidden and system files unless asked, and a version in one would then
    // be reported missing. A folder that doesn't exist gives an empty list, so every version is
    // missing.
    for (const QString &entry : directory.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(entry.toLower());
    QStringList missing;
    for (const QString &version : versions) {
        const QStringList names = version_file_candidates(version, options);
        // Both sides are in lower case, so KJV.json on disk matches "kjv". One candidate is
        // enough, as in find_version_file().
        const bool found = std::any_of(names.cbegin(), names.cend(), [&files](const QString &n) {
            return files.contains(n.toLower());
        });
        // Keeps the order of `versions`, repeats included.
        if (!found)
            missing << version;
    }
    return missing;
}

// Tries `preferred` first with a single lookup, which usually spares the folder listing; it need
// not be in `versions`. After that the first version in list order with a file is taken.
QString first_installed_version(const QStringList &versions,
                                const QString &preferred,
                                const VersionReadOptions &options)
{
    if (!find_version_file(preferred, options).isEmpty())
        return preferred;
    const QStringList missing_list = versions_without_file(versions, options);
    const QSet<QString> missing(missing_list.cbegin(), missing_list.cend());
    for (const QString &version : versions) {
        if (!missing.contains(version))
            return version;
    }
    // Nothing is installed, so the caller gets the version it asked for, and reading it gives an
    // error with that name.
    return preferred;
}

LoadResult<VerseList> read_version_file(const QString &version, const VersionReadOptions &options)
{
    // The name used in messages is the one from the chosen rule, even when the mapped fallback was
    // tried as well.
    const QString name = version_file_for(version, options.file_name);
    // Version names come from fixed lists; one holding a path must not reach another folder.
    if (version.contains(u'/') || version.contains(u'\\'))
        return make_error(LoadErrorKind::MissingFile, u"No such file: %1"_s.arg(name));

    const QString path = find_version_file(version, options);
    if (path.isEmpty())
        return make_error(LoadErrorKind::MissingFile, u"No such file: %1"_s.arg(name));

    // Covers both the reading and the conversion, so running out of memory in either becomes an
    // ordinary load error.
    try {
        // Read straight into a buffer with the parser's padding: no second copy of the file.
        const DataFile file =
            read_data_file(path, MAX_VERSION_FILE_SIZE, qsizetype(simdjson::SIMDJSON_PADDING));
        // The file was there a moment ago but may have been removed since, so this gives the same
        // message as a failed search.
        if (file.status == DataFileStatus::Missing)
            return make_error(LoadErrorKind::MissingFile, u"No such file: %1"_s.arg(name));
        if (file.status == DataFileStatus::TooLarge)
            return make_error(LoadErrorKind::Unreadable,
                              u"%1 is too large to be a version file"_s.arg(name));
        if (!file.ok())
            return make_error(LoadErrorKind::Unreadable, file.error);
        // `file` lives until the parse returns, and the verses own their strings, so the buffer
        // can go afterwards.
        return parse_padded(file.bytes.constData(), size_t(file.size), version, options);
    } catch (const std::bad_alloc &) {
        return make_error(LoadErrorKind::Unreadable,
                          u"Not enough memory to load %1"_s.arg(version));
    }
}

} // namespace orvane
