/*
 * Drives the search and comparison windows through their widgets, over a temporary folder holding
 * two tiny versions. Each test gets a new folder from init(), opens a window with open_window(),
 * which waits for indexing, types queries through run() and reads the answer back from the status
 * line, the result list and the chart. Expected counts are worked out by hand from the two verse
 * lists, so a change to either list changes the numbers in the tests. Passages the window asks the
 * reader to open are collected in a list.
 */
#include "reference/strongs_hover.h"
#include "search/widgets/compare_window.h"
#include "search/widgets/search_all_window.h"
#include "tool_window_fixture.h"
#include "version_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// "God" stands in all four verses, "world" in the two of John 3, and the tag G25 in John 3:16 and
// 1 John 4:8. 1 John 4:8 names God twice but counts as one verse.
const VerseList kjv = {
    {u"Genesis"_s, 1, 1, u"In the beginning{H7225} God{H430} created{H1254} the heaven."_s},
    {u"John"_s, 3, 16, u"For God so loved{G25} the world, that he gave his only Son."_s},
    {u"John"_s, 3, 17, u"For God sent not his Son to condemn the world."_s},
    {u"1 John"_s, 4, 8, u"He that loveth{G25} not knoweth not God; for God is love{G26}."_s},
};
// Untagged, and without 1 John, so a number query or 1 John 4:8 can be answered from the KJV
// alone. "God" stands in all three verses.
const VerseList web = {
    {u"Genesis"_s, 1, 1, u"In the beginning, God created the heavens."_s},
    {u"John"_s, 3, 16, u"For God so loved the world, that he gave his one and only Son."_s},
    {u"John"_s, 3, 17, u"For God didn't send his Son into the world to judge the world."_s},
};


} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no test sees
// the files or the index another one made.
class TestSearchAllWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void registered_as_a_tool();
    void query_lists_counts_and_charts();
    void bar_lists_its_book_and_result_opens_reader();
    void unanswerable_query_explains_itself_data();
    void unanswerable_query_explains_itself();
    void history_and_versions_are_kept();
    void unreadable_version_is_named();
    void compare_rows_align_by_verse();

private:
    // A window opened as the reader opens it, over the fixture's folder, its index brought up to
    // date.
    SearchAllWindow *open_window();
    void run(SearchAllWindow &window, const QString &query);
    static QString status_of(const SearchAllWindow &window);
    QString index_file() const { return fx->dir.file(SEARCH_INDEX_FILE.toString()); }

    // Holds the folder and the tool registry of the running test; null between tests.
    std::unique_ptr<ToolWindowFixture> fx;
    // References handed to the open_reference callback, in the order they came.
    QStringList opened;
};

void TestSearchAllWindow::init()
{
    // The version files have to be in place before a window opens, since opening one is what
    // starts the indexing.
    fx = std::make_unique<ToolWindowFixture>();
    fx->dir.write(u"KJV.json"_s, version_json(kjv));
    fx->dir.write(u"WEB.json"_s, version_json(web));
    // One test object serves all the tests, so the references of the last one would otherwise
    // still be here.
    opened.clear();
}

void TestSearchAllWindow::cleanup()
{
    // Qt Test runs this after a failed test too, so the folder does not outlive it.
    fx.reset();
}

SearchAllWindow *TestSearchAllWindow::open_window()
{
    ToolContext context;
    // The callback writes to a member, not a local, because it is called long after this function
    // has returned.
    context.open_reference = [this](const QString &reference) { opened.append(reference); };
    auto *window = fx->open_as<SearchAllWindow>(u"SearchAllWindow"_s, context);
    // A window that finds its index current has nothing to signal, and waiting for it would cost
    // the full ten seconds. wait() runs the event loop and returns as soon as the signal comes.
    if (window && window->indexing()) {
        QSignalSpy ready(window, &SearchAllWindow::index_ready);
        ready.wait(10000);
    }
    return window;
}

void TestSearchAllWindow::registered_as_a_tool()
{
    const LaunchRow *launch = fx->registry.find_launch(u"open_search_all");
    QVERIFY(launch);
    QCOMPARE(launch->label, u"Search All Versions..."_s);
    QCOMPARE(launch->place, LaunchPlace::ToolsMenu);
    QCOMPARE(launch->shortcut, QKeySequence(u"Ctrl+Shift+F"_s));
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Search All Versions"_s);
    // The index is made beside the versions, and a window opened later finds it current.
    QVERIFY(QFile::exists(index_file()));
    QVERIFY(window->findChild<QLineEdit *>(u"query_field"_s)->toolTip().contains(u"NEAR(a b, 5)"_s));
}

