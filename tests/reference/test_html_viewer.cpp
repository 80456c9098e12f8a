// The commentary viewer, opened through the registry as the reader opens it.
#include "reference/html_viewer.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Reads the entries as they stand in the tree, so both the order and the filter show in the
// result.
QStringList rows(QWidget *window)
{
    auto *tree = window->findChild<QTreeWidget *>(u"entry_tree"_s);
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.append(tree->topLevelItem(i)->text(0));
    return out;
}

// Void because a failing QVERIFY leaves with a bare return. Making the item current is enough to
// have the viewer load its page.
void select(QWidget *window, const QString &entry)
{
    auto *tree = window->findChild<QTreeWidget *>(u"entry_tree"_s);
    const auto found = tree->findItems(entry, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    tree->setCurrentItem(found.first());
}

QString shown(QWidget *window)
{
    return window->findChild<QTextEdit *>(u"text_view"_s)->toPlainText();
}

void write_pages(test::TempAppDir &dir)
{
    // Style, script and an entity in one page: the first two must not reach the shown text, and
    // the entity must come out as a plain ampersand.
    dir.write(u"Psalm_23.htm"_s,
              "<html><head><style>p{}</style></head><body><p>The LORD is my shepherd &amp; "
              "guide</p><script>x()</script></body></html>");
    dir.write(u"Genesis_1.htm"_s, "<p>In the beginning</p>");
    dir.write(u"Psalm 24.htm"_s, "<p>The earth</p>");
    // The capital extension is accepted, while "notes.html" below is not listed. The byte E9
    // followed by a space is not valid UTF-8, so the page reads correctly only if it is decoded as
    // Windows-1252.
    dir.write(u"Ruth_1.HTM"_s, "<p>Caf\xe9 in Moab</p>"); // Windows-1252
    dir.write(u"notes.html"_s, "<p>not a page</p>");
}

} // namespace

class TestHtmlViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_and_shows_pages();
    void search_and_sort();
    void font_size_from_preferences_data();
    void font_size_from_preferences();
    void save_as_txt_saves_the_page_text();
    void search_field_shows_its_whole_placeholder();
    void choice_of_commentary();
};

// The width a field leaves its text inside its frame, padding and margins, as its style draws it.
static int text_room(QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    // The style needs the frame width in the option to work out the contents rectangle, so it is
    // set before the style is asked for it.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2; // Qt's own 2px a side
}

void TestHtmlViewer::search_field_shows_its_whole_placeholder()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    QWidget *window = fx.open(u"HTMLViewer"_s);
    // The field gets its real width from the layout once the window is shown; measured earlier,
    // the room would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QString &key : {u"default"_s, u"dark"_s}) {
        theme_manager().set_theme(key);
        // Lets the events that follow a change of theme run, so the field is measured with the new
        // style.
        QApplication::processEvents();
        auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
        QCOMPARE(field->placeholderText(), u"Enter search term..."_s);
        QVERIFY2(
            text_room(field) >= field->fontMetrics().horizontalAdvance(field->placeholderText()),
            qPrintable(u"%1 px for %2 px"_s.arg(text_room(field))
                           .arg(field->fontMetrics().horizontalAdvance(field->placeholderText()))));
    }
}

