#include "search/search_index.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Raised by each change of the tables' layout: an older file is then rebuilt.
constexpr int SCHEMA_VERSION = 3;
// A verse's row number is its place in Bible order: book, chapter, verse, then its version's slot
// and, for the rare file that holds one place twice, which of them it is. The index then answers
// in Bible order by itself, a book or a chapter is a range of rows, and a hit's place is read from
// its number without a look at the tables.
constexpr int DUP_BITS = 4;
constexpr int SLOT_BITS = 8;
constexpr int VERSE_BITS = 10;
constexpr int CHAPTER_BITS = 10;
constexpr int SLOT_SHIFT = DUP_BITS;
constexpr int VERSE_SHIFT = SLOT_SHIFT + SLOT_BITS;
constexpr int CHAPTER_SHIFT = VERSE_SHIFT + VERSE_BITS;
constexpr int BOOK_SHIFT = CHAPTER_SHIFT + CHAPTER_BITS;
constexpr int MAX_SLOT = (1 << SLOT_BITS) - 1;
constexpr int MAX_DUP = (1 << DUP_BITS) - 1;
// A chapter or verse number a row's number cannot hold: its place is read from the tables.
constexpr int UNPLACED = (1 << VERSE_BITS) - 1;
constexpr int FIRST_EXTRA_SLOT = 64;
// A book outside the canonical order sorts after Revelation.
constexpr int OTHER_BOOK_ORDER = 1000;
constexpr int CANONICAL_BOOKS = int(BOOK_ORDER.size());
constexpr int OLD_TESTAMENT = 39;
// Where a search over many books is cut into stretches walked at once: 1 Samuel, Psalms,
// Lamentations and Luke begin stretches of five to seven thousand verses each.
constexpr std::array<int, 4> PARALLEL_SPLITS = {8, 18, 24, 41};
constexpr QChar HIT_START = u'\x01';
// A chapter of every version found at once, for comparing them; made on an older file as well.
constexpr const char *PASSAGE_INDEX =
    "CREATE INDEX IF NOT EXISTS verses_by_passage ON verses(book, chapter)";
constexpr QChar HIT_END = u'\x02';

class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            statement = nullptr;
    }
    Statement(sqlite3 *db, const QString &sql) : Statement(db, sql.toUtf8().constData()) {}
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return statement != nullptr; }
    void bind(int index, qint64 value) { sqlite3_bind_int64(statement, index, value); }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return statement ? sqlite3_step(statement) : SQLITE_ERROR; }
    void reset()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(statement, column); }
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
    }

private:
    sqlite3_stmt *statement = nullptr;
};

// The index's words are cut and folded by search_words(), the function the direct scan and the
// query use: SQLite's own tokenizer splits a pointed Hebrew word at each vowel point and keeps
// Greek accents, so the three would disagree on every such text.
constexpr const char *TOKENIZER = "orvane_words";

int tokenizer_create(void *, const char **, int, Fts5Tokenizer **tokenizer)
{
    // Nothing to keep: the words of a text depend on the text alone.
    static char stateless;
    *tokenizer = reinterpret_cast<Fts5Tokenizer *>(&stateless);
    return SQLITE_OK;
}

void tokenizer_delete(Fts5Tokenizer *) {}

// The character at `at` of UTF-8 `text` and its length; a broken sequence is one byte of no word.
int decode_utf8(const unsigned char *text, int bytes, int at, char32_t &code)
{
    const unsigned char lead = text[at];
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > bytes) {
        code = 0xFFFD;
        return 1;
    }
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) {
            code = 0xFFFD;
            return 1;
        }
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    return length;
}

bool word_character(char32_t code)
{
    if (code < 0x80)
        return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z')
               || (code >= u'0' && code <= u'9');
    return is_search_word_character(code);
}

