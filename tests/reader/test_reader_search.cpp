/*
 * Runs typed queries through the reader's search box and checks the message box, the verse
 * headings shown and the reader's position. grammar() takes its rows from grammar_data(), where
 * three small helpers stand for the three outcomes: a warning for a malformed query, a find, and
 * an information box for a well-formed query without a result. One started fixture serves the
 * whole class, so text and dialogs are carried from test to test. A test that depends on them sets
 * its own passage and clears the dialogs before it acts.
 */
#include "reader_view_fixture.h"
#include "reader_widgets.h"

#include "records/card_store.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

class TestReaderSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void grammar_data();
    void grammar();
    void empty_query_leaves_view();
    void search_box_return_runs_search();
    void trainer_opens_a_typed_reference();

private:
    // Shared by the tests and started once in initTestCase(), unlike a fixture made anew for each
    // test.
    ReaderViewFixture fixture;
};

void TestReaderSearch::initTestCase()
{
    QVERIFY(fixture.start());
}

void TestReaderSearch::grammar_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("kind"); // the message box, if any
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("shown");

    const QString invalid = u"Invalid Input"_s;
    const QString reference = u"Please enter a valid reference."_s;
    // A warning row expects an empty list of headings: a rejected query clears the passage shown
    // before it.
    const auto warn = [&](const char *name, const QString &query, const QString &text) {
        QTest::newRow(name) << query << u"warning"_s << invalid << text << QStringList();
    };
    // An empty kind tells grammar() that no message box may appear, even where the list of
    // headings is empty too, as for verse number 0.
    const auto find = [](const char *name, const QString &query, const QStringList &shown) {
        QTest::newRow(name) << query << QString() << QString() << QString() << shown;
    };
    const auto miss = [](const char *name, const QString &query, const QString &title,
                         const QString &text) {
        QTest::newRow(name) << query << u"information"_s << title << text << QStringList();
    };

    // A number alone is a verse number looked up in all books and chapters, so 3 gives Genesis 1:3
    // and Psalms 23:3, not a chapter 3.
    find("verse number across books", u"3"_s, {u"Genesis 1:3"_s, u"Psalms 23:3"_s});
    find("verse number 0 finds nothing silently", u"0"_s, {});
    warn("colon in one word", u"3:16"_s, reference);
    warn("space after comma", u"John 3:16, 18"_s, reference);
    find("list", u"John 3:16,18"_s, {u"John 3:16"_s, u"John 3:18"_s});
    // The typed order does not matter for what is shown: 18,16 gives verse 16 and then 18. The
    // message for a list that is not found keeps the typed order instead, see 99,98 below.
    find("list shows in verse order", u"John 3:18,16"_s, {u"John 3:16"_s, u"John 3:18"_s});
    find("list number typed twice shows once", u"John 3:16,16"_s, {u"John 3:16"_s});
    find("range sorted by verse", u"John 3:16-18"_s,
         {u"John 3:16"_s, u"John 3:17"_s, u"John 3:18"_s});
    warn("range with list", u"John 3:16-18,20"_s, u"Please enter a valid verse range."_s);
    warn("open range", u"John 3:16-"_s, u"Please enter a valid verse range."_s);
    warn("bad list piece", u"John 3:16,x"_s, u"Please enter a valid list of verses."_s);
    warn("no verse", u"John 3:"_s, u"Please enter a valid verse number."_s);
    warn("no chapter", u"John :16"_s, u"Please enter a valid chapter number."_s);
    find("single verse", u"John 3:16"_s, {u"John 3:16"_s});
    find("numbered book", u"1 John 1:9"_s, {u"1 John 1:9"_s});
    find("book in any case", u"john 3:16"_s, {u"John 3:16"_s});
    find("leading zeros", u"John 03:016"_s, {u"John 3:16"_s});
    find("extra spaces between words", u"  Song   of Solomon 2:1 "_s, {u"Song of Solomon 2:1"_s});
    find("chapter", u"Psalms 23"_s, {u"Psalms 23:1"_s, u"Psalms 23:2"_s, u"Psalms 23:3"_s});
    find("singular psalm", u"Psalm 23:1"_s, {u"Psalms 23:1"_s});
    find("singular psalm in small letters", u"psalm 23:1"_s, {u"Psalms 23:1"_s});
    find("book in capitals", u"PSALMS 23:1"_s, {u"Psalms 23:1"_s});
    find("numbered book in small letters", u"1 john 1:9"_s, {u"1 John 1:9"_s});
    find("chapter through an alias", u"Psalm 23"_s,
         {u"Psalms 23:1"_s, u"Psalms 23:2"_s, u"Psalms 23:3"_s});
    // The alias finds the book, but the message keeps the user's spelling: "psalm 24", not "Psalms
    // 24".
    miss("not found repeats the book as typed", u"psalm 24"_s, u"Not Found"_s,
         u"Chapter not found: psalm 24"_s);
    miss("book name alone is a keyword", u"John"_s, u"No Results"_s,
         u"No results found for keyword: John"_s);
    warn("colon makes a keyword a reference", u"Lord: God"_s, reference);
    QTest::newRow("one word ending in a digit")
        << u"abc3"_s << u"warning"_s << invalid << u"Please enter a valid chapter reference."_s
        << QStringList();
    warn("chapter not a number", u"John x3"_s, u"Please enter a valid chapter number."_s);
    miss("verse not found", u"John 3:99"_s, u"Not Found"_s, u"Verse not found: John 3:99"_s);
    // The numbers are written back without leading zeros while the book stays as typed, so "john
    // 4:01-2" is reported as "john 4:1-2".
    miss("range not found", u"john 4:01-2"_s, u"Not Found"_s, u"Verses not found: john 4:1-2"_s);
    miss("list not found in typed order", u"John 3:99,98"_s, u"Not Found"_s,
         u"Verses not found: John 3:99, 98"_s);
    // The number is beyond a 32-bit int. It must be reported as a chapter that is not found, with
    // its digits intact, and not wrap round to some other chapter.
    miss("number too large", u"John 99999999999"_s, u"Not Found"_s,
         u"Chapter not found: John 99999999999"_s);
    // "LOVE" matches inside "loved" in John 3:16 as well as in 1 John 4:8, so a keyword need not
    // be a whole word.
    find("keyword is one substring in any case", u"LOVE"_s, {u"John 3:16"_s, u"1 John 4:8"_s});
    miss("keyword not found", u"shepherds"_s, u"No Results"_s,
         u"No results found for keyword: shepherds"_s);
}

