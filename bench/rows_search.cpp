// The full-text index over several versions: every query of the test that holds it to the direct
// scan, over the three imported versions and over twenty, and the index built from scratch.

#include "bench_rows.h"
#include "equality_queries.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "search/search_index.h"
#include "search/search_scan.h"
#include "search/widgets/compare_window.h"
#include "search/widgets/search_all_window.h"

#include <QLineEdit>
#include <QAbstractItemView>
#include <QTextEdit>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

const QStringList imported_versions = {u"KJV"_s, u"WEB"_s, u"Spanish"_s};
constexpr int many_versions = 20;
// What a results list shows at once: the texts and hit marks of its first screen.
constexpr std::size_t first_screen = 40;

// The texts, a folder of versions and an index over it, made at the first row that asks.
struct Corpus
{
    QTemporaryDir folder;
    QStringList versions;
    std::map<QString, VerseList> texts;
    std::unique_ptr<SearchIndex> index;

    std::vector<ScannedVersion> scanned() const
    {
        std::vector<ScannedVersion> all;
        for (const QString &version : versions)
            all.emplace_back(version, &texts.at(version));
        return all;
    }
};

// The three imported versions, or twenty made of them under the names of other versions.
Corpus &corpus(Session &session, bool twenty)
{
    static std::map<bool, std::unique_ptr<Corpus>> made;
    std::unique_ptr<Corpus> &slot = made[twenty];
    if (slot)
        return *slot;
    auto built = std::make_unique<Corpus>();
    for (int i = 0; i < (twenty ? many_versions : int(imported_versions.size())); ++i) {
        const QString &source = imported_versions[i % imported_versions.size()];
        const QString from = QDir(session.data_dir()).filePath(version_file_name(source));
        if (!QFileInfo::exists(from))
            throw Skip{u"no %1 in the data folder (orvane-import --defaults)"_s.arg(source)};
        QString name = source;
        if (twenty) {
            // Reader names that are not the imported ones, so each is a version of its own.
            QStringList others = reader_versions();
            for (const QString &imported : imported_versions)
                others.removeAll(imported);
            name = others[i];
        }
        if (!QFile::copy(from, built->folder.filePath(version_file_name(name))))
            throw Skip{u"could not copy %1"_s.arg(from)};
        VersionReadOptions options;
        options.directory = built->folder.path();
        LoadResult<VerseList> verses = read_version_file(name, options);
        if (!verses)
            throw Skip{verses.error_message()};
        built->texts.emplace(name, std::move(verses).value());
        built->versions.append(name);
    }
    built->index = std::make_unique<SearchIndex>(built->folder.filePath(u"index.db"_s));
    if (!built->index->open())
        throw Skip{built->index->error()};
    const IndexUpdate update = built->index->update(built->folder.path(), built->versions);
    if (!update.error.isEmpty() || update.indexed.size() != built->versions.size())
        throw Skip{u"the index was not built: %1"_s.arg(update.error)};
    slot = std::move(built);
    return *slot;
}

// "hebrew number, zeros" -> "hebrew_number_zeros": keys are listed with commas.
QString row_key(const char *tag)
{
    QString key;
    for (const QChar c : QString::fromLatin1(tag)) {
        if (c.isLetterOrNumber())
            key += c;
        else if (!key.endsWith(u'_'))
            key += u'_';
    }
    return key;
}

void add_query_rows(Registry &registry, Session &session, bool twenty)
{
    const QString over = twenty ? u"20 versions"_s : u"KJV, WEB, Spanish"_s;
    for (const test::EqualityQuery &row : test::EQUALITY_QUERIES) {
        const QString query_text = row.query.toString();
        const QString scope_text = row.scope.toString();
        auto count = std::make_shared<qsizetype>(0);
        const QString key = u"search.%1.%2"_s.arg(twenty ? u"twenty"_s : u"three"_s,
                                                  row_key(row.tag));
        registry.add({
            key,
            u"index search %1%2 over %3, first screen of texts with hits"_s.arg(
                query_text, scope_text.isEmpty() ? QString() : u" in "_s + scope_text, over),
            timed([&session, twenty, query_text, scope_text, count] {
                const Corpus &c = corpus(session, twenty);
                // What the window does: the rows found, counted by book, and the first screen's
                // places and texts.
                const SearchQuery query = parse_search_query(query_text);
                const SearchMatches matches =
                    c.index->find(query, parse_search_scope(scope_text));
                keep(qsizetype(hits_per_book(matches.ids)[0]));
                const std::size_t shown = std::min(first_screen, matches.ids.size());
                const std::vector<SearchHit> hits = c.index->hits({matches.ids.data(), shown});
                keep(qsizetype(c.index->texts(query, hits).size()));
                *count = matches.count();
            }),
            timed([&session, twenty, query_text, scope_text] {
                const Corpus &c = corpus(session, twenty);
                keep(scan_search(parse_search_query(query_text), parse_search_scope(scope_text),
                                 c.scanned())
                         .count());
            }),
            Goal::absolute(twenty ? 50 : 20),
            u"ms"_s,
            twenty ? 3 : 0,
            true,
            [count] { return u"%1 verses"_s.arg(*count); },
        });
    }
}

