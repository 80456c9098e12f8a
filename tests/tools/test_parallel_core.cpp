/*
 * Checks the widget-free half of the parallel Bible tool: verses are read from JSON files, grouped
 * into a book and chapter tree, and rendered as the HTML of one column. The tests follow that
 * path, from a version name through load_json() to a verse list, from a list to a tree, from a
 * clicked tree path to a passage, and from a passage to a column. Apart from the loading test,
 * which writes a file into a temporary folder, they work on lists built in place. Expected HTML is
 * compared as a whole string, so a changed blank or style value fails a row.
 */
#include "temp_app_dir.h"
#include "tools/parallel_bible_core.h"

#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Flattens each verse to one string such as "1 Samuel 1:1 Elkanah", so that a single list
// comparison covers book, chapter, verse, text and order.
QStringList described(const VerseList &verses)
{
    QStringList lines;
    for (const Verse &verse : verses)
        lines.append(verse_reference(verse) + u' ' + verse.text);
    return lines;
}

// The first value is the background and the second the text colour of a bookmarked verse; the
// expected div in columns_data() repeats both, so change them together.
const HighlightColors colors{u"#fbbc04"_s, u"green"_s};

} // namespace

class TestParallelCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot named with the ending _data first, then runs its partner once for each
    // row added there.
    void numeral_table_data();
    void numeral_table();
    void reads_versions_data();
    void reads_versions();
    void tree_and_items();
    void columns_data();
    void columns();
};

void TestParallelCore::numeral_table_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("I Samuel") << u"I Samuel"_s << u"1 Samuel"_s;
    QTest::newRow("II Chronicles") << u"II Chronicles"_s << u"2 Chronicles"_s;
    QTest::newRow("II Thessalonians") << u"II Thessalonians"_s << u"2 Thessalonians"_s;
    QTest::newRow("III John") << u"III John"_s << u"3 John"_s;
    QTest::newRow("Revelation of John") << u"Revelation of John"_s << u"Revelation"_s;
    // The table is matched on the whole name as written: a small letter here, or the trailing
    // blank in the next row, is enough for the name to come back unchanged.
    QTest::newRow("case matters") << u"i samuel"_s << u"i samuel"_s;
    QTest::newRow("no blanks added") << u"I Samuel "_s << u"I Samuel "_s;
    QTest::newRow("III Kings is not in the table") << u"III Kings"_s << u"III Kings"_s;
    QTest::newRow("other names kept") << u"Song of Solomon"_s << u"Song of Solomon"_s;
}

void TestParallelCore::numeral_table()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(parallel_book_name(name), stored);
}

void TestParallelCore::reads_versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("verses"); // none: the load fails

    // The byte-order mark sits in an ordinary literal because escapes are not processed inside a
    // raw one. Chapter 2 has no verses and must leave no trace, while chapter 3 keeps its own
    // number instead of moving up.
    QTest::newRow("nested, numerals renamed, an empty chapter, a byte-order mark")
        << u"NET"_s << u"NET.json"_s
        << QByteArray("\xEF\xBB\xBF"
                      R"({"books": [{"name": "I Samuel", "chapters": [)"
                      R"({"chapter": 1, "verses": [{"verse": 1, "text": "Elkanah"}]},)"
                      R"({"chapter": 2, "verses": []},)"
                      R"({"chapter": 3, "verses": [{"verse": 1, "text": "Samuel"}]}]}]})")
        << QStringList{u"1 Samuel 1:1 Elkanah"_s, u"1 Samuel 3:1 Samuel"_s};
    // Renaming belongs to the nested shape: here "I Samuel" keeps its numeral. The row also has
    // KJV found under a file name in small letters.
    QTest::newRow("flat names stay as they are")
        << u"KJV"_s << u"kjv.json"_s
        << QByteArray(
               R"({"verses": [{"book_name": "I Samuel", "chapter": 1, "verse": 1, "text": "x"}]})")
        << QStringList{u"I Samuel 1:1 x"_s};
    QTest::newRow("the mapped file name")
        << u"Tok Pisin"_s << u"tpikjpb.json"_s
        << QByteArray(
               R"({"verses": [{"book_name": "Jon", "chapter": 1, "verse": 1, "text": "y"}]})")
        << QStringList{u"Jon 1:1 y"_s};
    // Valid JSON with neither "verses" nor "books" loads successfully as an empty list, which
    // differs from the failing rows below.
    QTest::newRow("neither shape: empty")
        << u"KJV"_s << u"KJV.json"_s << QByteArray(R"({"psalms": []})") << QStringList{};
    // The single entry "fails" marks an expected failure, since an empty list already stands for a
    // load that yields no verses.
    QTest::newRow("not JSON fails")
        << u"KJV"_s << u"KJV.json"_s << QByteArray("{\"verses\"") << QStringList{u"fails"_s};
    // The file written is KJV.json but NET is asked for, so there is no file to find.
    QTest::newRow("missing fails")
        << u"NET"_s << u"KJV.json"_s << QByteArray("{}") << QStringList{u"fails"_s};
}

void TestParallelCore::reads_versions()
{
    QFETCH(QString, version);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, verses);
    // load_json() is given a version name and no folder, so the temporary folder and its file have
    // to be in place before the call.
    const TempAppDir dir;
    dir.write(file, bytes);
    const auto loaded = load_json(version);
    if (verses == QStringList{u"fails"_s}) {
        QVERIFY(!loaded);
        return;
    }
    QVERIFY2(loaded, qPrintable(loaded.error_message()));
    // The first star opens the result, the second the verse list it points to; both are valid
    // because the check above has returned on failure.
    QCOMPARE(described(**loaded), verses);
}

