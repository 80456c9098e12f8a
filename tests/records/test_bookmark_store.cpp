/*
 * Checks the bookmark store by the file it leaves on disk as well as by the values it returns.
 * Each test sets up a temporary application folder before it calls the store, which looks for
 * bookmarks.json there. The reading tests put each input through both the fast reference reader
 * and the whole-file reader, which must agree. The changing tests keep two kinds of trouble apart:
 * content that cannot be parsed is set aside and the change goes ahead, while a file that cannot
 * be read or written gives an error and a count of 0.
 */
#include "common/app_paths.h"
#include "records/bookmark_store.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed time without milliseconds, so the written created text is known in advance.
const QDateTime morning(QDate(2024, 3, 5), QTime(14, 7, 9));

// Builds from read_bookmarks the set that get_bookmark_refs should also give, so the two can be
// compared: records without a reference are left out and repeats fall together.
QSet<QString> references_read_whole()
{
    QSet<QString> refs;
    for (const Bookmark &b : read_bookmarks())
        if (!b.reference.isEmpty())
            refs.insert(b.reference);
    return refs;
}

// One record whose "deep" member nests `levels` arrays.
QByteArray with_nested_member(int levels)
{
    // For 2 levels this gives [{"reference": "Luke 2:1", "deep": [[]]}]. The outer array and the
    // record add two more, so the whole text is levels + 2 deep.
    return R"([{"reference": "Luke 2:1", "deep": )" + QByteArray(levels, '[') +
           QByteArray(levels, ']') + "}]";
}

} // namespace

// Qt Test runs the private slots in this order. A slot ending in _data feeds its rows to the test
// of the same name, which runs once for each row.
class TestBookmarkStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_bytes();
    void adding_skips_present_references();
    void removing_counts_every_match();
    void reading_tolerates_damage_data();
    void reading_tolerates_damage();
    void rewrite_keeps_records_as_stored();
    void edit_keeps_created_and_unknown_members();
    void rewrite_never_grows_a_kept_record();
    void unparsable_file_is_kept_aside_data();
    void unparsable_file_is_kept_aside();
    void unreadable_file_is_not_written();
    void write_failure_is_reported();
    void file_name_case_is_kept();
};

void TestBookmarkStore::written_bytes()
{
    test::TempAppDir dir;
    QCOMPARE(add_bookmarks({u"John 3:16"_s}, morning).count, 1);
    // The 250 ms are written as a six-digit fraction, .250000, while a whole second, as in the
    // first record, gets no fraction.
    const StoreResult second = add_bookmarks({u"G\u00e9nesis 1:1"_s}, morning.addMSecs(250));
    QVERIFY(second.ok());
    QCOMPARE(second.file_name, u"bookmarks.json"_s);
    QCOMPARE(dir.read(u"bookmarks.json"_s), QByteArray("[\n"
                                                       "  {\n"
                                                       "    \"reference\": \"John 3:16\",\n"
                                                       "    \"tags\": \"\",\n"
                                                       "    \"note\": \"\",\n"
                                                       "    \"created\": \"2024-03-05T14:07:09\"\n"
                                                       "  },\n"
                                                       "  {\n"
                                                       "    \"reference\": \"G\\u00e9nesis 1:1\",\n"
                                                       "    \"tags\": \"\",\n"
                                                       "    \"note\": \"\",\n"
                                                       "    \"created\": "
                                                       "\"2024-03-05T14:07:09.250000\"\n"
                                                       "  }\n"
                                                       "]"));
    QCOMPARE(get_bookmark_refs(), (QSet<QString>{u"John 3:16"_s, u"G\u00e9nesis 1:1"_s}));
}

void TestBookmarkStore::adding_skips_present_references()
{
    test::TempAppDir dir;
    const QStringList refs{u"John 3:16"_s, u"John 3:17"_s, u"John 3:16"_s, QString()};
    // Of the four entries two are added: the second John 3:16 repeats one from the same call, and
    // the empty text is no reference.
    QCOMPARE(add_bookmarks(refs, morning).count, 2);
    const QByteArray first = dir.read(u"bookmarks.json"_s);

    // The time is a day later, so a record stamped anew would show up in the byte comparison.
    const StoreResult again = add_bookmarks(refs, morning.addDays(1));
    QVERIFY(again.ok());
    QCOMPARE(again.count, 0);
    QCOMPARE(dir.read(u"bookmarks.json"_s), first);

    // The comparison is exact: another letter case is another reference.
    QCOMPARE(add_bookmarks({u"john 3:16"_s}, morning).count, 1);
    QCOMPARE(read_bookmarks().size(), std::size_t(3));
}

