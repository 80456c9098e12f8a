// The trivia window, opened through the registry as the reader opens it.
#include "records/notes_file.h"
#include "reference/trivia_gui.h"
#include "tool_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Titles start with small and capital letters, one occurs twice with different texts, and one
// looks like an HTML tag. The markup is escaped, so the XML parser delivers it as plain text and
// it is left to the window whether to render it. The last article has a text element that is
// empty, which is accepted, unlike one that is absent.
const QByteArray trivia = QByteArray(
    R"(<trivias>)"
    R"(  <trivia name="moses in the bulrushes"><text>&lt;p&gt;An ark of &lt;b&gt;bulrushes&lt;/b&gt;&lt;/p&gt;</text></trivia>)"
    R"(  <trivia name="Moses on Sinai"><text>Two tables of stone</text></trivia>)"
    R"(  <trivia name="Zion"><text>The city of David</text></trivia>)"
    R"(  <trivia name="Moses on Sinai"><text>The later text</text></trivia>)"
    R"(  <trivia name="&lt;img src=x&gt;"><text/></trivia>)"
    R"(</trivias>)");

// Gives the titles in the order the list shows them, so one comparison checks both content and
// order.
QStringList rows(QWidget *window)
{
    auto *list = window->findChild<QListWidget *>(u"title_list"_s);
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// When a title occurs twice, the first row with it is taken. The match is on the exact text, so a
// part of a title selects nothing.
void select(QWidget *window, const QString &title)
{
    auto *list = window->findChild<QListWidget *>(u"title_list"_s);
    list->setCurrentItem(list->findItems(title, Qt::MatchExactly).value(0));
}

QTextEdit *view(QWidget *window)
{
    return window->findChild<QTextEdit *>(u"text_view"_s);
}

} // namespace

class TestTriviaGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void no_window_data();
    void no_window();
    void order_search_and_sort();
    void article_shown_from_its_top();
    void ctrl_h_adds_the_selection_to_notes();
};

void TestTriviaGui::no_window_data()
{
    QTest::addColumn<QByteArray>("xml");
    // An empty array stands for no file at all: no_window() then skips the write.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not well-formed") << "<trivias><trivia name='A'><text>x</text>"_ba;
    // The first article is complete, yet the window must not open: a single article without a text
    // element rejects the whole file.
    QTest::newRow("an article without text")
        << R"(<t><trivia name="A"><text>x</text></trivia><trivia name="B"/></t>)"_ba;
}

void TestTriviaGui::no_window()
{
    QFETCH(QByteArray, xml);
    test::ToolWindowFixture fx;
    if (!xml.isEmpty())
        fx.dir.write(u"trivias.xml"_s, xml);
    QCOMPARE(fx.open(u"TriviaGUI"_s), nullptr);
    // The window stays closed silently; a message box here would count as a failure.
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestTriviaGui::order_search_and_sort()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"trivias.xml"_s, trivia);
    QWidget *window = fx.open(u"TriviaGUI"_s);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Talvo Bible Trivia"_s);
    // File order, a repeated title once per occurrence.
    QCOMPARE(rows(window), (QStringList{u"moses in the bulrushes"_s, u"Moses on Sinai"_s, u"Zion"_s,
                                        u"Moses on Sinai"_s, u"<img src=x>"_s}));

    auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
    auto *search = window->findChild<QPushButton *>(u"search_button"_s);
    search->click(); // an empty field changes nothing
    QCOMPARE(rows(window).size(), 5);
    field->setText(u"MOSES"_s);
    // The field already holds a query that would shorten the list, so five rows after Enter show
    // that only the button starts a search.
    QTest::keyClick(field, Qt::Key_Return); // Enter does not search
    QCOMPARE(rows(window).size(), 5);
    search->click();
    // Both matches ignore case. The file holds "Moses on Sinai" twice, but the search result lists
    // it once.
    QCOMPARE(rows(window), (QStringList{u"moses in the bulrushes"_s, u"Moses on Sinai"_s}));

    // A sort lists every title again, by code point: capitals before small letters.
    window->findChild<QComboBox *>(u"sort_combo"_s)->setCurrentText(u"Z-A"_s);
    // The sort drops the earlier search and, like it, lists the repeated title once, which makes
    // four rows instead of five. In falling order m comes before Z, Z before M, and the sign <
    // (U+003C) last.
    QCOMPARE(rows(window), (QStringList{u"moses in the bulrushes"_s, u"Zion"_s, u"Moses on Sinai"_s,
                                        u"<img src=x>"_s}));
}

void TestTriviaGui::article_shown_from_its_top()
{
    test::ToolWindowFixture fx;
    // Two hundred paragraphs make the article far taller than the view. With a short one the
    // scroll bar would have no range and its value would be 0 whatever the window did.
    fx.dir.write(
        u"trivias.xml"_s,
        R"(<t><trivia name="Long"><text>)"_ba +
            QByteArray("&lt;p&gt;line&lt;/p&gt;").repeated(200) +
            R"(</text></trivia><trivia name="Moses on Sinai"><text>Two</text></trivia><trivia name="&lt;b&gt;x"><text>&lt;i&gt;Later&lt;/i&gt;</text></trivia></t>)"_ba);
    QWidget *window = fx.open(u"TriviaGUI"_s);
    select(window, u"Long"_s);
    QScrollBar *bar = view(window)->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Another article has to come in between: selecting the row that is already current would not
    // change the selection, and the text would not be set again.
    select(window, u"Moses on Sinai"_s);
    select(window, u"Long"_s);
    QCOMPARE(bar->value(), 0);
    QVERIFY(view(window)->isReadOnly());

    // The title is data and shown as text; the article is rich text by format.
    select(window, u"<b>x"_s);
    // The first line still shows its tags, so the title was escaped. The second has lost them, so
    // the article was rendered.
    QCOMPARE(view(window)->toPlainText(), u"<b>x\nLater"_s);
}

void TestTriviaGui::ctrl_h_adds_the_selection_to_notes()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"trivias.xml"_s, trivia);
    QWidget *window = fx.open(u"TriviaGUI"_s);
    // The key presses below are sent to the window, so it has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    select(window, u"Zion"_s);
    // Nothing is selected in the text yet, so the shortcut may only report that. This case has to
    // come before selectAll(), whose selection would remain.
    QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(fx.dialogs.last().title, u"No Text Selected"_s);

    view(window)->selectAll();
    QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(fx.dialogs.last().title, u"Note Added"_s);
    // Reads the notes file back from the test's directory, so the note must have reached the disk
    // and not just the dialog.
    QVERIFY(QString::fromUtf8(fx.dir.read(notes_file_name())).contains(u"The city of David"_s));
}

QTEST_MAIN(TestTriviaGui)
#include "test_trivia_gui.moc"
