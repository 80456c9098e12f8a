/*
 * Checks the SQLite search index against a plain scan of the same verses, and its behaviour when
 * files change, break or the work is stopped. initTestCase() builds one index over seven
 * hand-picked verses and, if the imported texts are found, a second over those; the search tests
 * read them, while the tests that change files work in folders of their own. Queries take the same
 * path in all of them: parsed, searched, then turned into reference strings or marked text for
 * comparison. The index must give the scan's verses in the scan's order.
 */
#include "search/search_index.h"
#include "search/search_scan.h"
#include "scripture/version_reader.h"
#include "equality_queries.h"
#include "version_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <map>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// WriteOnly empties a file that is already there, so this also replaces a version. False means the
// file did not open or took fewer bytes than given.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hits become text such as "KJV John 3:16", so results of the index and of the scan compare by
// version and place, and a failure can be read.
QStringList references(const std::vector<SearchHit> &hits)
{
    QStringList list;
    for (const SearchHit &hit : hits)
        list.append(u"%1 %2 %3:%4"_s.arg(hit.version, hit.book).arg(hit.chapter).arg(hit.verse));
    return list;
}

// The first difference of two result lists, or an empty string.
QString first_difference(const QStringList &index, const QStringList &scan)
{
    // Runs to the end of the longer list, so a missing or surplus tail is reported too: with 3
    // index hits and 4 scan hits the answer is "at 3: index (nothing), scan ...".
    for (qsizetype i = 0; i < std::max(index.size(), scan.size()); ++i) {
        const QString a = i < index.size() ? index[i] : u"(nothing)"_s;
        const QString b = i < scan.size() ? scan[i] : u"(nothing)"_s;
        if (a != b)
            return u"at %1: index %2, scan %3"_s.arg(i).arg(a, b);
    }
    return {};
}

// The tests take verses from here by position: 1 is the Hebrew, 2 the psalm, 3 the Greek.
// "shepherd" stands in one verse alone, so its count tells how many versions are searchable.
const VerseList small_version = {
    {u"Genesis"_s, 1, 1, u"In the beginning{H7225} God{H430} created{H1254} the heaven."_s},
    {u"Genesis"_s, 1, 2, u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA "
                         "\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD"_s},
    {u"Psalms"_s, 23, 1, u"The LORD is my shepherd; I shall not want."_s},
    {u"Matthew"_s, 1, 1, u"\u0392\u03AF\u03B2\u03BB\u03BF\u03C2 \u03B3\u03B5\u03BD\u03AD\u03C3\u03B5\u03C9\u03C2 "
                          "\u1F38\u03B7\u03C3\u03BF\u1FE6 \u03A7\u03C1\u03B9\u03C3\u03C4\u03BF\u1FE6"_s},
    {u"John"_s, 3, 16, u"For God so loved{G25} the world, that he gave his only Son."_s},
    {u"John"_s, 11, 35, u"Jesús lloró. JESUS wept; jesus."_s},
    {u"1 John"_s, 4, 8, u"He that loveth{G25} not knoweth not God; for God is love{G26}."_s},
};

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void finds_and_marks_hits_data();
    void finds_and_marks_hits();
    void index_equals_scan_data();
    void index_equals_scan();
    void newer_file_is_read_again_and_others_kept();
    void unreadable_version_is_left_out_and_named_data();
    void unreadable_version_is_left_out_and_named();
    void cancel_keeps_finished_versions_searchable();
    void unusable_index_is_set_aside_and_rebuilt_data();
    void unusable_index_is_set_aside_and_rebuilt();

private:
    // Declared before the imported index, so it is destroyed after it: the database is closed
    // before its folder is deleted.
    QTemporaryDir folder;
    // Path of the index over small_version. Tests open it for themselves or copy it; none changes
    // it.
    QString small_index;
    // The real imported texts, and an index over them.
    QString imported;
    // The scan is given pointers to these lists, so they must not change once initTestCase() has
    // filled them.
    std::map<QString, VerseList> imported_versions;
    // Null when the imported texts are not there; index_equals_scan() then skips its rows.
    std::unique_ptr<SearchIndex> imported_index;
};