void TestBookmarkStore::removing_counts_every_match()
{
    test::TempAppDir dir;
    // Two bookmarks with the same reference, as the manager allows, and one to keep.
    dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16", "tags": "a"},
                                       {"reference": "Psalms 23:1", "extra": [1, 2]},
                                       {"reference": "John 3:16", "tags": "b"},
                                       {"tags": "no reference"}])");
    // John 3:16 matches two records and Mark 1:1 none, which makes the count 2. The empty text
    // must not match the record that has no reference, so that one is still in the expected bytes.
    const StoreResult removed = remove_bookmarks({u"John 3:16"_s, u"Mark 1:1"_s, QString()});
    QVERIFY(removed.ok());
    QCOMPARE(removed.count, 2);
    QCOMPARE(dir.read(u"bookmarks.json"_s), QByteArray("[\n"
                                                       "  {\n"
                                                       "    \"reference\": \"Psalms 23:1\",\n"
                                                       "    \"extra\": [\n"
                                                       "      1,\n"
                                                       "      2\n"
                                                       "    ]\n"
                                                       "  },\n"
                                                       "  {\n"
                                                       "    \"tags\": \"no reference\"\n"
                                                       "  }\n"
                                                       "]"));
    QCOMPARE(remove_bookmarks({u"John 3:16"_s}).count, 0);
}

void TestBookmarkStore::reading_tolerates_damage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("not JSON") << QByteArray("[{\"reference\": \"John 3:16\"") << QStringList();
    QTest::newRow("an object, not an array")
        << QByteArray(R"({"reference": "John 3:16"})") << QStringList();
    QTest::newRow("a bare text") << QByteArray(R"("John 3:16")") << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[{\"reference\": \"John 3:16\"}]")
                                     << QStringList{u"John 3:16"_s};
    // Only objects directly inside the outer array are records, so the Mark 1:1 wrapped in a
    // second array is not found.
    QTest::newRow("entries of the wrong type are skipped")
        << QByteArray(R"(["John 3:16", 7, null, [{"reference": "Mark 1:1"}],
                         {"reference": "Luke 2:1"}])")
        << QStringList{u"Luke 2:1"_s};
    QTest::newRow("references that are not texts or empty")
        << QByteArray(R"([{"reference": 316}, {"reference": null}, {"reference": ""},
                         {"reference": {"reference": "Mark 1:1"}}, {"tags": "x"},
                         {"note": "", "reference": "Luke 2:1"}])")
        << QStringList{u"Luke 2:1"_s};
    // In the second record the last value is 5, which is not a text, so the record has no
    // reference; the reader must not fall back to Acts 1:1.
    QTest::newRow("a repeated member: the last one counts")
        << QByteArray(R"([{"reference": "Mark 1:1", "reference": "Luke 2:1"},
                         {"reference": "Acts 1:1", "reference": 5}])")
        << QStringList{u"Luke 2:1"_s};
    // The value does not fit a 64-bit integer, yet this must not make the file count as damaged.
    QTest::newRow("a number beyond 64 bits in another member")
        << QByteArray(R"([{"reference": "Luke 2:1", "count": 99999999999999999999}])")
        << QStringList{u"Luke 2:1"_s};
    // The array, the record and 62 more levels make the deepest file a reader accepts.
    QTest::newRow("nested to the depth limit")
        << with_nested_member(62) << QStringList{u"Luke 2:1"_s};
    QTest::newRow("one level deeper: damaged") << with_nested_member(63) << QStringList();
    QTest::newRow("deep nesting: damaged") << with_nested_member(48000) << QStringList();
    QTest::newRow("two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[{\"reference\": \"John 3:16\"}]") << QStringList();
    QTest::newRow("three byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[{\"reference\": \"John 3:16\"}]")
        << QStringList();
    // Half of a surrogate pair is no valid character, and it spoils the whole file even though it
    // sits in the note and not in the reference.
    QTest::newRow("a lone surrogate escape")
        << QByteArray(R"([{"reference": "Luke 2:1", "note": "\ud800"}])") << QStringList();
    QTest::newRow("escapes decoded")
        << QByteArray(R"([{"reference": "G\u00e9nesis 1:1"}, {"reference": "Gen\u00e8se 1:1"}])")
        << QStringList{u"G\u00e9nesis 1:1"_s, u"Gen\u00e8se 1:1"_s};
}