// search_words() over UTF-8, without a QString for the text: most words are ASCII and are only
// lower-cased, which keeps building the index as fast as with SQLite's own tokenizer.
int tokenizer_tokenize(Fts5Tokenizer *,
                       void *context,
                       int,
                       const char *text,
                       int bytes,
                       int (*emit)(void *, int, const char *, int, int, int))
{
    const auto *data = reinterpret_cast<const unsigned char *>(text);
    std::string lowered;
    int at = 0;
    while (at < bytes) {
        char32_t code = 0;
        int length = decode_utf8(data, bytes, at, code);
        if (!word_character(code)) {
            at += length;
            continue;
        }
        const int start = at;
        bool ascii = true;
        while (at < bytes) {
            length = decode_utf8(data, bytes, at, code);
            if (!word_character(code))
                break;
            ascii = ascii && code < 0x80;
            at += length;
        }
        int rc = SQLITE_OK;
        if (ascii) {
            lowered.assign(text + start, std::size_t(at - start));
            for (char &c : lowered)
                c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
            rc = emit(context, 0, lowered.data(), int(lowered.size()), start, at);
        } else {
            const QByteArray folded = fold_word(QString::fromUtf8(text + start, at - start)).toUtf8();
            // A word of accents alone folds to nothing, as search_words() drops it.
            if (!folded.isEmpty())
                rc = emit(context, 0, folded.constData(), int(folded.size()), start, at);
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Makes the tokenizer known to a connection; every connection needs it before it reads the index.
bool register_tokenizer(sqlite3 *db)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_pointer(statement, 1, static_cast<void *>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (!api || api->iVersion < 2)
        return false;
    fts5_tokenizer tokenizer{tokenizer_create, tokenizer_delete, tokenizer_tokenize};
    return api->xCreateTokenizer(api, TOKENIZER, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString sqlite_error(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"out of memory"_s;
}

int slot_of(qint64 id)
{
    return int((id >> SLOT_SHIFT) & MAX_SLOT);
}

int chapter_of(qint64 id)
{
    return int((id >> CHAPTER_SHIFT) & UNPLACED);
}

int verse_of(qint64 id)
{
    return int((id >> VERSE_SHIFT) & UNPLACED);
}

qint64 book_start(int book_code)
{
    return qint64(book_code) << BOOK_SHIFT;
}

qint64 chapter_start(int book_code, int chapter)
{
    return book_start(book_code) | (qint64(chapter) << CHAPTER_SHIFT);
}

int placeable(int number)
{
    return number >= 0 && number < UNPLACED ? number : UNPLACED;
}

// The number of a verse's row, `dup` counting earlier rows of its version at the same place.
qint64 row_id(int book_code, int chapter, int verse, int slot, int dup)
{
    return chapter_start(book_code, placeable(chapter))
           | (qint64(placeable(verse)) << VERSE_SHIFT) | (qint64(slot) << SLOT_SHIFT) | dup;
}

// Whether the bytes at `path` can be handed to SQLite: a regular file (never a link, pipe or
// device, which would block or be endless) that is empty or starts as an SQLite database does.
bool plausible_index_file(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArrayView("SQLite format 3\0", 16);
}

bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The spans between the marks highlight() put around the hits of one column, in the unmarked
// text's units.
QList<TextSpan> marked_spans(const QString &marked)
{
    QList<TextSpan> spans;
    qsizetype plain = 0;
    qsizetype start = -1;
    for (QChar c : marked) {
        if (c == HIT_START) {
            start = plain;
        } else if (c == HIT_END) {
            if (start >= 0 && plain > start)
                spans.append({start, plain - start});
            start = -1;
        } else {
            ++plain;
        }
    }
    return spans;
}

// The words carrying the numbers highlight() marked in the numbers column.
QList<TextSpan> number_spans(const QString &marked_numbers, const QString &encoded_spans)
{
    QList<TextSpan> spans;
    const QStringList numbers = marked_numbers.split(u' ', Qt::SkipEmptyParts);
    const QStringList words = encoded_spans.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < numbers.size() && i < words.size(); ++i) {
        if (!numbers[i].contains(HIT_START))
            continue;
        const qsizetype colon = words[i].indexOf(u':');
        const TextSpan span{words[i].left(colon).toLongLong(), words[i].mid(colon + 1).toLongLong()};
        if (span.length > 0)
            spans.append(span);
    }
    return spans;
}

QList<TextSpan> merged(QList<TextSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const TextSpan &a, const TextSpan &b) {
        return a.start < b.start;
    });
    QList<TextSpan> result;
    for (const TextSpan &span : spans) {
        if (!result.isEmpty() && span.start <= result.back().start + result.back().length) {
            TextSpan &last = result.back();
            last.length = std::max(last.start + last.length, span.start + span.length) - last.start;
        } else {
            result.append(span);
        }
    }
    return result;
}

// The rows in [low, high) that match `match`, of the versions whose slots are `wanted`, in
// ascending order or by rank; SQLITE_DONE, or the error that stopped the walk.
int matching_rows(sqlite3 *db,
                  const QByteArray &match,
                  qint64 low,
                  qint64 high,
                  bool ranked,
                  const std::array<bool, MAX_SLOT + 1> &wanted,
                  std::vector<qint64> &rows)
{
    sqlite3_stmt *statement = nullptr;
    const char *sql = ranked ? "SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1 AND rowid >= ?2 "
                               "AND rowid < ?3 ORDER BY rank"
                             : "SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1 AND rowid >= ?2 "
                               "AND rowid < ?3";
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(statement, 1, match.constData(), int(match.size()), SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, low);
    sqlite3_bind_int64(statement, 3, high);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(statement, 0);
        if (wanted[std::size_t(slot_of(id))])
            rows.push_back(id);
    }
    sqlite3_finalize(statement);
    return rc;
}

} // namespace