void TestSearchIndex::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(u"KJV.json"_s), test::version_json(small_version)));
    small_index = folder.filePath(u"small.db"_s);
    // A local, closed at the end of this function; what later tests find is what reached the file.
    SearchIndex index(small_index);
    QVERIFY2(index.open(), qPrintable(index.error()));
    const IndexUpdate update = index.update(folder.path(), {u"KJV"_s});
    QCOMPARE(update.indexed, QStringList{u"KJV"_s});

    imported = qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
    // Leaves the imported index null, which is no failure: the tests on the small verses still
    // run.
    if (imported.isEmpty() || !QFileInfo::exists(QDir(imported).filePath(u"KJV.json"_s)))
        return;
    VersionReadOptions options;
    options.directory = imported;
    const QStringList versions = installed_versions(imported);
    for (const QString &version : versions) {
        LoadResult<VerseList> verses = read_version_file(version, options);
        QVERIFY2(verses, qPrintable(verses.error_message()));
        imported_versions.emplace(version, std::move(verses).value());
    }
    // The texts are read from their own folder, but the index goes into the temporary one and
    // disappears with it.
    imported_index = std::make_unique<SearchIndex>(folder.filePath(u"imported.db"_s));
    QVERIFY(imported_index->open());
    const IndexUpdate update_all = imported_index->update(imported, versions);
    // The same list in the same order: no version was unreadable, and none was taken for already
    // indexed.
    QCOMPARE(update_all.indexed, versions);
    qInfo() << "indexed" << versions << "in" << imported;
}

void TestSearchIndex::finds_and_marks_hits_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QStringList>("found"); // each verse with its hits in brackets

    QTest::newRow("accents and case folded")
        << u"jesús"_s << QString() << QStringList{u"[Jesús] lloró. [JESUS] wept; [jesus]."_s};
    // Greek accents and breathings, and Hebrew vowel points, folded away as Latin accents are.
    const QString hebrew = small_version[1].text;
    const QString greek = small_version[3].text;
    // The nth word of a verse, counted from 0, so the expected strings reuse the exact code points
    // of the verse and need no second spelling of them.
    const auto word = [](const QString &text, int n) { return text.section(u' ', n, n); };
    QTest::newRow("pointed Hebrew, typed without points")
        << u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA"_s << QString()
        << QStringList{u"[%1] %2 %3"_s.arg(word(hebrew, 0), word(hebrew, 1), word(hebrew, 2))};
    QTest::newRow("pointed Hebrew, typed with points")
        << word(hebrew, 1) << QString()
        << QStringList{u"%1 [%2] %3"_s.arg(word(hebrew, 0), word(hebrew, 1), word(hebrew, 2))};
    // The query names the words in the reverse of their order in the verse, and both are still
    // found: words outside a phrase need only share a verse.
    QTest::newRow("polytonic Greek, final sigma, capitals")
        << u"\u03B9\u03B7\u03C3\u03BF\u03C5 \u0392\u0399\u0392\u039B\u039F\u03A3"_s << u"NT"_s
        << QStringList{u"[%1] %2 [%3] %4"_s.arg(word(greek, 0), word(greek, 1), word(greek, 2),
                                                 word(greek, 3))};
    QTest::newRow("word, in Bible order")
        << u"God"_s << QString()
        << QStringList{u"In the beginning [God] created the heaven."_s,
                       u"For [God] so loved the world, that he gave his only Son."_s,
                       u"He that loveth not knoweth not [God]; for [God] is love."_s};
    QTest::newRow("number marks its word")
        << u"g25"_s << u"NT"_s
        << QStringList{u"For God so [loved] the world, that he gave his only Son."_s,
                       u"He that [loveth] not knoweth not God; for God is love."_s};
    // A phrase is marked as one span, while the number marks the word it is attached to, so two
    // brackets come out side by side.
    QTest::newRow("number and phrase together")
        << u"\"God is\" G26"_s << QString()
        << QStringList{u"He that loveth not knoweth not God; for [God is] [love]."_s};
    QTest::newRow("prefix") << u"shep*"_s << u"Psalms"_s
                            << QStringList{u"The LORD is my [shepherd]; I shall not want."_s};
    // The range stops one verse short of John 3:16. An empty result is a proper answer here; the
    // error string has to stay empty.
    QTest::newRow("scope leaves out") << u"God"_s << u"John 3:1-15"_s << QStringList{};
    // The scope drops Genesis 1:1 and NOT drops 1 John 4:8, which leaves John 3:16.
    QTest::newRow("not") << u"God NOT loveth"_s << u"New Testament"_s
                         << QStringList{u"For [God] so loved the world, that he gave his only Son."_s};
}