void TestBookmarkStore::reading_tolerates_damage()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    test::TempAppDir dir;
    dir.write(u"bookmarks.json"_s, content);
    const QSet<QString> want(expected.begin(), expected.end());
    QCOMPARE(get_bookmark_refs(), want);
    QCOMPARE(bookmark_refs_from_json(content), want);
    // The fast reader and the whole-file reader must agree on what the file holds.
    QCOMPARE(references_read_whole(), want);
}

void TestBookmarkStore::rewrite_keeps_records_as_stored()
{
    test::TempAppDir dir;
    const QByteArray old = R"([{"created": "2020-01-01T00:00:00", "reference": "Mark 1:1",
                                "tags": 5, "colour": "red"},
                               "a stray text", null, {"note": "no reference"}])";
    dir.write(u"bookmarks.json"_s, old);
    QCOMPARE(add_bookmarks({u"John 3:16"_s}, morning).count, 1);

    // The expectation is the old content with one record added at the end, so the stray text, the
    // null, the numeric tags and the colour member must all come through the rewrite unchanged.
    // The dereference needs old to be valid JSON.
    Json expected = *parse_json(old);
    expected.push_back(make_bookmark(u"John 3:16"_s, {}, {}, morning).to_json());
    QCOMPARE(dir.read(u"bookmarks.json"_s), dump_user_json(expected));
}

void TestBookmarkStore::edit_keeps_created_and_unknown_members()
{
    test::TempAppDir dir;
    dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16", "tags": "", "note": "",
                                        "created": "2020-01-01T00:00:00", "colour": "red"}])");
    // The callback edits the loaded records in place and the store then writes them back. front()
    // relies on the one record written above.
    const StoreResult edited = modify_bookmarks([](std::vector<Bookmark> &bookmarks) {
        bookmarks.front().tags = u"grace, love"_s;
        bookmarks.front().note = u"caf\u00e9"_s;
        return 1;
    });
    QVERIFY(edited.ok());
    QCOMPARE(dir.read(u"bookmarks.json"_s), QByteArray("[\n"
                                                       "  {\n"
                                                       "    \"reference\": \"John 3:16\",\n"
                                                       "    \"tags\": \"grace, love\",\n"
                                                       "    \"note\": \"caf\\u00e9\",\n"
                                                       "    \"created\": \"2020-01-01T00:00:00\",\n"
                                                       "    \"colour\": \"red\"\n"
                                                       "  }\n"
                                                       "]"));
    QCOMPARE(read_bookmarks().front().note, u"caf\u00e9"_s);
}

void TestBookmarkStore::rewrite_never_grows_a_kept_record()
{
    test::TempAppDir dir;
    // 5,000 levels in 10 KB were once written back as 50 MB: now the file is damaged, kept aside
    // whole, and the new file holds only what was added.
    dir.write(u"bookmarks.json"_s, with_nested_member(5000));
    const StoreResult first = add_bookmarks({u"Mark 1:1"_s}, morning);
    QVERIFY(first.was_set_aside());
    QCOMPARE(QFileInfo(first.set_aside_path).size(), with_nested_member(5000).size());
    QCOMPARE(dir.read(u"bookmarks.json"_s),
             bookmarks_to_json({make_bookmark(u"Mark 1:1"_s, {}, {}, morning)}));

    // At the limit the record is kept; each rewrite adds only the new record's bytes.
    dir.write(u"bookmarks.json"_s, with_nested_member(62));
    QVERIFY(add_bookmarks({u"Mark 1:1"_s}, morning).ok());
    const qint64 once = QFileInfo(dir.file(u"bookmarks.json"_s)).size();
    // Indented by two spaces a level, the 62 nested arrays take roughly 8,000 bytes of leading
    // spaces, so 16 KB leaves room for them but catches a much larger growth.
    QVERIFY2(once < 16 * 1024, QByteArray::number(once));
    QVERIFY(add_bookmarks({u"Mark 1:2"_s}, morning).ok());
    QVERIFY(remove_bookmarks({u"Mark 1:2"_s}).ok());
    // The first add already put the kept record into the store's own layout, so adding and
    // removing another bookmark must return to the same size.
    QCOMPARE(QFileInfo(dir.file(u"bookmarks.json"_s)).size(), once);
}