QStringList installed_versions(const QString &directory)
{
    VersionReadOptions options;
    options.directory = directory;
    const QStringList missing = versions_without_file(reader_versions(), options);
    QStringList installed;
    for (const QString &version : reader_versions()) {
        if (!missing.contains(version))
            installed.append(version);
    }
    for (const auto &[plain, tagged] : STRONGS_VERSIONS) {
        const QString name = tagged.toString();
        if (!installed.contains(name) && !find_version_file(name, options).isEmpty())
            installed.append(name);
    }
    return installed;
}

int book_of_row(qint64 id)
{
    const qint64 code = id >> BOOK_SHIFT;
    return code >= 0 && code < CANONICAL_BOOKS ? int(code) : -1;
}

std::array<int, 66> hits_per_book(std::span<const qint64> ids)
{
    static_assert(BOOK_ORDER.size() == 66);
    std::array<int, 66> counts{};
    for (const qint64 id : ids) {
        const int book = book_of_row(id);
        if (book >= 0)
            ++counts[std::size_t(book)];
    }
    return counts;
}

std::span<const qint64> book_rows(std::span<const qint64> ids, int book_order)
{
    if (book_order < 0 || book_order >= CANONICAL_BOOKS)
        return {};
    const auto first = std::lower_bound(ids.begin(), ids.end(), book_start(book_order));
    const auto last = std::lower_bound(first, ids.end(), book_start(book_order + 1));
    return {first, last};
}

SearchIndex::SearchIndex(const QString &path)
    : file_path(path.isEmpty() ? QDir(get_base_path()).filePath(SEARCH_INDEX_FILE.toString()) : path)
{}

SearchIndex::~SearchIndex()
{
    close();
}

void SearchIndex::close()
{
    readers.clear();
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

bool SearchIndex::open()
{
    close();
    aside_path.clear();
    if (!occupied(file_path) || plausible_index_file(file_path)) {
        if (open_once())
            return true;
        close();
    }
    // Unusable: out of the way with it (and its journal, which belongs to it), then begin anew.
    aside_path = set_aside_corrupt_file(file_path);
    if (aside_path.isEmpty() && !QFile::remove(file_path) && occupied(file_path)) {
        last_error = u"The search index %1 is unusable and could not be moved aside."_s.arg(file_path);
        return false;
    }
    QFile::remove(file_path + u"-wal"_s);
    QFile::remove(file_path + u"-shm"_s);
    if (open_once())
        return true;
    close();
    return false;
}

bool SearchIndex::open_once()
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(file_path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        last_error = sqlite_error(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    if (!register_tokenizer(db)) {
        last_error = u"The full-text search of this SQLite cannot take the index's words."_s;
        return false;
    }
    // A common word's list of rows spans megabytes: read through a mapping and kept cached, a
    // search does not copy them from the file again each time. Both are only helps.
    exec(db, "PRAGMA mmap_size=1073741824");
    exec(db, "PRAGMA cache_size=-65536");
    // Readers keep reading while a worker writes a version.
    if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=NORMAL")) {
        last_error = sqlite_error(db);
        return false;
    }
    return ensure_schema();
}

bool SearchIndex::open_reader()
{
    close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(file_path).constData(), &db, flags, nullptr) != SQLITE_OK
        || !register_tokenizer(db)) {
        last_error = sqlite_error(db);
        close();
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    exec(db, "PRAGMA mmap_size=1073741824");
    exec(db, "PRAGMA cache_size=-65536");
    return true;
}