void TestSearchIndex::finds_and_marks_hits()
{
    QFETCH(QString, query);
    QFETCH(QString, scope);
    QFETCH(QStringList, found);

    SearchIndex index(small_index);
    QVERIFY(index.open());
    const SearchQuery parsed = parse_search_query(query);
    const SearchResults results = index.search(parsed, parse_search_scope(scope));
    QVERIFY2(results.error.isEmpty(), qPrintable(results.error));
    QStringList marked;
    for (const HitText &hit : index.texts(parsed, results.hits)) {
        QString text = hit.text;
        // Goes from the last span to the first, and puts in the closing bracket before the opening
        // one, so that no insertion shifts an offset still to be used. For "God" in 1 John 4:8,
        // with spans at 31 and 40, brackets go in at 43, 40, 34 and 31.
        for (auto span = hit.spans.crbegin(); span != hit.spans.crend(); ++span)
            text.insert(span->start + span->length, u']').insert(span->start, u'[');
        marked.append(text);
    }
    QCOMPARE(marked, found);
    // Verses are counted, not marks: 1 John 4:8 has two marks for "God" and adds one.
    QCOMPARE(results.count(), found.size());
    // The scan folds and cuts words as the index does.
    const SearchResults scan =
        scan_search(parsed, parse_search_scope(scope), {{u"KJV"_s, &small_version}});
    QCOMPARE(references(results.hits), references(scan.hits));

    // By rank: the same verses, the best first.
    SearchResults ranked = index.search(parsed, parse_search_scope(scope), {}, ResultOrder::Rank);
    // The ranked order is not foretold. Sorting both sides by id takes the order out of the
    // comparison and leaves the question whether the same verses were found.
    const auto by_id = [](const SearchHit &a, const SearchHit &b) { return a.id < b.id; };
    std::vector<SearchHit> in_order = results.hits;
    std::sort(in_order.begin(), in_order.end(), by_id);
    std::sort(ranked.hits.begin(), ranked.hits.end(), by_id);
    QVERIFY(ranked.hits == in_order);
}

void TestSearchIndex::index_equals_scan_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("scope");
    for (const test::EqualityQuery &row : test::EQUALITY_QUERIES)
        QTest::newRow(row.tag) << row.query.toString() << row.scope.toString();
}