void TestBookmarkStore::unparsable_file_is_kept_aside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("[{\"reference\": \"John 3:16\", ");
    QTest::newRow("not an array") << QByteArray(R"({"reference": "John 3:16"})");
    // A file of no bytes is not valid JSON, so it too is set aside instead of being taken for an
    // empty list.
    QTest::newRow("empty") << QByteArray();
    // Copying such a record once overflowed the stack of the add.
    QTest::newRow("nested too deep") << with_nested_member(48000);
}

void TestBookmarkStore::unparsable_file_is_kept_aside()
{
    QFETCH(QByteArray, content);
    test::TempAppDir dir;
    dir.write(u"bookmarks.json"_s, content);
    // Reading finds nothing and leaves the damaged file where it is; the add below still finds the
    // full content to set aside.
    QVERIFY(read_bookmarks().empty());

    const StoreResult result = add_bookmarks({u"Mark 1:1"_s}, morning);
    // Setting a file aside is not an error: the result is ok, counts the new bookmark and carries
    // the path of the kept copy.
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.count, 1);
    QVERIFY(result.was_set_aside());
    QCOMPARE(QFileInfo(result.set_aside_path).dir(), QDir(dir.path()));
    QVERIFY(QFileInfo(result.set_aside_path).fileName().startsWith(u"bookmarks.json.corrupt-"_s));
    QFile kept(result.set_aside_path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    QVERIFY(set_aside_notice(result).contains(QFileInfo(result.set_aside_path).fileName()));

    QCOMPARE(get_bookmark_refs(), QSet<QString>{u"Mark 1:1"_s});
    // The new file is sound, so the next change leaves nothing more aside.
    QVERIFY(!add_bookmarks({u"Mark 1:2"_s}, morning).was_set_aside());
}

void TestBookmarkStore::unreadable_file_is_not_written()
{
    test::TempAppDir dir;
    // A folder with the file's name exists but cannot be read as a file, which is a different case
    // from bad content.
    QVERIFY(QDir(dir.path()).mkdir(u"bookmarks.json"_s));
    QVERIFY(get_bookmark_refs().isEmpty());
    QVERIFY(read_bookmarks().empty());

    for (const StoreResult &result :
         {add_bookmarks({u"John 3:16"_s}, morning), remove_bookmarks({u"John 3:16"_s})}) {
        QVERIFY(!result.ok());
        QCOMPARE(result.count, 0);
        // Nothing is moved aside here, since content that could not be read is not known to be
        // damaged.
        QVERIFY(!result.was_set_aside());
    }
    QVERIFY(QFileInfo(dir.file(u"bookmarks.json"_s)).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestBookmarkStore::write_failure_is_reported()
{
    test::TempAppDir dir;
    // Points the store at a folder that does not exist, so there is nothing to read and the write
    // must fail.
    set_base_path(dir.file(u"no such folder"_s));
    const StoreResult result = add_bookmarks({u"John 3:16"_s}, morning);
    QVERIFY(!result.ok());
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.count, 0);
}

void TestBookmarkStore::file_name_case_is_kept()
{
    test::TempAppDir dir;
    // The spelling differs from the bookmarks.json the other tests use, and the store must still
    // find it.
    dir.write(u"Bookmarks.JSON"_s, R"([{"reference": "John 3:16"}])");
    QCOMPARE(get_bookmark_refs(), QSet<QString>{u"John 3:16"_s});
    QCOMPARE(add_bookmarks({u"Mark 1:1"_s}, morning).count, 1);
    // The change goes into the file under its existing spelling; a second, lower-case file would
    // split the bookmarks in two on a file system that tells case apart.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Bookmarks.JSON"_s});
    QCOMPARE(get_bookmark_refs(), (QSet<QString>{u"John 3:16"_s, u"Mark 1:1"_s}));
}

QTEST_GUILESS_MAIN(TestBookmarkStore)
#include "test_bookmark_store.moc"