void TestHtmlViewer::choice_of_commentary()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"Genesis_1.htm"_s, "<p>Henry on Genesis</p>");
    fx.dir.write(u"Psalms_23.htm"_s, "<p>Henry on the shepherd</p>");
    {
        // Matthew Henry's pages alone: no choice, the window as it always was.
        QWidget *window = fx.open(u"HTMLViewer"_s);
        // The box for choosing is left out, not merely hidden, when the program's folder holds the
        // only pages.
        QVERIFY(!window->findChild<QComboBox *>(u"commentary_combo"_s));
        // The folders are made after this window is closed, and a new window is opened to find
        // them.
        window->close();
    }
    QVERIFY(QDir(fx.dir.path()).mkpath(u"commentaries/TDavid"_s));
    QVERIFY(QDir(fx.dir.path()).mkpath(u"commentaries/Scofield"_s));
    QVERIFY(QDir(fx.dir.path()).mkpath(u"commentaries/Empty"_s));
    fx.dir.write(u"commentaries/TDavid/Psalms_23.htm"_s, "<p>Spurgeon on the shepherd</p>");
    fx.dir.write(u"commentaries/Scofield/Genesis_1.htm"_s, "<p>Scofield on Genesis</p>");

    auto *viewer = qobject_cast<HTMLViewer *>(fx.open(u"HTMLViewer"_s));
    QVERIFY(viewer);
    auto *combo = viewer->findChild<QComboBox *>(u"commentary_combo"_s);
    QVERIFY(combo);
    QStringList titles;
    // The order of the titles matters below, where the commentaries are chosen by index: 0 for
    // Matthew Henry, 1 for Scofield, 2 for Spurgeon.
    for (int i = 0; i < combo->count(); ++i)
        titles << combo->itemText(i);
    // A folder without pages is no commentary.
    QCOMPARE(titles,
             (QStringList{u"Matthew Henry's Concise Commentary"_s, u"Scofield Reference Notes"_s,
                          u"Spurgeon's Treasury of David"_s}));
    QCOMPARE(rows(viewer), (QStringList{u"Genesis 1"_s, u"Psalms 23"_s}));

    select(viewer, u"Genesis 1"_s);
    // Changing the commentary asks for the same entry in the new one. This one has no page on
    // Genesis, so the page gives a message in its place, with a wording of its own because the
    // work covers only the Psalms.
    combo->setCurrentIndex(2);
    QCOMPARE(rows(viewer), QStringList{u"Psalms 23"_s});
    QCOMPARE(shown(viewer), u"Spurgeon's Treasury of David covers only the Psalms; it has no "
                            "page on Genesis 1."_s);
    // Genesis 1 was not in the list just shown, and still it is what appears here: the viewer
    // remembers the entry asked for, not the selected row.
    combo->setCurrentIndex(1);
    QCOMPARE(shown(viewer), u"Scofield on Genesis"_s);

    select(viewer, u"Genesis 1"_s);
    combo->setCurrentIndex(0);
    select(viewer, u"Psalms 23"_s);
    combo->setCurrentIndex(2);
    QCOMPARE(shown(viewer), u"Spurgeon on the shepherd"_s);
    combo->setCurrentIndex(1);
    QCOMPARE(shown(viewer), u"Scofield Reference Notes has no page on Psalms 23."_s);
    // The message about an absent page is not page content, so there is no HTML behind it.
    QVERIFY(viewer->html_content().isEmpty());
    // Back to Matthew Henry: his page of the entry asked for last, his pages as they were.
    combo->setCurrentIndex(0);
    QCOMPARE(shown(viewer), u"Henry on the shepherd"_s);
    QCOMPARE(rows(viewer), (QStringList{u"Genesis 1"_s, u"Psalms 23"_s}));
    // A page that a commentary lacks is reported in the text view alone, without a dialog.
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestHtmlViewer::lists_and_shows_pages()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    QWidget *window = fx.open(u"HTMLViewer"_s);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Bible Commentary by Wendrath | Orvane"_s);
    // The list is ordered by file name, not by the name shown. "Psalm 24.htm" has a space where
    // "Psalm_23.htm" has an underscore, and the space has the lower code, so 24 stands before 23.
    QCOMPARE(rows(window),
             (QStringList{u"Genesis 1"_s, u"Psalm 24"_s, u"Psalm 23"_s, u"Ruth 1"_s}));
    QVERIFY(shown(window).isEmpty());

    select(window, u"Psalm 23"_s);
    QCOMPARE(shown(window), u"The LORD is my shepherd & guide"_s);
    select(window, u"Ruth 1"_s);
    QCOMPARE(shown(window), u"Café in Moab"_s);

    // Listed from a name with a space, but its entry leads to "Psalm_24.htm".
    select(window, u"Psalm 24"_s);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Error"_s);
    QCOMPARE(fx.dialogs.last().text, u"File not found."_s);
    // The failed load leaves the page shown before it in place.
    QCOMPARE(shown(window), u"Café in Moab"_s);
}