void TestSearchIndex::index_equals_scan()
{
    // QSKIP leaves the current data row only, so without the texts each query is reported as
    // skipped.
    if (!imported_index)
        QSKIP("The imported texts are not there (the import_test_data test makes them).");
    QFETCH(QString, query);
    QFETCH(QString, scope);

    const SearchQuery parsed = parse_search_query(query);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const SearchScope where = parse_search_scope(scope);
    QVERIFY2(where.ok(), qPrintable(where.error));
    // The two results are compared position by position, so the scan gets the versions in the
    // order the index lists them.
    std::vector<ScannedVersion> scanned;
    for (const QString &version : imported_index->indexed_versions())
        scanned.emplace_back(version, &imported_versions.at(version));
    const SearchResults index = imported_index->search(parsed, where);
    const SearchResults scan = scan_search(parsed, where, scanned);
    QVERIFY2(index.error.isEmpty(), qPrintable(index.error));
    const QStringList from_index = references(index.hits);
    const QStringList from_scan = references(scan.hits);
    QVERIFY2(from_index == from_scan, qPrintable(first_difference(from_index, from_scan)));
    QVERIFY2(!from_scan.isEmpty(), "a row of the table that finds nothing proves little");

    // The window's path: the rows alone, charted by book, a book's stretch listed, a page read.
    const SearchMatches rows = imported_index->find(parsed, where);
    // One counter a book, starting at zero; the canonical order of a book is used directly as its
    // place.
    std::array<int, 66> per_book{};
    for (const SearchHit &hit : scan.hits)
        ++per_book[std::size_t(canonical_book_order(hit.book))];
    QCOMPARE(hits_per_book(rows.ids), per_book);
    // There is a last hit because the check above has already turned away an empty result.
    const SearchHit &last = scan.hits.back();
    const QStringList in_last_book =
        references(imported_index->hits(book_rows(rows.ids, canonical_book_order(last.book))));
    // Hits come in Bible order, so the last book's are the tail of the list: of 100 hits with 7 in
    // that book, those from position 93 on.
    QCOMPARE(in_last_book, from_scan.mid(from_scan.size() - per_book[canonical_book_order(last.book)]));
    // A page from the middle: each row's text is its verse's, with a hit marked in it (NOT
    // marks only what it keeps).
    const std::size_t middle = rows.ids.size() / 2;
    // Never reaches past the end and holds at least one row: 100 hits give 40 rows from 50, 30
    // hits give 15 from 15, and a single hit gives 1 from 0.
    const std::size_t page = std::min<std::size_t>(40, rows.ids.size() - middle);
    const std::vector<HitText> texts =
        imported_index->texts(parsed, imported_index->hits({rows.ids.data() + middle, page}));
    QCOMPARE(texts.size(), page);
    for (std::size_t i = 0; i < page; ++i) {
        const SearchHit &scanned_hit = scan.hits[middle + i];
        // A scanned hit's id is the position of its verse in the version's list, which leads back
        // to the source text.
        const Verse &verse = imported_versions.at(scanned_hit.version)[std::size_t(scanned_hit.id)];
        // The index has to return the verse as it is searched, not the raw text with its number
        // tags.
        QCOMPARE(texts[i].text, searchable_verse(verse.text).plain);
        QVERIFY2(!texts[i].spans.isEmpty(), qPrintable(texts[i].text));
    }
    // By rank: the same verses.
    SearchMatches ranked = imported_index->find(parsed, where, {}, ResultOrder::Rank);
    std::sort(ranked.ids.begin(), ranked.ids.end());
    // Only the ranked ids were sorted, so this also holds find() to giving ascending ids in its
    // usual order.
    QVERIFY(ranked.ids == rows.ids);
    qInfo().noquote() << QTest::currentDataTag() << ":" << index.count() << "verses";
}