bool SearchIndex::ensure_schema()
{
    Statement version(db, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW) {
        last_error = sqlite_error(db);
        return false;
    }
    const qint64 found = version.integer(0);
    if (found == SCHEMA_VERSION) {
        Statement check(db, "PRAGMA quick_check(1)");
        const bool sound = check.step() == SQLITE_ROW && check.text(0) == u"ok"_s;
        Statement parts(db, "SELECT count(*) FROM parts JOIN verses ON 0");
        Statement fts(db, "SELECT rowid FROM verse_fts WHERE verse_fts MATCH 'x' LIMIT 1");
        if (sound && parts.ok() && parts.step() == SQLITE_ROW && fts.ok()
            && fts.step() != SQLITE_CORRUPT) {
            // Only a help to comparing: an index that cannot be written is still searched.
            exec(db, PASSAGE_INDEX);
            return true;
        }
        last_error = u"The search index is damaged."_s;
        return false;
    }
    if (found == 0) {
        // A database of something else is no index of ours to drop.
        Statement tables(db, "SELECT count(*) FROM sqlite_master");
        if (tables.step() != SQLITE_ROW || tables.integer(0) != 0) {
            last_error = u"The file is not a search index."_s;
            return false;
        }
    }
    // An older layout (or a new file): the index is derived, so it is simply made again.
    const bool made = exec(db, "BEGIN")
                      && exec(db, "DROP TABLE IF EXISTS parts")
                      && exec(db, "DROP TABLE IF EXISTS verses")
                      && exec(db, "DROP TABLE IF EXISTS verse_fts")
                      && exec(db,
                              "CREATE TABLE parts(version TEXT PRIMARY KEY, slot INTEGER NOT NULL "
                              "UNIQUE, size INTEGER NOT NULL, mtime INTEGER NOT NULL, "
                              "verses INTEGER NOT NULL)")
                      && exec(db,
                              "CREATE TABLE verses(id INTEGER PRIMARY KEY, book_order INTEGER NOT "
                              "NULL, book TEXT NOT NULL, chapter INTEGER NOT NULL, verse INTEGER "
                              "NOT NULL)")
                      && exec(db,
                              "CREATE VIRTUAL TABLE verse_fts USING fts5(words, numbers, spans "
                              "UNINDEXED, tokenize = 'orvane_words', "
                              "prefix = '1 2 3')")
                      && exec(db, PASSAGE_INDEX)
                      && exec(db, ("PRAGMA user_version=" + std::to_string(SCHEMA_VERSION)).c_str())
                      && exec(db, "COMMIT");
    if (!made) {
        last_error = sqlite_error(db);
        exec(db, "ROLLBACK");
    }
    return made;
}

QStringList SearchIndex::indexed_versions() const
{
    QStringList versions;
    if (!db)
        return versions;
    Statement parts(db, "SELECT version FROM parts ORDER BY slot");
    while (parts.step() == SQLITE_ROW)
        versions.append(parts.text(0));
    return versions;
}