void TestHtmlViewer::search_and_sort()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    QWidget *window = fx.open(u"HTMLViewer"_s);
    auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
    auto *sort = window->findChild<QComboBox *>(u"sort_combo"_s);

    // The descending order goes by the names shown, so Psalm 24 comes before Psalm 23 here too.
    // The reverse of the opening order would have put 23 first.
    sort->setCurrentText(u"DESC"_s);
    QCOMPARE(rows(window),
             (QStringList{u"Ruth 1"_s, u"Psalm 24"_s, u"Psalm 23"_s, u"Genesis 1"_s}));
    // "Sort" is only the caption of the box; choosing it leaves the rows as they are.
    sort->setCurrentText(u"Sort"_s);
    QCOMPARE(rows(window).first(), u"Ruth 1"_s);

    field->setText(u" PSALM "_s);
    QCOMPARE(rows(window).size(), 4); // only Enter or "Search" filters
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(rows(window), (QStringList{u"Psalm 24"_s, u"Psalm 23"_s}));
    // A field with nothing but spaces brings back the whole list at once, without Enter. The rows
    // return in the opening order, not in the descending one chosen before.
    field->setText(u"  "_s);
    QCOMPARE(rows(window),
             (QStringList{u"Genesis 1"_s, u"Psalm 24"_s, u"Psalm 23"_s, u"Ruth 1"_s}));
}

void TestHtmlViewer::font_size_from_preferences_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<int>("size");
    QTest::newRow("none") << QByteArray() << 14;
    // A stored size above 24 is brought down to 24, but one below it is taken as it is, even if
    // the steps of two would not reach it from the default.
    QTest::newRow("above the limit") << R"({"font_size": 30})"_ba << 24;
    QTest::newRow("odd, and it stays odd") << R"({"font_size": 23})"_ba << 23;
    // Written with a decimal point, 18.0 is not taken as an integer, so the default of 14 applies.
    QTest::newRow("not an integer") << R"({"font_size": 18.0})"_ba << 14;
}

void TestHtmlViewer::font_size_from_preferences()
{
    QFETCH(QByteArray, preferences);
    QFETCH(int, size);
    test::ToolWindowFixture fx;
    // The first row writes no file, which tests the default without any stored preferences.
    if (!preferences.isEmpty())
        fx.dir.write(u"preferences.json"_s, preferences);
    auto *window = fx.open_as<HTMLViewer>(u"HTMLViewer"_s);
    QCOMPARE(window->text_actions().font_size, size);
    auto *view = window->findChild<QTextEdit *>(u"text_view"_s);
    QVERIFY(view->styleSheet().contains(u"font-size: %1px"_s.arg(size)));
    QVERIFY(view->styleSheet().contains(u"background-color: white; color: green"_s));
    // A step from an odd start passes the limit once.
    window->increase_font_size();
    window->increase_font_size();
    // A step adds 2 as long as the size is below 24. From 14 two steps give 18; 24 stays; 23 goes
    // to 25 and the second step does nothing.
    QCOMPARE(window->text_actions().font_size, size == 23 ? 25 : qMin(size + 4, 24));
}

void TestHtmlViewer::save_as_txt_saves_the_page_text()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    auto *window = fx.open_as<HTMLViewer>(u"HTMLViewer"_s);
    // With no page chosen there is nothing to save, and the message comes without any file answer
    // being prepared.
    window->save_to_txt();
    QCOMPARE(fx.dialogs.last().title, u"No HTML Selected"_s);

    select(window, u"Psalm 23"_s);
    // The fixture's dialogs answer the question for a file name from this list, so it has to be
    // filled before the save is started.
    fx.dialogs.file_answers = {fx.dir.file(u"psalm.txt"_s)};
    window->save_to_txt();
    // The file holds the text as shown, with the entity decoded and without tags, style or script.
    QCOMPARE(fx.dir.read(u"psalm.txt"_s), "The LORD is my shepherd & guide"_ba);
    QCOMPARE(fx.dialogs.last().text,
             u"The HTML has been saved as TXT to: "_s + fx.dir.file(u"psalm.txt"_s));
}

QTEST_MAIN(TestHtmlViewer)
#include "test_html_viewer.moc"