// Callers read the status and the rows straight after this, without running the event loop, so the
// window has to answer within the key press. A failed check in here leaves only this helper; the
// calling test goes on to its next line.
void TestSearchAllWindow::run(SearchAllWindow &window, const QString &query)
{
    auto *field = window.findChild<QLineEdit *>(u"query_field"_s);
    QVERIFY(field);
    QCOMPARE(field->accessibleName(), u"Query"_s);
    field->setText(query);
    QTest::keyClick(field, Qt::Key_Return);
}

QString TestSearchAllWindow::status_of(const SearchAllWindow &window)
{
    return window.findChild<QLabel *>(u"status_label"_s)->text();
}

void TestSearchAllWindow::query_lists_counts_and_charts()
{
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    // The wait in open_window() can run out without a result; a half-made index is caught here and
    // not as a puzzling count further down.
    QVERIFY(!window->indexing());
    run(*window, u"god"_s);
    // Every verse of both versions names God.
    QVERIFY2(status_of(*window).startsWith(u"7 verses in 2 versions"_s), qPrintable(status_of(*window)));
    auto *list = window->findChild<QAbstractItemView *>(u"results_view"_s);
    // One row a verse and version: four from the KJV and three from the WEB.
    QCOMPARE(list->model()->rowCount(), 7);
    // Bible order, the versions of one verse together.
    QCOMPARE(list->model()->index(0, 0).data().toString().left(23), u"Genesis 1:1 (KJV) In th"_s);
    QCOMPARE(list->model()->index(1, 0).data().toString().left(17), u"Genesis 1:1 (WEB)"_s);
    auto *chart = window->findChild<HitChart *>(u"hit_chart"_s);
    // Genesis 1:1 in two versions gives 2, John 3:16 and 3:17 in two versions give 4, and 1 John
    // is in the KJV alone: 2 + 4 + 1 makes the 7 rows.
    QCOMPARE(chart->count(u"Genesis"_s), 2);
    QCOMPARE(chart->count(u"John"_s), 4);
    QCOMPARE(chart->count(u"1 John"_s), 1);
    QCOMPARE(chart->count(u"Exodus"_s), 0);
    QVERIFY(chart->bar_rect(u"John"_s).height() > chart->bar_rect(u"Genesis"_s).height());
    QVERIFY(chart->bar_rect(u"Exodus"_s).isEmpty());

    // A typed passage stands in place of the scope; a scope chosen again clears it.
    window->findChild<QLineEdit *>(u"passage_field"_s)->setText(u"John 3:17"_s);
    // John 3:17 names God in both versions, hence 2.
    run(*window, u"god"_s);
    QVERIFY(status_of(*window).startsWith(u"2 verses"_s));
    auto *scope = window->findChild<QComboBox *>(u"scope_box"_s);
    scope->setCurrentText(u"New Testament"_s);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentText(), so
    // the signal is sent by hand.
    Q_EMIT scope->activated(scope->currentIndex());
    QVERIFY(window->findChild<QLineEdit *>(u"passage_field"_s)->text().isEmpty());
    // No run() comes before this: choosing a scope asks the standing query again. The New
    // Testament leaves three KJV verses and two WEB ones.
    QVERIFY(status_of(*window).startsWith(u"5 verses"_s));
    scope->setCurrentIndex(0);

    // A number finds only the tagged text, the words it tags marked.
    run(*window, u"G25"_s);
    QVERIFY(status_of(*window).startsWith(u"2 verses"_s));
    // A span is a point with the start as x and the length as y. It counts from the start of the
    // verse text, not of the row with its reference: "For God so " is 11 characters, then come the
    // 5 of "loved".
    const QVariantList spans = list->model()->index(0, 0).data(SearchResultModel::SpansRole).toList();
    QCOMPARE(spans, QVariantList{QPoint(11, 5)}); // "loved"
}

void TestSearchAllWindow::bar_lists_its_book_and_result_opens_reader()
{
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    run(*window, u"world"_s);
    QVERIFY(status_of(*window).startsWith(u"4 verses"_s));
    auto *chart = window->findChild<HitChart *>(u"hit_chart"_s);
    auto *list = window->findChild<QAbstractItemView *>(u"results_view"_s);

    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->bar_rect(u"John"_s).center());
    QCOMPARE(chart->chosen(), u"John"_s);
    // All four hits are in John, so the row count is the same with and without the filter; it is
    // the status line that tells them apart.
    QCOMPARE(list->model()->rowCount(), 4);
    QVERIFY(status_of(*window).contains(u"listed: John"_s));
    // The same bar again shows every book.
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->bar_rect(u"John"_s).center());
    QVERIFY(chart->chosen().isEmpty());

    run(*window, u"god"_s);
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->bar_rect(u"1 John"_s).center());
    // Of the seven verses that name God one is in 1 John, so here the row count itself shows that
    // the list was narrowed.
    QCOMPARE(list->model()->rowCount(), 1);
    const QModelIndex first = list->model()->index(0, 0);
    list->setCurrentIndex(first);
    // Sent by hand in place of a double click or Return, which differ between platforms. The
    // window passes the reference on without the version.
    Q_EMIT list->activated(first);
    QCOMPARE(opened, QStringList{u"1 John 4:8"_s});
}