IndexUpdate SearchIndex::update(const QString &directory,
                                const QStringList &versions,
                                const std::function<void(const IndexProgress &)> &progress,
                                const std::atomic_bool *cancel)
{
    IndexUpdate result;
    if (!db && !open()) {
        result.error = last_error;
        return result;
    }
    struct Part
    {
        int slot = 0;
        qint64 size = -1;
        qint64 mtime = -1;
    };
    QHash<QString, Part> parts;
    {
        Statement read(db, "SELECT version, slot, size, mtime FROM parts");
        while (read.step() == SQLITE_ROW)
            parts.insert(read.text(0), {int(read.integer(1)), read.integer(2), read.integer(3)});
    }
    const auto drop = [this](int slot) {
        // A version's rows are spread over the whole range, one in each verse's place.
        Statement text(db, "DELETE FROM verse_fts WHERE rowid IN "
                           "(SELECT id FROM verses WHERE (id >> ?2) & ?3 = ?1)");
        Statement rows(db, "DELETE FROM verses WHERE (id >> ?2) & ?3 = ?1");
        Statement part(db, "DELETE FROM parts WHERE slot = ?1");
        for (Statement *statement : {&text, &rows}) {
            statement->bind(1, slot);
            statement->bind(2, SLOT_SHIFT);
            statement->bind(3, MAX_SLOT);
        }
        part.bind(1, slot);
        return text.step() == SQLITE_DONE && rows.step() == SQLITE_DONE && part.step() == SQLITE_DONE;
    };
    const auto cancelled = [cancel] { return cancel && cancel->load(); };

    // Parts of versions no longer asked for go first, freeing their slots.
    for (auto it = parts.begin(); it != parts.end();) {
        if (versions.contains(it.key())) {
            ++it;
            continue;
        }
        if (exec(db, "BEGIN") && drop(it->slot) && exec(db, "COMMIT"))
            result.removed.append(it.key());
        else
            exec(db, "ROLLBACK");
        it = parts.erase(it);
    }

    VersionReadOptions options;
    options.directory = directory;
    for (int done = 0; done < versions.size(); ++done) {
        const QString &version = versions[done];
        if (cancelled()) {
            result.cancelled = true;
            break;
        }
        if (progress)
            progress({done, int(versions.size()), version});
        const QString file = find_version_file(version, options);
        const QFileInfo info(file);
        const auto known = parts.constFind(version);
        const qint64 mtime = info.lastModified().toMSecsSinceEpoch();
        if (known != parts.cend() && known->size == info.size() && known->mtime == mtime
            && !file.isEmpty()) {
            result.up_to_date.append(version);
            continue;
        }
        const LoadResult<VerseList> verses = read_version_file(version, options);
        int slot = known != parts.cend() ? known->slot : -1;
        if (!verses) {
            if (slot >= 0 && exec(db, "BEGIN") && drop(slot) && exec(db, "COMMIT"))
                result.removed.append(version);
            parts.remove(version);
            result.unreadable.append(u"%1: %2"_s.arg(version, verses.error_message()));
            continue;
        }
        if (slot < 0) {
            slot = int(std::find(READER_VERSIONS.begin(), READER_VERSIONS.end(), version)
                       - READER_VERSIONS.begin());
            const auto taken = [&parts](int wanted) {
                return std::any_of(parts.cbegin(), parts.cend(),
                                   [wanted](const Part &part) { return part.slot == wanted; });
            };
            if (slot >= int(READER_VERSIONS.size()))
                for (slot = FIRST_EXTRA_SLOT; taken(slot); ++slot) {}
        }
        if (slot > MAX_SLOT) {
            result.unreadable.append(u"%1: too many versions"_s.arg(version));
            continue;
        }

        bool written = exec(db, "BEGIN") && drop(slot);
        Statement row(db, "INSERT INTO verses(id, book_order, book, chapter, verse) "
                          "VALUES(?1, ?2, ?3, ?4, ?5)");
        Statement text(db, "INSERT INTO verse_fts(rowid, words, numbers, spans) VALUES(?1, ?2, ?3, ?4)");
        // Rows already given to each place of this version.
        QHash<qint64, int> at_place;
        bool stopped = false;
        bool crowded = false;
        qsizetype done_verses = 0;
        for (const Verse &verse : *verses) {
            if (!written)
                break;
            if ((done_verses++ & 1023) == 0 && cancelled()) {
                stopped = true;
                break;
            }
            const SearchableVerse searchable = searchable_verse(verse.text);
            const int order = canonical_book_order(verse.book_name);
            const int code = order < 0 ? OTHER_BOOK_ORDER : order;
            const qint64 place = row_id(code, verse.chapter, verse.verse, slot, 0);
            int &dup = at_place[place];
            if (dup > MAX_DUP) {
                crowded = true;
                break;
            }
            const qint64 id = place | dup++;
            QStringList encoded;
            encoded.reserve(searchable.number_spans.size());
            for (const TextSpan &span : searchable.number_spans)
                encoded.append(QString::number(span.start) + u':' + QString::number(span.length));
            row.bind(1, id);
            row.bind(2, order < 0 ? OTHER_BOOK_ORDER : order);
            row.bind(3, verse.book_name);
            row.bind(4, verse.chapter);
            row.bind(5, verse.verse);
            text.bind(1, id);
            text.bind(2, searchable.plain);
            text.bind(3, searchable.numbers.join(u' '));
            text.bind(4, encoded.join(u' '));
            written = row.step() == SQLITE_DONE && text.step() == SQLITE_DONE;
            row.reset();
            text.reset();
        }
        if (stopped) {
            exec(db, "ROLLBACK");
            result.cancelled = true;
            break;
        }
        if (crowded) {
            exec(db, "ROLLBACK");
            parts.remove(version);
            result.unreadable.append(u"%1: more than %2 verses at one place"_s.arg(version).arg(MAX_DUP + 1));
            continue;
        }
        Statement part(db, "INSERT INTO parts(version, slot, size, mtime, verses) "
                           "VALUES(?1, ?2, ?3, ?4, ?5)");
        part.bind(1, version);
        part.bind(2, slot);
        part.bind(3, info.size());
        part.bind(4, mtime);
        part.bind(5, qint64(verses->size()));
        if (!written || part.step() != SQLITE_DONE || !exec(db, "COMMIT")) {
            result.error = sqlite_error(db);
            exec(db, "ROLLBACK");
            break;
        }
        parts.insert(version, {slot, info.size(), mtime});
        result.indexed.append(version);
    }
    // The journal holds a whole version after a build; fold it into the file.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (progress && !result.cancelled)
        progress({int(versions.size()), int(versions.size()), QString()});
    return result;
}