// Every form of the search box: its message, what the view shows, and that neither the view
// stays editable nor the reader's position moves.
void TestReaderSearch::grammar()
{
    QFETCH(QString, query);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QStringList, shown);

    BibleReaderApp &reader = *fixture.reader;
    // Gives each row the same start. The checks at the end compare with Genesis 1, and the dialogs
    // of the row before must not be counted.
    reader.model().display_passage(u"Genesis"_s, 1);
    fixture.dialogs.clear();

    fixture.search(query);

    if (kind.isEmpty()) {
        QCOMPARE(fixture.dialogs.messages.size(), 0);
    } else {
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.last_message(), kind + u": "_s + title + u": "_s + message);
    }
    // The order of the headings counts too, since the lists are compared item by item.
    QCOMPARE(fixture.block_headings(), shown);
    QVERIFY(fixture.view()->isReadOnly());
    QCOMPARE(fixture.view()->textCursor().position(), 0);
    // A search changes the text of the view only: the model still names the passage displayed
    // before it, with no verse chosen.
    QCOMPARE(reader.model().shown_book(), u"Genesis"_s);
    QCOMPARE(reader.model().shown_chapter(), 1);
    QCOMPARE(reader.model().shown_verse(), std::nullopt);
}

void TestReaderSearch::empty_query_leaves_view()
{
    fixture.reader->model().display_passage(u"John"_s, 3);
    const QString before = fixture.text();
    fixture.dialogs.clear();

    // Spaces and a tab count as empty. Unlike a malformed reference, this query leaves the old
    // text standing.
    fixture.search(u" \t "_s);

    QCOMPARE(fixture.dialogs.messages.size(), 1);
    QCOMPARE(fixture.last_message(),
             u"warning: Empty Search: Please enter a search keyword or reference."_s);
    QCOMPARE(fixture.text(), before);
}

void TestReaderSearch::search_box_return_runs_search()
{
    QLineEdit *input = widgets(*fixture.reader).search_input;
    input->clear();
    // Typed key by key into the real input, so that the link from the Return key to the search is
    // tested too, which fixture.search() alone need not show.
    QTest::keyClicks(input, u"Song of Solomon 2:1"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(fixture.block_headings(), QStringList{u"Song of Solomon 2:1"_s});
    QVERIFY(fixture.text().contains(u"rose of Sharon"_s));
}

// The trainer takes a reference in any letter case with the singular book name, and the reader
// shows the same verse when the card is opened there.
void TestReaderSearch::trainer_opens_a_typed_reference()
{
    // The card is stored before the trainer opens, so that its list has a row to select.
    QVERIFY(add_memorization_cards({make_card(u"psalm 23:1"_s, u"The LORD"_s)}).ok());
    QWidget *trainer = fixture.reader->launcher().open_tool_window(u"MemorizationTrainer"_s);
    QVERIFY(trainer);
    trainer->findChild<QListWidget *>(u"card_list"_s)->setCurrentRow(0);
    fixture.dialogs.clear();

    QTest::mouseClick(trainer->findChild<QPushButton *>(u"open_reader_button"_s),
                      Qt::LeftButton);

    QCOMPARE(fixture.dialogs.messages.size(), 0);
    QCOMPARE(fixture.block_headings(), QStringList{u"Psalms 23:1"_s});
    // The box keeps the card's own spelling while the heading shows the book's full name.
    QCOMPARE(widgets(*fixture.reader).search_input->text(), u"psalm 23:1"_s);
    // The fixture outlives this test, so the trainer window is removed here and not left open for
    // a later one.
    delete trainer;
}

QTEST_MAIN(TestReaderSearch)
#include "test_reader_search.moc"