void TestSearchAllWindow::unanswerable_query_explains_itself_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("scope");
    QTest::newRow("unbalanced quote") << u"\"in the"_s << QString();
    QTest::newRow("bare NOT") << u"NOT"_s << QString();
    QTest::newRow("only operators") << u"AND OR NOT ( )"_s << QString();
    QTest::newRow("very long") << QString(10000, u'a') << QString();
    QTest::newRow("control characters") << u"love\u0007\u001bworld"_s << QString();
    QTest::newRow("unpaired surrogate") << (u"love "_s + QChar(0xD800)) << QString();
    // The query is a good one here; the passage is what cannot be understood.
    QTest::newRow("unknown scope") << u"god"_s << u"Hezekiah 4"_s;
}

void TestSearchAllWindow::unanswerable_query_explains_itself()
{
    QFETCH(QString, query);
    QFETCH(QString, scope);
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    // Fills the list and the chart first, so that the zeros checked at the end mean the old
    // results were cleared and not that there never were any.
    run(*window, u"god"_s);
    window->findChild<QLineEdit *>(u"passage_field"_s)->setText(scope);
    run(*window, query);
    const QString line = status_of(*window);
    // The message has to fit the one-line status label, and must not read like a count of results.
    QVERIFY2(!line.isEmpty() && !line.contains(u"verses"_s) && !line.contains(u'\n'), qPrintable(line));
    QCOMPARE(window->findChild<QAbstractItemView *>(u"results_view"_s)->model()->rowCount(), 0);
    QCOMPARE(window->findChild<HitChart *>(u"hit_chart"_s)->count(u"John"_s), 0);
}

void TestSearchAllWindow::history_and_versions_are_kept()
{
    {
        SearchAllWindow *window = open_window();
    QVERIFY(window);
        // With "god" this makes 23 different queries, word0 to word21 and one more.
        for (int i = 0; i < 22; ++i)
            run(*window, u"word%1"_s.arg(i));
        run(*window, u"god"_s);
        run(*window, u"word21"_s); // again: moves to the front, not twice in the list
        // Only the WEB from now on.
        auto *menu = window->findChild<QMenu *>(u"versions_menu"_s);
        // Triggering the WEB entry once leaves the WEB as the one version searched, as the status
        // below shows.
        for (QAction *action : menu->actions())
            if (action->text() == u"WEB"_s)
                action->trigger();
        run(*window, u"god"_s);
        QVERIFY(status_of(*window).startsWith(u"3 verses in WEB"_s));
    }
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    auto *box = window->findChild<QComboBox *>(u"query_box"_s);
    QCOMPARE(box->count(), SEARCH_HISTORY_SIZE);
    QCOMPARE(box->itemText(0), u"god"_s);
    QCOMPARE(box->itemText(1), u"word21"_s);
    // Had the repeats of "god" and "word21" been added again instead of moved, the list would run
    // god, word21, god, word21, and "god" would stand here.
    QCOMPARE(box->itemText(2), u"word20"_s);
    QCOMPARE(box->findText(u"word21"_s), 1);
    QCOMPARE(window->findChild<QToolButton *>(u"versions_button"_s)->text(), u"WEB"_s);
    // The button's text alone would not show that the kept choice is used; the count of 3, the
    // WEB's verses, does.
    run(*window, u"god"_s);
    QVERIFY(status_of(*window).startsWith(u"3 verses in WEB"_s));
}

void TestSearchAllWindow::unreadable_version_is_named()
{
    // Replaces the good file from init() before any window is open, so the first indexing already
    // meets the broken one.
    fx->dir.write(u"WEB.json"_s, "{ not a version");
    SearchAllWindow *window = open_window();
    QVERIFY(window);
    QVERIFY2(status_of(*window).contains(u"Left out: WEB"_s), qPrintable(status_of(*window)));
    run(*window, u"god"_s);
    QVERIFY(status_of(*window).startsWith(u"4 verses"_s));
    // The name has to stay beside the result count, since the 4 verses are the KJV's alone.
    QVERIFY(status_of(*window).contains(u"Left out: WEB"_s));
}