QHash<int, QString> SearchIndex::slot_versions() const
{
    QHash<int, QString> versions;
    Statement parts(db, "SELECT slot, version FROM parts");
    while (parts.step() == SQLITE_ROW)
        versions.insert(int(parts.integer(0)), parts.text(1));
    return versions;
}

SearchMatches SearchIndex::find(const SearchQuery &query,
                                const SearchScope &scope,
                                const QStringList &versions,
                                ResultOrder order) const
{
    SearchMatches matches;
    if (!query.ok()) {
        matches.error = query.error;
        return matches;
    }
    if (!scope.ok()) {
        matches.error = scope.error;
        return matches;
    }
    if (!db) {
        matches.error = last_error.isEmpty() ? u"The search index is not open."_s : last_error;
        return matches;
    }
    std::array<bool, MAX_SLOT + 1> wanted{};
    bool any = false;
    const QHash<int, QString> known = slot_versions();
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (it.key() >= 0 && it.key() <= MAX_SLOT && (versions.isEmpty() || versions.contains(it.value()))) {
            wanted[std::size_t(it.key())] = true;
            any = true;
        }
    }
    if (!any)
        return matches;

    // The scope as a range of rows, which the index seeks to rather than filters.
    qint64 low = 0;
    qint64 high = std::numeric_limits<qint64>::max();
    const int scope_book = canonical_book_order(scope.book);
    bool verses_checked = false;
    switch (scope.kind) {
    case SearchScope::Kind::WholeBible:
        break;
    case SearchScope::Kind::OldTestament:
        high = book_start(OLD_TESTAMENT);
        break;
    case SearchScope::Kind::NewTestament:
        low = book_start(OLD_TESTAMENT);
        high = book_start(CANONICAL_BOOKS);
        break;
    case SearchScope::Kind::Book:
    case SearchScope::Kind::Passage:
        if (scope_book < 0)
            return matches;
        low = book_start(scope_book);
        high = book_start(scope_book + 1);
        if (scope.kind == SearchScope::Kind::Passage) {
            verses_checked = true;
            if (scope.chapter >= 0 && scope.chapter < UNPLACED - 1) {
                low = chapter_start(scope_book, scope.chapter);
                high = chapter_start(scope_book, scope.chapter + 1);
                verses_checked = !scope.verses.isEmpty();
            }
        }
        break;
    }

    const QByteArray match = fts_query(query.root).toUtf8();
    const bool ranked = order == ResultOrder::Rank;
    // A common word is hundreds of thousands of rows over many versions, and walking them is
    // the whole cost of a search: stretches of the Bible are walked at once, each on a connection
    // of its own, and joined in order. Ranked results want one walk.
    std::vector<std::pair<qint64, qint64>> stretches;
    qint64 from = low;
    if (!ranked) {
        for (const int book : PARALLEL_SPLITS) {
            const qint64 split = book_start(book);
            if (split > from && split < high) {
                stretches.emplace_back(from, split);
                from = split;
            }
        }
    }
    stretches.emplace_back(from, high);
    while (readers.size() + 1 < stretches.size()) {
        auto reader = std::make_unique<SearchIndex>(file_path);
        if (!reader->open_reader())
            break;
        readers.push_back(std::move(reader));
    }
    if (readers.size() + 1 < stretches.size()) {
        // No connections to spare: one walk over the whole range.
        stretches.assign(1, {low, high});
    }
    std::vector<std::vector<qint64>> found(stretches.size());
    std::vector<int> outcome(stretches.size(), SQLITE_DONE);
    const auto walk = [&](sqlite3 *connection, std::size_t part) {
        outcome[part] = matching_rows(connection, match, stretches[part].first,
                                      stretches[part].second, ranked, wanted, found[part]);
    };
    {
        std::vector<std::jthread> others;
        for (std::size_t part = 1; part < stretches.size(); ++part)
            others.emplace_back(walk, readers[part - 1]->db, part);
        walk(db, 0);
    }
    for (std::size_t part = 0; part < stretches.size(); ++part) {
        if (outcome[part] != SQLITE_DONE) {
            matches.error = u"The search index could not answer: %1"_s.arg(
                QString::fromUtf8(sqlite3_errstr(outcome[part])));
            return matches;
        }
    }
    matches.ids = std::move(found.front());
    for (std::size_t part = 1; part < found.size(); ++part)
        matches.ids.insert(matches.ids.end(), found[part].begin(), found[part].end());

    if (verses_checked) {
        Statement place(db, "SELECT book, chapter, verse FROM verses WHERE id = ?1");
        const QString &book_name = book_order_list()[scope_book];
        std::erase_if(matches.ids, [&](qint64 id) {
            int chapter = chapter_of(id);
            int verse = verse_of(id);
            if (chapter == UNPLACED || verse == UNPLACED) {
                place.reset();
                place.bind(1, id);
                if (place.step() != SQLITE_ROW)
                    return true;
                chapter = int(place.integer(1));
                verse = int(place.integer(2));
            }
            return !in_scope(scope, scope_book, book_name, chapter, verse);
        });
    }
    return matches;
}

