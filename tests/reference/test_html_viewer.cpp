// The commentary viewer, opened through the registry as the reader opens it.
#include "reference/html_viewer.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

QStringList rows(QWidget *window)
{
    auto *tree = window->findChild<QTreeWidget *>(u"entry_tree"_s);
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.append(tree->topLevelItem(i)->text(0));
    return out;
}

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
    dir.write(u"Psalm_23.htm"_s,
              "<html><head><style>p{}</style></head><body><p>The LORD is my shepherd &amp; "
              "guide</p><script>x()</script></body></html>");
    dir.write(u"Genesis_1.htm"_s, "<p>In the beginning</p>");
    dir.write(u"Psalm 24.htm"_s, "<p>The earth</p>");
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
};

// The width a field leaves its text inside its frame, padding and margins, as its style draws it.
static int text_room(QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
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
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QString &key : {u"default"_s, u"dark"_s}) {
        theme_manager().set_theme(key);
        QApplication::processEvents();
        auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
        QCOMPARE(field->placeholderText(), u"Enter search term..."_s);
        QVERIFY2(text_room(field) >= field->fontMetrics().horizontalAdvance(field->placeholderText()),
                 qPrintable(u"%1 px for %2 px"_s.arg(text_room(field)).arg(
                     field->fontMetrics().horizontalAdvance(field->placeholderText()))));
    }
}

void TestHtmlViewer::lists_and_shows_pages()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    QWidget *window = fx.open(u"HTMLViewer"_s);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Bible Commentary by Wendrath | Orvane"_s);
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
    QCOMPARE(shown(window), u"Café in Moab"_s);
}

void TestHtmlViewer::search_and_sort()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    QWidget *window = fx.open(u"HTMLViewer"_s);
    auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
    auto *sort = window->findChild<QComboBox *>(u"sort_combo"_s);

    sort->setCurrentText(u"DESC"_s);
    QCOMPARE(rows(window),
             (QStringList{u"Ruth 1"_s, u"Psalm 24"_s, u"Psalm 23"_s, u"Genesis 1"_s}));
    sort->setCurrentText(u"Sort"_s);
    QCOMPARE(rows(window).first(), u"Ruth 1"_s);

    field->setText(u" PSALM "_s);
    QCOMPARE(rows(window).size(), 4); // only Enter or "Search" filters
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(rows(window), (QStringList{u"Psalm 24"_s, u"Psalm 23"_s}));
    field->setText(u"  "_s);
    QCOMPARE(rows(window),
             (QStringList{u"Genesis 1"_s, u"Psalm 24"_s, u"Psalm 23"_s, u"Ruth 1"_s}));
}

void TestHtmlViewer::font_size_from_preferences_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<int>("size");
    QTest::newRow("none") << QByteArray() << 14;
    QTest::newRow("above the limit") << R"({"font_size": 30})"_ba << 24;
    QTest::newRow("odd, and it stays odd") << R"({"font_size": 23})"_ba << 23;
    QTest::newRow("not an integer") << R"({"font_size": 18.0})"_ba << 14;
}

void TestHtmlViewer::font_size_from_preferences()
{
    QFETCH(QByteArray, preferences);
    QFETCH(int, size);
    test::ToolWindowFixture fx;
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
    QCOMPARE(window->text_actions().font_size, size == 23 ? 25 : qMin(size + 4, 24));
}

void TestHtmlViewer::save_as_txt_saves_the_page_text()
{
    test::ToolWindowFixture fx;
    write_pages(fx.dir);
    auto *window = fx.open_as<HTMLViewer>(u"HTMLViewer"_s);
    window->save_to_txt();
    QCOMPARE(fx.dialogs.last().title, u"No HTML Selected"_s);

    select(window, u"Psalm 23"_s);
    fx.dialogs.file_answers = {fx.dir.file(u"psalm.txt"_s)};
    window->save_to_txt();
    QCOMPARE(fx.dir.read(u"psalm.txt"_s), "The LORD is my shepherd & guide"_ba);
    QCOMPARE(fx.dialogs.last().text,
             u"The HTML has been saved as TXT to: "_s + fx.dir.file(u"psalm.txt"_s));
}

QTEST_MAIN(TestHtmlViewer)
#include "test_html_viewer.moc"