void TestSearchAllWindow::compare_rows_align_by_verse()
{
    QVERIFY(open_window()); // builds the index
    // The request names the WEB first, against the order the search lists them in, so the rows
    // show that the request's order is kept.
    CompareWindow verse({}, {u"John"_s, 3, 16, {u"WEB"_s, u"KJV"_s}}, index_file());
    QCOMPARE(verse.rows().size(), std::size_t(2));
    QCOMPARE(verse.rows()[0].version, u"WEB"_s);
    QCOMPARE(verse.rows()[1].version, u"KJV"_s);
    // The text as its version holds it, Strong's numbers in place.
    QCOMPARE(verse.rows()[1].verse.text, kjv[1].text);
    QVERIFY(verse.view()->toPlainText().contains(u"WEB \u00b7 John 3:16"_s));
    // The tagged text shows its words, and the pointer over one finds its number, as in the
    // reader; the untagged row's same word has none.
    QVERIFY(!verse.view()->toPlainText().contains(u"{G25}"_s));
    auto *hover = verse.findChild<StrongsHover *>();
    QVERIFY(hover);
    verse.resize(700, 400);
    verse.show();
    // The pointer test below works from places in the laid-out text, so the window must have its
    // size and be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&verse));
    // Takes the nth "loved" in the document, counted from 0: each find() goes on from the end of
    // the last match. With the WEB row on top, 0 is the WEB's word and 1 the KJV's.
    const auto numbers_over = [&](int occurrence) {
        QTextCursor found(verse.view()->document());
        for (int i = 0; i <= occurrence; ++i)
            found = verse.view()->document()->find(u"loved"_s, found);
        QTextCursor inside = found;
        // Two characters in, so the point lies well inside the word and not on its edge, where a
        // neighbour could answer.
        inside.setPosition(found.selectionStart() + 2);
        QStringList keys;
        for (const StrongsNumber &number : hover->numbers_at(verse.view()->cursorRect(inside).center()))
            keys.append(number.key());
        return keys;
    };
    QCOMPARE(numbers_over(0), QStringList{}); // WEB's
    QCOMPARE(numbers_over(1), QStringList{u"G25"_s});

    // The study text shown as the reader shows it, each row from its own version's marks: the
    // words of Jesus in the KJV row's verse only.
    fx->dir.write(u"KJV_marks.json"_s,
                  R"({"marks":[{"book_name":"John","chapter":3,"verse":16,"jesus":[[0,11]]}]})");
    ToolContext study;
    study.study.words_of_jesus = true;
    CompareWindow marked(study, {u"John"_s, 3, 16, {u"WEB"_s, u"KJV"_s}}, index_file());
    const auto colour_of_first = [&](const QString &words, int occurrence) {
        QTextCursor found(marked.view()->document());
        for (int i = 0; i <= occurrence; ++i)
            found = marked.view()->document()->find(words, found);
        QTextCursor inside = found;
        // charFormat() gives the format of the character before the cursor, so the position after
        // the first letter reads that letter's colour; the start itself would read what stands
        // before the word.
        inside.setPosition(found.selectionStart() + 1);
        return inside.charFormat().foreground().color();
    };
    const QColor plain = colour_of_first(u"For God"_s, 0); // WEB's row
    QVERIFY(colour_of_first(u"For God"_s, 1) != plain);
    // Asks for a reddish colour and not an exact shade, so a change of palette does not break the
    // test.
    QCOMPARE(colour_of_first(u"For God"_s, 1).red() > colour_of_first(u"For God"_s, 1).green(),
             true);

    verse.show_chapter(true);
    QStringList order;
    for (const VersionVerse &row : verse.rows())
        order.append(u"%1 %2"_s.arg(row.verse.verse).arg(row.version));
    // Sorted by verse first, then by the order of versions in the request, so the texts of one
    // verse stand together.
    QCOMPARE(order, (QStringList{u"16 WEB"_s, u"16 KJV"_s, u"17 WEB"_s, u"17 KJV"_s}));

    // Every indexed version, in the reader's order; a verse one version lacks has its one row.
    CompareWindow all({}, compare_request_for(u"1 John 4:8"_s), index_file());
    QCOMPARE(all.rows().size(), std::size_t(1));
    QCOMPARE(all.rows()[0].version, u"KJV"_s);
    QVERIFY(compare_request_for(u"not a reference"_s).book.isEmpty());
}

// Builds a full widget application, which the windows, key presses and clicks here need.
QTEST_MAIN(TestSearchAllWindow)
#include "test_search_all_window.moc"