std::vector<SearchHit> SearchIndex::hits(std::span<const qint64> ids) const
{
    std::vector<SearchHit> found;
    if (!db)
        return found;
    const QHash<int, QString> versions = slot_versions();
    const QStringList &books = book_order_list();
    Statement place(db, "SELECT book, chapter, verse FROM verses WHERE id = ?1");
    found.reserve(ids.size());
    for (const qint64 id : ids) {
        SearchHit hit{id, versions.value(slot_of(id)), {}, chapter_of(id), verse_of(id)};
        const int book = book_of_row(id);
        if (book >= 0 && hit.chapter != UNPLACED && hit.verse != UNPLACED) {
            hit.book = books[book];
        } else {
            place.reset();
            place.bind(1, id);
            if (place.step() == SQLITE_ROW) {
                hit.book = place.text(0);
                hit.chapter = int(place.integer(1));
                hit.verse = int(place.integer(2));
            }
        }
        found.push_back(std::move(hit));
    }
    return found;
}

SearchResults SearchIndex::search(const SearchQuery &query,
                                  const SearchScope &scope,
                                  const QStringList &versions,
                                  ResultOrder order) const
{
    SearchMatches matches = find(query, scope, versions, order);
    SearchResults results;
    results.error = std::move(matches.error);
    results.hits = hits(matches.ids);
    return results;
}