void TestSearchIndex::newer_file_is_read_again_and_others_kept()
{
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath(u"KJV.json"_s), test::version_json(small_version)));
    QVERIFY(write_file(dir.filePath(u"WEB.json"_s), test::version_json(small_version)));
    SearchIndex index(dir.filePath(u"index.db"_s));
    QVERIFY(index.open());
    QCOMPARE(index.update(dir.path(), installed_versions(dir.path())).indexed,
             (QStringList{u"KJV"_s, u"WEB"_s}));

    VerseList changed = small_version;
    changed[2].text = u"The LORD is my keeper."_s; // Psalm 23:1
    QVERIFY(write_file(dir.filePath(u"WEB.json"_s), test::version_json(changed)));
    QFile web(dir.filePath(u"WEB.json"_s));
    // ReadWrite keeps the text just written; WriteOnly would empty the file.
    QVERIFY(web.open(QIODevice::ReadWrite));
    // Both writes can fall within one tick of the file system's clock. A time a minute ahead makes
    // the file plainly newer than the one indexed.
    QVERIFY(web.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    web.close();
    const IndexUpdate update = index.update(dir.path(), installed_versions(dir.path()));
    QCOMPARE(update.indexed, QStringList{u"WEB"_s});
    QCOMPARE(update.up_to_date, QStringList{u"KJV"_s});
    const auto versions_of = [&index](const QString &query) {
        QStringList versions;
        for (const SearchHit &hit : index.search(parse_search_query(query)).hits)
            versions.append(hit.version);
        return versions;
    };
    QCOMPARE(versions_of(u"keeper"_s), QStringList{u"WEB"_s});
    // The KJV alone: the WEB's old verse must be gone from the index, not just joined by the new
    // one.
    QCOMPARE(versions_of(u"shepherd"_s), QStringList{u"KJV"_s});

    // A version whose file is gone loses its part; the index keeps no text of its own.
    QVERIFY(QFile::remove(dir.filePath(u"WEB.json"_s)));
    // No file has to be read for this: a version missing from the list passed in is enough to have
    // its part dropped.
    QCOMPARE(index.update(dir.path(), installed_versions(dir.path())).removed,
             QStringList{u"WEB"_s});
    QVERIFY(versions_of(u"keeper"_s).isEmpty());
    QCOMPARE(index.indexed_versions(), QStringList{u"KJV"_s});
}

void TestSearchIndex::unreadable_version_is_left_out_and_named_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not json") << QByteArray("{\"verses\": [ not json");
    QTest::newRow("empty") << QByteArray();
    // A copy broken off in the middle of a verse.
    QTest::newRow("cut short") << test::version_json(small_version).left(120);
}

void TestSearchIndex::unreadable_version_is_left_out_and_named()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath(u"KJV.json"_s), test::version_json(small_version)));
    QVERIFY(write_file(dir.filePath(u"WEB.json"_s), bytes));
    SearchIndex index(dir.filePath(u"index.db"_s));
    QVERIFY(index.open());
    const IndexUpdate update = index.update(dir.path(), installed_versions(dir.path()));
    QCOMPARE(update.indexed, QStringList{u"KJV"_s});
    QCOMPARE(update.unreadable.size(), 1);
    // The version's name comes first and the reason after it, so a message shown to the user says
    // which file is meant.
    QVERIFY(update.unreadable[0].startsWith(u"WEB: "_s));
    // One broken file must not cost the others their place in the index.
    QCOMPARE(index.search(parse_search_query(u"shepherd"_s)).count(), 1);
}