void TestParallelCore::tree_and_items()
{
    // The order is deliberately uneven. Ruth 1:1 and 1:2 share a chapter item, 2:1 opens the next;
    // Jonah keeps chapter 2 before 1, as nothing is sorted; the last Ruth verse opens a third book
    // item.
    const VerseList verses{{u"Ruth"_s, 1, 1, {}},  {u"Ruth"_s, 1, 2, {}},  {u"Ruth"_s, 2, 1, {}},
                           {u"Jonah"_s, 2, 1, {}}, {u"Jonah"_s, 1, 1, {}}, {u"Ruth"_s, 1, 3, {}}};
    const std::vector<TreeBook> tree = build_bible_tree(verses);
    QStringList shape;
    for (const TreeBook &book : tree) {
        QStringList chapters;
        for (const TreeChapter &chapter : book.chapters)
            chapters.append(QString::number(chapter.number) + u'(' +
                            QString::number(chapter.verses.size()) + u')');
        shape.append(book.name + u' ' + chapters.join(u','));
    }
    // Each change of book or chapter starts an item, even for a book seen before.
    QCOMPARE(shape, (QStringList{u"Ruth 1(2),2(1)"_s, u"Jonah 2(1),1(1)"_s, u"Ruth 1(1)"_s}));

    // The length of the path picks the view: three labels give a verse, two a chapter, one a book.
    // The numbers come out of the labels, so "Chapter 3" gives 3, and the digit in "1 John" stays
    // part of the book.
    const auto verse = passage_for_item({u"1 John"_s, u"Chapter 3"_s, u"Verse 16"_s});
    QVERIFY(verse);
    QCOMPARE(int(verse->view), int(ParallelPassage::View::Verse));
    QCOMPARE(verse->book, u"1 John"_s);
    QCOMPARE(verse->chapter, 3);
    QCOMPARE(verse->verse, 16);
    const auto chapter = passage_for_item({u"Song of Solomon"_s, u"Chapter 2"_s});
    QVERIFY(chapter && chapter->view == ParallelPassage::View::Chapter && chapter->chapter == 2);
    QCOMPARE(passage_for_item({u"Ruth"_s})->view, ParallelPassage::View::Book);
    // 99999999999 is above 2147483647, the largest 32-bit int, so no passage results instead of a
    // wrapped chapter number.
    QVERIFY(!passage_for_item({u"Ruth"_s, u"Chapter 99999999999"_s}));
}

void TestParallelCore::columns_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("has_verses");

    const QString plain = u"<p><b>Ruth 1:2</b><br>Naomi</p>"_s;
    // The verse text goes into the HTML as it is: its <i> tags must survive unescaped.
    const QString marked = u"<div style=\"background-color: #fbbc04; color: green; padding: "
                           "4px;\"><p><b>Ruth 1:1</b><br>In the "
                           "<i>days</i></p></div>"_s;
    const QString heading =
        u"<h2 style=\"color: #4682B4; font-family: Roboto;\">Ruth Chapter 1 (WEB)</h2>"_s;
    QTest::newRow("chapter: heading, then the kept verses, bookmarked one highlighted")
        << int(ParallelPassage::View::Chapter) << u"Ruth"_s << 1 << 0 << heading + marked + plain
        << true;
    // The heading makes the HTML non-empty, so has_verses is what tells a caller that nothing was
    // found.
    QTest::newRow("chapter the version lacks: the heading alone")
        << int(ParallelPassage::View::Chapter) << u"Ruth"_s << 9 << 0
        << u"<h2 style=\"color: #4682B4; font-family: Roboto;\">Ruth Chapter 9 (WEB)</h2>"_s
        << false;
    QTest::newRow("book: every verse, no heading")
        << int(ParallelPassage::View::Book) << u"Ruth"_s << 0 << 0
        << marked + plain + u"<p><b>Ruth 2:1</b><br>Boaz</p>"_s << true;
    // Jonah also has a verse 1:2 in the list, so this row fails if the numbers are matched without
    // the book.
    QTest::newRow("verse") << int(ParallelPassage::View::Verse) << u"Ruth"_s << 1 << 2 << plain
                           << true;
    QTest::newRow("book names match exactly")
        << int(ParallelPassage::View::Book) << u"ruth"_s << 0 << 0 << QString() << false;
}

void TestParallelCore::columns()
{
    QFETCH(int, view);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, html);
    QFETCH(bool, has_verses);
    const VerseList verses{{u"Ruth"_s, 1, 1, u"In the <i>days</i>"_s},
                           {u"Ruth"_s, 1, 2, u"Naomi"_s},
                           {u"Ruth"_s, 2, 1, u"Boaz"_s},
                           {u"Jonah"_s, 1, 2, u"Arise"_s}};
    const ParallelPassage passage{ParallelPassage::View(view), book, chapter, verse};
    // Bookmarks are whole references. "Jonah 1:1" has no verse in the list and must change
    // nothing, and Ruth 1:2 stays plain beside the bookmarked Ruth 1:1.
    const ParallelColumn column = parallel_column(
        verses, passage, u"WEB"_s, {u"Ruth 1:1"_s, u"Jonah 1:1"_s}, colors, u"Roboto"_s);
    QCOMPARE(column.html, html);
    QCOMPARE(column.has_verses, has_verses);
}

// No widget is created here, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestParallelCore)
#include "test_parallel_core.moc"