std::vector<VersionVerse> SearchIndex::passage(const QString &book,
                                              int chapter,
                                              int verse,
                                              const QStringList &versions) const
{
    std::vector<VersionVerse> rows;
    if (!db)
        return rows;
    // Straight from the tables: a chapter wants no picture of every verse's place, which costs
    // a new connection a pass over all of them.
    const QHash<int, QString> by_slot = slot_versions();
    std::vector<int> slots;
    if (versions.isEmpty()) {
        for (auto it = by_slot.cbegin(); it != by_slot.cend(); ++it)
            slots.push_back(it.key());
        std::sort(slots.begin(), slots.end());
    } else {
        for (const QString &version : versions) {
            const int slot = by_slot.key(version, -1);
            if (slot >= 0)
                slots.push_back(slot);
        }
    }
    QHash<int, int> rank_of;
    for (std::size_t rank = 0; rank < slots.size(); ++rank)
        rank_of.insert(slots[rank], int(rank));
    struct Wanted
    {
        qint64 id;
        int rank; // the version's place among `slots`
        int verse;
        QString text;
    };
    std::vector<Wanted> wanted;
    Statement statement(db, "SELECT v.id, v.verse, f.words, f.numbers, f.spans FROM verses v "
                            "JOIN verse_fts f ON f.rowid = v.id WHERE v.book = ?1 AND v.chapter = ?2 "
                            "AND (?3 = 0 OR v.verse = ?3)");
    statement.bind(1, book);
    statement.bind(2, qint64(chapter));
    statement.bind(3, qint64(verse));
    while (statement.step() == SQLITE_ROW) {
        const qint64 id = statement.integer(0);
        const auto rank = rank_of.constFind(slot_of(id));
        if (rank == rank_of.cend())
            continue;
        QString text = statement.text(2);
        const QStringList numbers = statement.text(3).split(u' ', Qt::SkipEmptyParts);
        const QStringList spans = statement.text(4).split(u' ', Qt::SkipEmptyParts);
        // From the last number back, so the places of the earlier ones still hold.
        for (qsizetype i = std::min(numbers.size(), spans.size()) - 1; i >= 0; --i) {
            const qsizetype colon = spans[i].indexOf(u':');
            const qsizetype end = spans[i].left(colon).toLongLong()
                                  + spans[i].mid(colon + 1).toLongLong();
            if (end >= 0 && end <= text.size())
                text.insert(end, u'{' + numbers[i] + u'}');
        }
        wanted.push_back({id, *rank, int(statement.integer(1)), std::move(text)});
    }
    if (wanted.empty())
        return rows;
    std::sort(wanted.begin(), wanted.end(), [](const Wanted &a, const Wanted &b) {
        return std::tie(a.verse, a.rank, a.id) < std::tie(b.verse, b.rank, b.id);
    });
    rows.reserve(wanted.size());
    for (Wanted &row : wanted)
        rows.push_back({by_slot.value(slots[std::size_t(row.rank)]),
                        {book, chapter, row.verse, std::move(row.text)}});
    return rows;
}

std::vector<HitText> SearchIndex::texts(const SearchQuery &query,
                                        std::span<const SearchHit> hits) const
{
    std::vector<HitText> texts;
    if (!db || !query.ok() || hits.empty())
        return texts;
    const QString match = fts_query(query.root);
    QHash<qint64, HitText> found;
    const auto take = [&found](Statement &statement) {
        HitText text;
        text.text = statement.text(1);
        text.spans = merged(marked_spans(statement.text(2))
                            + number_spans(statement.text(3), statement.text(4)));
        found.insert(statement.integer(0), std::move(text));
    };
    const QString columns = u"SELECT rowid, words, highlight(verse_fts, 0, char(1), char(2)), "
                            "highlight(verse_fts, 1, char(1), char(2)), spans FROM verse_fts "
                            "WHERE verse_fts MATCH ?1 AND "_s;
    const bool in_order = std::is_sorted(hits.begin(), hits.end(),
                                         [](const SearchHit &a, const SearchHit &b) { return a.id < b.id; });
    if (in_order && hits.size() > 1) {
        // A page in Bible order is a stretch of rows: one walk over it answers for all of them
        // (a prefix is looked up once, not once a row). Versions not asked for are passed over
        // before their texts are marked.
        QSet<qint64> wanted;
        QSet<int> slot_set;
        for (const SearchHit &hit : hits) {
            wanted.insert(hit.id);
            slot_set.insert(slot_of(hit.id));
        }
        QStringList slot_list;
        for (const int slot : slot_set)
            slot_list.append(QString::number(slot));
        Statement statement(db, columns + u"rowid >= ?2 AND rowid <= ?3 AND ((rowid >> %1) & %2) IN (%3)"_s
                                              .arg(SLOT_SHIFT)
                                              .arg(MAX_SLOT)
                                              .arg(slot_list.join(u',')));
        statement.bind(1, match);
        statement.bind(2, hits.front().id);
        statement.bind(3, hits.back().id);
        while (statement.step() == SQLITE_ROW) {
            if (wanted.contains(statement.integer(0)))
                take(statement);
        }
    } else {
        // Rows out of order (by rank): one at a time, the index seeking to each, where a list of
        // rows would have it walk every hit of a common word to find them.
        Statement statement(db, columns + u"rowid = ?2"_s);
        for (const SearchHit &hit : hits) {
            statement.reset();
            statement.bind(1, match);
            statement.bind(2, hit.id);
            if (statement.step() == SQLITE_ROW)
                take(statement);
        }
    }
    for (const SearchHit &hit : hits) {
        HitText text = found.value(hit.id);
        text.hit = hit;
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace orvane