// The search window over a corpus, its index current, shown: made at the first row that asks.
SearchAllWindow &window_over(Session &session, bool twenty)
{
    // Never destroyed: the windows would outlive the application object at exit.
    static std::map<bool, SearchAllWindow *> made;
    SearchAllWindow *&slot = made[twenty];
    if (slot)
        return *slot;
    Corpus &c = corpus(session, twenty);
    SearchAllWindow::Files files{c.folder.path(), c.folder.filePath(u"index.db"_s),
                                 c.folder.filePath(u"search_settings.json"_s)};
    slot = new SearchAllWindow(ToolContext{}, files);
    slot->setAttribute(Qt::WA_DeleteOnClose, false);
    slot->resize(1000, 720);
    slot->show();
    if (!run_until([slot] { return !slot->indexing(); }, 60000))
        throw Skip{u"the window's index was not brought up to date"_s};
    return *slot;
}

// Types `query` into the window's field and searches, as Return does; the time until the list's
// first screen is painted.
double window_search_ms(SearchAllWindow &window, const QString &query)
{
    auto *field = window.findChild<QLineEdit *>(u"query_field"_s);
    auto *list = window.findChild<QAbstractItemView *>(u"results_view"_s);
    if (!field || !list)
        throw Skip{u"the search window has no query field or list"_s};
    field->setText(query);
    const qint64 start = monotonic_ns();
    window.search();
    return ms_until_painted(list->viewport(), start);
}

void add_window_rows(Registry &registry, Session &session, bool twenty)
{
    const QString over = twenty ? u"20 versions"_s : u"KJV, WEB, Spanish"_s;
    for (const test::EqualityQuery &row : test::EQUALITY_QUERIES) {
        // The window's scope for a passage is its passage field; the others are its list.
        if (!row.scope.isEmpty())
            continue;
        const QString query_text = row.query.toString();
        registry.add({
            u"search.window.%1.%2"_s.arg(twenty ? u"twenty"_s : u"three"_s, row_key(row.tag)),
            u"Search All Versions: %1 over %2, typed to the first screen painted"_s.arg(query_text,
                                                                                        over),
            [&session, twenty, query_text] {
                return window_search_ms(window_over(session, twenty), query_text);
            },
            {},
            Goal::absolute(twenty ? 50 : 20),
        });
    }
}

} // namespace

void add_search_rows(Registry &registry, Session &session)
{
    add_query_rows(registry, session, false);
    add_query_rows(registry, session, true);
    add_window_rows(registry, session, false);
    add_window_rows(registry, session, true);

    registry.add({
        u"search.window.reindex_longest_event"_s,
        u"Search All Versions opened after a version file changed: longest event while the "
        "worker reads it again"_s,
        [&session] {
            Corpus &c = corpus(session, false);
            // A newer file: its part of the index is read again.
            QFile file(c.folder.filePath(version_file_name(c.versions.front())));
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime))
                throw Skip{u"could not touch %1"_s.arg(file.fileName())};
            file.close();
            SearchAllWindow::Files files{c.folder.path(), c.folder.filePath(u"index.db"_s),
                                         c.folder.filePath(u"search_settings.json"_s)};
            SearchAllWindow window(ToolContext{}, files);
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            window.show();
            if (!window.indexing())
                throw Skip{u"the changed version was not read again"_s};
            // Searches answered meanwhile are part of what the user does while it works.
            window.findChild<QLineEdit *>(u"query_field"_s)->setText(u"love"_s);
            window.search();
            bench_app()->reset_longest_event();
            if (!run_until([&window] { return !window.indexing(); }, 60000))
                throw Skip{u"the index was not brought up to date within a minute"_s};
            return double(bench_app()->longest_event_ns()) / 1e6;
        },
        {},
        Goal::absolute(50),
        u"ms"_s,
        3,
        false,
    });

    registry.add({
        u"search.compare.john3.twenty"_s,
        u"Compare Versions: John 3 in twenty versions, shown and painted"_s,
        [&session] {
            Corpus &c = corpus(session, true);
            const qint64 start = monotonic_ns();
            CompareWindow window(ToolContext{}, {u"John"_s, 3, 0, c.versions},
                                 c.folder.filePath(u"index.db"_s));
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            window.resize(760, 640);
            window.show();
            const double ms = ms_until_painted(window.view()->viewport(), start);
            if (window.rows().size() < std::size_t(20 * 36))
                throw Skip{u"John 3 is not in every version"_s};
            return ms;
        },
        {},
        Goal::absolute(100),
    });

    auto size_mb = std::make_shared<double>(0);
    registry.add({
        u"search.build.three"_s,
        u"index built from scratch over KJV, WEB and Spanish"_s,
        timed(
            [&session, size_mb] {
                const Corpus &c = corpus(session, false);
                const QString path = c.folder.filePath(u"fresh.db"_s);
                SearchIndex fresh(path);
                if (!fresh.open())
                    throw Skip{fresh.error()};
                if (fresh.update(c.folder.path(), c.versions).indexed.size() != c.versions.size())
                    throw Skip{u"the index was not built"_s};
                *size_mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
            },
            [&session] {
                const Corpus &c = corpus(session, false);
                for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
                    QFile::remove(c.folder.filePath(u"fresh.db"_s + suffix));
            }),
        timed([&session] {
            // The floor: reading the three versions, which any index must do.
            const Corpus &c = corpus(session, false);
            VersionReadOptions options;
            options.directory = c.folder.path();
            for (const QString &version : c.versions)
                keep(qsizetype(read_version_file(version, options)->size()));
        }),
        Goal::absolute(5000),
        u"ms"_s,
        3,
        false,
        [size_mb] { return u"index file %1 MB"_s.arg(*size_mb, 0, 'f', 1); },
    });
}

} // namespace orvane::bench
