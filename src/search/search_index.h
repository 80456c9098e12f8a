#pragma once

#include "search/search_query.h"
#include "search/search_scope.h"
#include "search/search_text.h"
#include "scripture/verse.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct sqlite3;

namespace orvane {

// The index's file, beside the version files. It is derived from them alone: deleting it loses
// nothing, and it never holds anything of the user's.
inline constexpr QStringView SEARCH_INDEX_FILE = u"search_index.db";

// One verse that a search found.
struct SearchHit
{
    qint64 id = 0; // the verse's row in the index
    QString version;
    QString book;
    int chapter = 0;
    int verse = 0;

    bool operator==(const SearchHit &other) const
    {
        return version == other.version && book == other.book && chapter == other.chapter
               && verse == other.verse;
    }
};

// A found verse's text and where the query's words and numbers stand in it, for highlighting.
struct HitText
{
    SearchHit hit;
    QString text;
    QList<TextSpan> spans; // in text order, not overlapping
};

struct SearchResults
{
    std::vector<SearchHit> hits; // in Bible order (book, chapter, verse, version), or by rank
    QString error;               // the query could not be answered: the window shows this line

    qsizetype count() const { return qsizetype(hits.size()); }
};

enum class ResultOrder { Bible, Rank };

// What a search found, as the index's row numbers alone: enough to count the whole result, to
// chart it by book and to read any stretch of it, without a record of each verse. A row's number
// holds its verse's place in Bible order, so rows in Bible order are rows in ascending order.
struct SearchMatches
{
    std::vector<qint64> ids; // in Bible order (book, chapter, verse, version), or by rank
    QString error;           // as SearchResults::error

    qsizetype count() const { return qsizetype(ids.size()); }
};

// The canonical book (its place in the canonical order) of a row, or -1 for a book outside it.
int book_of_row(qint64 id);

// Hits per book of the canonical order, from the rows' numbers alone.
std::array<int, 66> hits_per_book(std::span<const qint64> ids);

// The stretch of `ids`, in Bible order, that lies in the canonical book `book_order`.
std::span<const qint64> book_rows(std::span<const qint64> ids, int book_order);

// One version's verse of a passage, its text with its Strong's numbers as tags again
// ("beginning{H7225}"), as a version file holds them.
struct VersionVerse
{
    QString version;
    Verse verse;
};

struct IndexProgress
{
    int done = 0;  // versions looked at so far
    int total = 0; // versions to look at
    QString version; // the one being looked at now
};

struct IndexUpdate
{
    QStringList indexed;    // versions read into the index now
    QStringList up_to_date; // versions whose part was already current
    QStringList unreadable; // versions left out, each "{version}: {error}"
    QStringList removed;    // parts dropped because their version is gone
    bool cancelled = false;
    QString error; // the index itself could not be written
};

// The versions of the reader's list whose file is in `directory` (empty: the application
// directory), in the reader's order, then the tagged forms the reader does not list
// (WEB_Strongs) whose file is there.
QStringList installed_versions(const QString &directory = {});

// A full-text index over Bible versions, one part per version, kept in one file. Each object is
// one connection, to be used by one thread at a time; several objects over the same file (a
// worker bringing it up to date, a window searching) may run at once, and searches see every
// part finished so far.
class SearchIndex
{
public:
    // `path`: the index's file; empty means SEARCH_INDEX_FILE in the application directory.
    explicit SearchIndex(const QString &path = {});
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Opens the file, making it when there is none. A file that is not a sound index of this
    // program (garbage, another database, a damaged one, a pipe, a link, a folder) is set aside
    // and a new one begun. False when no index could be opened; error() says why.
    bool open();
    bool is_open() const { return db != nullptr; }
    QString error() const { return last_error; }
    // Where a file found unusable by open() was moved, or empty.
    QString set_aside_path() const { return aside_path; }
    QString path() const { return file_path; }

    // Brings the parts for `versions` (found in `directory` as the reader finds them) up to date:
    // a version whose file's size or time differ from its part's is read again, one that cannot
    // be read is left out and reported, and parts of versions not listed are dropped. Each
    // version is written in one transaction, so a cancel (checked often) keeps what is done.
    IndexUpdate update(const QString &directory,
                       const QStringList &versions,
                       const std::function<void(const IndexProgress &)> &progress = {},
                       const std::atomic_bool *cancel = nullptr);

    // A chapter (`verse` 0) or one verse in `versions` (empty: every indexed one), ordered by
    // verse, then in the order of `versions` (else the reader's); a version without the passage
    // gives no rows.
    std::vector<VersionVerse> passage(const QString &book,
                                      int chapter,
                                      int verse,
                                      const QStringList &versions = {}) const;

    // The versions that have a part, in the reader's order.
    QStringList indexed_versions() const;

    // The verses matching `query` within `scope`, over `versions` (empty: every indexed one), as
    // rows of the index.
    SearchMatches find(const SearchQuery &query,
                       const SearchScope &scope = {},
                       const QStringList &versions = {},
                       ResultOrder order = ResultOrder::Bible) const;

    // Where the rows `ids` (from find()) stand, in the order given; a row no longer in the index
    // gives a hit with no version.
    std::vector<SearchHit> hits(std::span<const qint64> ids) const;

    // find() with every row's place read: for callers that want the whole list.
    SearchResults search(const SearchQuery &query,
                         const SearchScope &scope = {},
                         const QStringList &versions = {},
                         ResultOrder order = ResultOrder::Bible) const;

    // The texts of `hits` (from search() with the same query) with their hit spans, in the
    // order given.
    std::vector<HitText> texts(const SearchQuery &query, std::span<const SearchHit> hits) const;

private:
    // Slot -> version, for the parts written so far.
    QHash<int, QString> slot_versions() const;
    bool open_once();
    // Opens the file, which open() has found sound, only to read it beside another connection.
    bool open_reader();
    void close();
    bool ensure_schema();

    QString file_path;
    sqlite3 *db = nullptr;
    QString last_error;
    QString aside_path;
    // Connections of this object's own that walk stretches of a search beside it, opened at the
    // first search that wants them; each is used by one thread at a time, within one search.
    mutable std::vector<std::unique_ptr<SearchIndex>> readers;
};

} // namespace orvane