void TestSearchIndex::cancel_keeps_finished_versions_searchable()
{
    QTemporaryDir dir;
    for (const char *name : {"KJV.json", "WEB.json", "BBE.json"})
        QVERIFY(write_file(dir.filePath(QString::fromLatin1(name)), test::version_json(small_version)));
    const QString path = dir.filePath(u"index.db"_s);
    // Two connections to one database file, as when one part of the program indexes while a window
    // searches.
    SearchIndex worker(path);
    QVERIFY(worker.open());
    // A window's own connection, open all along, searches what the worker has finished.
    SearchIndex window(path);
    QVERIFY(window.open());
    QCOMPARE(window.search(parse_search_query(u"shepherd"_s)).count(), 0);
    std::atomic_bool cancel = false;
    // No search can count -1, so if it is still here at the end, the callback never saw a first
    // version finished.
    qsizetype seen_while_writing = -1;
    const IndexUpdate update = worker.update(
        dir.path(), installed_versions(dir.path()), [&](const IndexProgress &progress) {
            if (progress.done == 1) {
                // Searched from inside the running update: the first version must already be
                // committed for the other connection to see it, without being opened again.
                seen_while_writing = window.search(parse_search_query(u"shepherd"_s)).count();
                // Set after one version of three, so the update has to stop with two still to do.
                cancel = true;
            }
        }, &cancel);
    QVERIFY(update.cancelled);
    QCOMPARE(seen_while_writing, 1);
    QCOMPARE(worker.indexed_versions(), QStringList{u"KJV"_s});
    const IndexUpdate resumed = worker.update(dir.path(), installed_versions(dir.path()));
    QCOMPARE(resumed.up_to_date, QStringList{u"KJV"_s});
    // The second run goes on from where the first stopped, and does not index the KJV again.
    QCOMPARE(resumed.indexed, (QStringList{u"WEB"_s, u"BBE"_s}));
}

void TestSearchIndex::unusable_index_is_set_aside_and_rebuilt_data()
{
    QTest::addColumn<QString>("kind");
    // The strings in this column choose the branch that prepares the index path; "folder" is the
    // one left to the final else.
    QTest::newRow("garbage") << u"garbage"_s;
    QTest::newRow("damaged database") << u"damaged"_s;
    QTest::newRow("another database") << u"foreign"_s;
    QTest::newRow("pipe") << u"fifo"_s;
    QTest::newRow("link to an endless device") << u"zero"_s;
    QTest::newRow("dangling link") << u"dangling"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void TestSearchIndex::unusable_index_is_set_aside_and_rebuilt()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath(u"KJV.json"_s), test::version_json(small_version)));
    const QString path = dir.filePath(u"index.db"_s);
    if (kind == u"garbage") {
        QVERIFY(write_file(path, QByteArray(100000, '\x5a')));
    } else if (kind == u"damaged") {
        // A sound index whose pages past the header were overwritten.
        QVERIFY(QFile::copy(small_index, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // An SQLite file begins with a header of 100 bytes. Leaving it whole means the file still
        // looks like a database, and the damage shows only when its pages are read.
        QVERIFY(file.seek(100));
        file.write(QByteArray(file.size() - 100, '\xff'));
    } else if (kind == u"foreign") {
        // Some other program's database: never changed, only moved away.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        // SQLite creates the file on the first write, not on opening, so a table is needed to have
        // a real database on disk.
        QCOMPARE(sqlite3_exec(other, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(other);
    } else if (kind == u"fifo") {
        // Opening a pipe for reading normally waits until someone writes to it, so an index that
        // opened the path without looking at its kind first would hang here.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"zero") {
        // Reading this never comes to an end, so the file's kind has to settle the matter, not its
        // contents.
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (kind == u"dangling") {
        // The target is not created, so the link itself exists while a test for the file behind it
        // says no.
        QVERIFY(QFile::link(dir.filePath(u"nothing"_s), path));
    } else {
        QVERIFY(QDir(dir.path()).mkdir(u"index.db"_s));
    }

    SearchIndex index(path);
    // Opening has to succeed in all seven cases: what stood at the path is cleared away and an
    // empty index takes its place.
    QVERIFY2(index.open(), qPrintable(index.error()));
    // A dangling link cannot be moved (there is nothing to move); it is removed.
    if (kind != u"dangling")
        QVERIFY(!index.set_aside_path().isEmpty());
    index.update(dir.path(), {u"KJV"_s});
    // A usable index and not just an openable one: the verse is found after a rebuild from
    // KJV.json.
    QCOMPARE(index.search(parse_search_query(u"shepherd"_s)).count(), 1);
    // isFile() follows links, so the second check is needed to show that the path itself is now a
    // plain file.
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
}

// No widgets are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestSearchIndex)
#include "test_search_index.moc"
