/*
 * Drives the reader's main window, BibleReaderApp, through start-up, menus, themes, tool launching
 * and closing. Each test builds its own ReaderFixture, which holds a data folder and records
 * dialogs and opened URLs, starts the reader from it and then operates the controls found through
 * ReaderWidgets. fx.start(false) gives the window while it is still loading, so tests that need
 * the default version loaded write KJV.json first and use fx.start() or wait for the title to
 * change. Many tests put a StandInWindow in place of a real tool, and must register it before the
 * click that opens it.
 */
#include "reader/core/book_tree_model.h"
#include "reader/widgets/main_window.h"
#include "platform/tool_registry.h"
#include "reader_fixture.h"
#include "reader_widgets.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// A tool window that remembers what it was opened with.
class StandInWindow : public QWidget
{
public:
    // Qt::Window keeps the widget a separate window even when it has a parent; without the flag it
    // would be drawn inside that parent.
    explicit StandInWindow(const ToolContext &context, bool refuse_close = false)
        : QWidget(context.parent, context.parent ? Qt::Window : Qt::WindowFlags())
        , received(context)
        , refuses(refuse_close)
    {}

    // A copy of the context, so a test can check the version and call the callback after the
    // launch has returned.
    ToolContext received;
    bool refuses;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Ignoring the event makes close() return false and leaves the window visible, like a tool
        // that will not close over unsaved work.
        if (refuses)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

// Registers a stand-in window tool under `name`; `loads` counts how often its unit was set up.
void add_stand_in(ToolRegistry &registry,
                  const QString &name,
                  int *loads = nullptr,
                  bool refuse_close = false)
{
    // Two functions are nested here. The outer one sets the unit up and does the counting; the
    // inner one, wrapped by window_tool, makes a window for each opening. `loads` is kept as a
    // pointer, so the counter must outlive any loading of the tool.
    registry.add(name, [loads, refuse_close] {
        if (loads)
            ++*loads;
        return window_tool([refuse_close](const ToolContext &context) {
            ToolContext top_level = context;
            top_level.parent = nullptr;
            return new StandInWindow(top_level, refuse_close);
        });
    });
}

QList<QWidget *> visible_stand_ins()
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // StandInWindow has no Q_OBJECT macro, so qobject_cast could not tell it from other
        // widgets. Closed windows that have not been deleted are left out by the visibility check.
        if (dynamic_cast<StandInWindow *>(widget) && widget->isVisible())
            found.append(widget);
    }
    return found;
}

QPushButton *module_button(BibleReaderApp &reader, const QString &key)
{
    // Buttons are found by object name, "module_" and the key. An unknown key gives null, which
    // callers click without checking, so the key must exist.
    return widgets(reader).module_bar->findChild<QPushButton *>(u"module_"_s + key);
}

QMenu *menu_named(BibleReaderApp &reader, const QString &title)
{
    // Compares the full title and gives null when no menu has it.
    for (QAction *action : reader.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

} // namespace

// QtTest runs the slots in the order declared, and a slot ending in _data supplies the rows for
// the one it is named after. No fixture is shared: each test makes its own, so files and messages
// do not carry over.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void start_up_depends_on_default_version_data();
    void start_up_depends_on_default_version();
    void module_bar_labels_and_order();
    void menus_entries_shortcuts_and_checks_data();
    void menus_entries_shortcuts_and_checks();
    void theme_menu_and_selector_follow_the_theme();
    void tools_are_initialised_at_first_request_only();
    void missing_tools_do_nothing();
    void single_instance_kinds_are_raised_multi_instance_kinds_open_again();
    void menu_tools_receive_the_callback_and_version();
    void menu_tool_failure_shows_its_message();
    void quiz_reads_its_questions_first();
    void open_reference_in_reader();
    void closing_closes_every_tool_window();
    void help_and_manual_data();
    void help_and_manual();
    void every_control_has_an_accessible_name_and_tab_follows_the_layout();
    void versions_without_a_file_are_marked();
};

void TestMainWindow::start_up_depends_on_default_version_data()
{
    QTest::addColumn<bool>("with_kjv");
    QTest::newRow("KJV.json present") << true;
    QTest::newRow("KJV.json absent") << false;
}

void TestMainWindow::start_up_depends_on_default_version()
{
    QFETCH(bool, with_kjv);
    ReaderFixture fx;
    if (with_kjv)
        fx.write_versions({u"KJV"_s});
    // The window is already shown at its full size here, with loading still to come, and that is
    // the state the next three checks look at.
    BibleReaderApp &reader = fx.start(false);
    QCOMPARE(reader.windowTitle(), u"Orvane Lite - Loading..."_s);
    QVERIFY(reader.isVisible());
    QCOMPARE(reader.geometry().size(), QSize(1024, 750));

    if (with_kjv) {
        // Loading finishes from the event loop, so the title is polled and not compared once.
        QTRY_COMPARE(reader.windowTitle(), u"Orvane Lite"_s);
        QVERIFY(!reader.is_initializing());
        QVERIFY(widgets(reader).tree_model->rowCount() > 0);
    } else {
        // What the timer runs changes nothing without the default version.
        reader.delayed_initialization();
        QCOMPARE(reader.windowTitle(), u"Orvane Lite - Loading..."_s);
        QVERIFY(reader.is_initializing());
        QCOMPARE(widgets(reader).tree_model->rowCount(), 0);
        // The failure is reported in the text view only, so a first start is not met by a message
        // box.
        QVERIFY(fx.dialogs.messages.isEmpty());
        // The view says what failed, in the loader's words, and how to mend it.
        const QString said = widgets(reader).text_widget->toPlainText();
        QVERIFY2(said.contains(u"KJV.json"_s) && said.contains(u"orvane-import"_s),
                 qPrintable(said));
    }
}

void TestMainWindow::module_bar_labels_and_order()
{
    ReaderFixture fx;
    BibleReaderApp &reader = fx.start(false);
    // Read row by row, four to a row: "Bible Dictionary" has index 5, so it is expected in row 1,
    // column 1.
    const QStringList expected = {
        u"Bible Trivia"_s,      u"Bible Visual Guide"_s,  u"Topical Bible"_s,
        u"Bible Concordance"_s, u"Subject Bible Index"_s, u"Bible Dictionary"_s,
        u"Bible Commentary"_s,  u"Bible MP3"_s,           u"Bible Quiz"_s,
        u"Parallel Bible"_s,    u"Strong's Greek"_s,      u"Strong's Hebrew"_s,
    };
    auto *grid = qobject_cast<QGridLayout *>(widgets(reader).module_bar->layout());
    QVERIFY(grid);
    // Checked before the loop, so that a button beyond the twelve expected is noticed too.
    QCOMPARE(grid->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        auto *button = qobject_cast<QPushButton *>(grid->itemAtPosition(i / 4, i % 4)->widget());
        QVERIFY(button);
        QCOMPARE(button->text(), expected[i]);
        QCOMPARE(button->toolTip(), u"Open "_s + expected[i]);
        QCOMPARE(button->height(), 40);
    }
}

void TestMainWindow::menus_entries_shortcuts_and_checks_data()
{
    // Each entry: "text|shortcut|state" where state is "" (not checkable), "on" or "off";
    // "-" is a separator.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("File") << u"File"_s << QStringList{u"Save to TXT||"_s,
                                                      u"-"_s,
                                                      u"Print...|Ctrl+P|"_s,
                                                      u"Print to PDF||"_s,
                                                      u"Word Counter||"_s,
                                                      u"-"_s,
                                                      u"Exit||"_s};
    QTest::newRow("Tools") << u"Tools"_s
                           << QStringList{u"Search All Versions...|Ctrl+Shift+F|"_s,
                                          u"-"_s,
                                          u"Course Tracker||"_s,
                                          u"Jotwell||"_s,
                                          u"-"_s,
                                          u"Reading Plan||"_s,
                                          u"Cross References||"_s,
                                          u"Bookmarks||"_s,
                                          u"Study Journal||"_s,
                                          u"Memorization Trainer||"_s,
                                          u"Random Bible Generator||"_s,
                                          u"-"_s,
                                          u"Backup User Data...||"_s,
                                          u"Restore User Data...||"_s,
                                          u"-"_s,
                                          u"Bible Assistant|Ctrl+Shift+B|"_s};
    // The on and off states are those of a fresh data folder, so a changed default setting changes
    // this row.
    QTest::newRow("View") << u"View"_s
                          << QStringList{u"Home Page|Ctrl+H|"_s,
                                         u"-"_s,
                                         u"Toggle Fullscreen|F11|off"_s,
                                         u"Toggle Menu Bar|Ctrl+M|on"_s,
                                         u"Toggle Banner|Ctrl+B|on"_s,
                                         u"Toggle Module Bar|Ctrl+Shift+G|on"_s,
                                         u"Strong's Numbers||off"_s,
                                         u"Words of Jesus in Red||off"_s,
                                         u"Added Words in Italics||off"_s,
                                         u"Divine Name in Small Capitals||off"_s,
                                         u"Psalm Titles||off"_s,
                                         u"Notes||off"_s,
                                         u"-"_s,
                                         u"Toggle Transparency|Ctrl+T|off"_s};
    // Theme opens a submenu and cannot be checked itself, so it has no state. Its entries are
    // covered by the theme test.
    QTest::newRow("Settings") << u"Settings"_s
                              << QStringList{u"Preferences||"_s, u"-"_s, u"Theme||"_s};
    QTest::newRow("Help") << u"Help"_s
                          << QStringList{u"Help||"_s, u"Manual||"_s, u"About||"_s, u"Credits||"_s};
}

void TestMainWindow::menus_entries_shortcuts_and_checks()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    ReaderFixture fx;
    BibleReaderApp &reader = fx.start(false);

    QStringList titles;
    for (QAction *action : reader.menuBar()->actions())
        titles << action->text();
    // The whole menu bar is compared in every row, so an added or moved menu fails each of them.
    QCOMPARE(titles, (QStringList{u"File"_s, u"Tools"_s, u"View"_s, u"Settings"_s, u"Help"_s}));

    QMenu *found = menu_named(reader, menu);
    QVERIFY(found);
    QStringList actual;
    for (QAction *action : found->actions()) {
        if (action->isSeparator()) {
            actual << u"-"_s;
            continue;
        }
        // QAction offers its own text as the tool tip when none was set, so a tip that is merely
        // not empty proves nothing. It must also differ from the text.
        QVERIFY2(!action->toolTip().isEmpty() && action->toolTip() != action->text(),
                 qPrintable(action->text()));
        const QString state =
            action->isCheckable() ? (action->isChecked() ? u"on"_s : u"off"_s) : QString();
        // Gives, for example, "Toggle Fullscreen|F11|off" for a checkable entry and "Help||" for a
        // plain one.
        actual << action->text() + u'|' + action->shortcut().toString() + u'|' + state;
    }
    QCOMPARE(actual, entries);
}

void TestMainWindow::theme_menu_and_selector_follow_the_theme()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    // Written before the start, because the reader takes up the stored theme while it is being
    // built.
    fx.dir.write(u"current_theme.json"_s, R"({"current_theme": "matrix"})");
    BibleReaderApp &reader = fx.start();

    QCOMPARE(widgets(reader).theme_actions().size(), 15);
    QVERIFY(widgets(reader).theme_action(u"matrix"_s)->isChecked());
    QCOMPARE(widgets(reader).theme_combo->currentText(), u"Matrix"_s);
    QCOMPARE(widgets(reader).theme_action(u"royal_blue"_s)->toolTip(), u"Apply Royal Blue theme"_s);

    // Attached after the start, so it counts only the change made below. Exactly one signal is
    // expected even though the selector is updated as well: its update must not set the theme a
    // second time.
    QSignalSpy changes(&theme_manager(), &ThemeManager::theme_changed);
    widgets(reader).theme_action(u"royal_blue"_s)->trigger();
    QCOMPARE(theme_manager().get_current_theme(), u"royal_blue"_s);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(widgets(reader).theme_combo->currentText(), u"Royal Blue"_s);
    // The marks behave as one exclusive group: royal_blue is marked and matrix has lost its mark.
    int checked = 0;
    for (QAction *action : widgets(reader).theme_actions())
        checked += action->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(reader.styleSheet().contains(u"#1e3a8a"_s));

    // Now the other direction: a choice in the selector has to set the theme and move the mark in
    // the menu.
    widgets(reader).theme_combo->setCurrentText(u"Ash"_s);
    QCOMPARE(theme_manager().get_current_theme(), u"ash"_s);
    QVERIFY(widgets(reader).theme_action(u"ash"_s)->isChecked());

    // A key the table lacks changes nothing, and the mark stays on the theme in use.
    reader.change_theme(u"Dark"_s);
    QCOMPARE(theme_manager().get_current_theme(), u"ash"_s);
    QVERIFY(widgets(reader).theme_action(u"ash"_s)->isChecked());
}

void TestMainWindow::tools_are_initialised_at_first_request_only()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    int loads = 0;
    BibleReaderApp &reader = fx.start(false);
    // Registered before loading is finished, so the count would also show a tool set up during
    // start-up.
    add_stand_in(reader.tools(), u"BibleConcordance"_s, &loads);
    QTRY_COMPARE(reader.windowTitle(), u"Orvane Lite"_s);
    QCOMPARE(loads, 0);
    QVERIFY(!reader.tools().is_loaded(u"BibleConcordance"_s));

    module_button(reader, u"concordance"_s)->click();
    QCOMPARE(loads, 1);
    module_button(reader, u"concordance"_s)->click();
    // The second click opens a second window from the unit already set up: two windows, still one
    // load.
    QCOMPARE(loads, 1);
    QCOMPARE(visible_stand_ins().size(), 2);

    // An unknown name gives null and does not throw.
    QCOMPARE(reader.tools().lazy_import(u"NoSuchTool"_s), nullptr);
}

void TestMainWindow::missing_tools_do_nothing()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    // Without any tool registered, as before the first tool of each kind exists.
    reader.tools() = ToolRegistry();
    // Taken after the registry is emptied and before the first click, so any window opened by the
    // actions below changes the count.
    const int before = QApplication::topLevelWidgets().size();

    for (QPushButton *button : widgets(reader).module_bar->findChildren<QPushButton *>())
        button->click();
    reader.launcher().open(u"no such kind");
    for (const QString &menu : {u"File"_s, u"Tools"_s, u"Help"_s}) {
        for (QAction *action : menu_named(reader, menu)->actions()) {
            // The entries passed over do something without a registered tool, such as closing the
            // reader or opening a file, a dialog or the manual. What is left, separators aside,
            // has to go through the registry and find nothing.
            if (!action->isSeparator() && action->text() != u"Exit"_s &&
                action->text() != u"Help"_s && action->text() != u"Manual"_s &&
                !action->text().startsWith(u"Print"_s) && action->text() != u"Save to TXT"_s)
                action->trigger();
        }
    }
    widgets(reader).assistant_btn->click();

    QVERIFY(reader.launcher().registered_windows().isEmpty());
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    QVERIFY(fx.dialogs.messages.isEmpty());
    QVERIFY(reader.isVisible());
}

void TestMainWindow::single_instance_kinds_are_raised_multi_instance_kinds_open_again()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    add_stand_in(reader.tools(), u"parallel_main"_s);
    add_stand_in(reader.tools(), u"assistant"_s);
    add_stand_in(reader.tools(), u"TriviaGUI"_s);

    module_button(reader, u"parallel"_s)->click();
    // A QPointer turns null if the window is deleted, so the checks below cannot touch a dead one.
    QPointer<QWidget> first = reader.launcher().kept_window(u"parallel_window"_s);
    QVERIFY(first && first->isVisible());
    module_button(reader, u"parallel"_s)->click();
    QCOMPARE(reader.launcher().kept_window(u"parallel_window"_s), first);
    QCOMPARE(visible_stand_ins().size(), 1);

    first->close();
    module_button(reader, u"parallel"_s)->click();
    QVERIFY(reader.launcher().kept_window(u"parallel_window"_s) != first);
    // The closed window still exists and stays registered beside the new one, which makes two.
    QCOMPARE(reader.launcher().registered_windows().size(), 2);

    widgets(reader).assistant_btn->click();
    // The button and the menu entry share one kept window, so the second request raises the first
    // window. One parallel window and one assistant make two.
    QVERIFY(choose(reader, u"Tools"_s, u"Bible Assistant"_s));
    QCOMPARE(visible_stand_ins().size(), 2);
    QVERIFY(reader.launcher().kept_window(u"assistant_dialog"_s));

    module_button(reader, u"trivia"_s)->click();
    QPointer<QWidget> trivia = reader.launcher().kept_window(u"trivia_window"_s);
    module_button(reader, u"trivia"_s)->click();
    // The kept window is now the newer one, while the older stays open although the launcher no
    // longer keeps it under this key.
    QVERIFY(reader.launcher().kept_window(u"trivia_window"_s) != trivia);
    QVERIFY(trivia && trivia->isVisible());
    // One parallel window, one assistant and two trivia windows.
    QCOMPARE(visible_stand_ins().size(), 4);
}

void TestMainWindow::menu_tools_receive_the_callback_and_version()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s});
    BibleReaderApp &reader = fx.start();
    add_stand_in(reader.tools(), u"ReadingPlanWindow"_s);
    // Chosen after the start, so the tool has to receive the version now shown and not the one
    // loaded first.
    widgets(reader).version_combo->setCurrentText(u"NET"_s);

    // The position counts separators: search, separator, Course Tracker, Jotwell, separator, then
    // Reading Plan at 5. An entry added above it moves this number.
    menu_named(reader, u"Tools"_s)->actions().at(5)->trigger(); // "Reading Plan"
    auto *plan =
        dynamic_cast<StandInWindow *>(reader.launcher().kept_window(u"reading_plan_window"_s));
    QVERIFY(plan);
    QCOMPARE(plan->received.version, u"NET"_s);
    QVERIFY(reader.launcher().registered_windows().contains(plan));

    // The callback shows the reference through the reader's search box.
    plan->received.open_reference(u"John 3:16"_s);
    QCOMPARE(widgets(reader).search_input->text(), u"John 3:16"_s);
}

void TestMainWindow::menu_tool_failure_shows_its_message()
{
    ReaderFixture fx;
    BibleReaderApp &reader = fx.start(false);
    reader.tools().add(u"BookmarkManager"_s, [] {
        // The return type must be written out, since a lambda that only throws would be deduced to
        // return void and would not fit a function that makes a window.
        return window_tool([](const ToolContext &) -> QWidget * {
            throw std::runtime_error("bookmarks.json is locked");
        });
    });
    QVERIFY(choose(reader, u"Tools"_s, u"Bookmarks"_s));
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Error"_s);
    // The launcher puts its own words, with the tool's name, before the exception's text.
    QCOMPARE(fx.dialogs.last().text, u"Failed to open bookmarks: bookmarks.json is locked"_s);
    QVERIFY(reader.launcher().registered_windows().isEmpty());
}

void TestMainWindow::quiz_reads_its_questions_first()
{
    ReaderFixture fx;
    BibleReaderApp &reader = fx.start(false);

    // Written while the reader is running: the questions are read at the click, so each new file
    // counts at the next one. Questions are numbered from 1 in the message.
    fx.dir.write(u"quiz.xml"_s, "<quiz><que><text>Who?</text></que></quiz>");
    module_button(reader, u"quiz"_s)->click();
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Error"_s);
    QCOMPARE(fx.dialogs.last().text,
             u"Failed to load quiz: question 1 in quiz.xml has no \"correct\" element"_s);

    // Well-formed but without questions, which is a warning and not an error.
    fx.dir.write(u"quiz.xml"_s, "<quiz/>");
    module_button(reader, u"quiz"_s)->click();
    QCOMPARE(fx.dialogs.last().kind, u"warning"_s);
    QCOMPARE(fx.dialogs.last().title, u"No Questions"_s);
    QCOMPARE(fx.dialogs.last().text, u"No valid questions found for the quiz."_s);
    // Neither failure may leave a quiz window behind.
    QVERIFY(reader.launcher().registered_windows().isEmpty());

    QByteArray three = "<quiz>";
    // Every question here has its text, one correct answer and two wrong ones.
    for (int i = 1; i <= 3; ++i)
        three += "<que><text>Q" + QByteArray::number(i) +
                 "</text><correct>A</correct><wrong>B</wrong><wrong>C</wrong></que>";
    fx.dir.write(u"quiz.xml"_s, three + "</quiz>");
    // The two failures above are still in the record, so success is shown by the count not
    // growing.
    const qsizetype messages = fx.dialogs.messages.size();
    module_button(reader, u"quiz"_s)->click();
    QWidget *quiz = reader.launcher().kept_window(u"quiz_window"_s);
    QVERIFY(quiz && quiz->isVisible());
    QCOMPARE(quiz->windowTitle(), u"Bible Quiz Bee"_s);
    QCOMPARE(fx.dialogs.messages.size(), messages);
}

void TestMainWindow::open_reference_in_reader()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    // The word is only set, not searched for, so that any change in the box or the view comes from
    // the calls below.
    widgets(reader).search_input->setText(u"love"_s);
    const QString shown = widgets(reader).text_widget->document()->toHtml();

    // An empty reference must be ignored; clearing the box would lose what the user typed.
    reader.open_reference_in_reader(QString());
    QCOMPARE(widgets(reader).search_input->text(), u"love"_s);
    QCOMPARE(widgets(reader).text_widget->document()->toHtml(), shown);

    // The same callback that tools are given, called directly without opening one.
    reader.open_reference_callback()(u"John 3:16"_s);
    QCOMPARE(widgets(reader).search_input->text(), u"John 3:16"_s);
}

void TestMainWindow::closing_closes_every_tool_window()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    add_stand_in(reader.tools(), u"BibleConcordance"_s);
    add_stand_in(reader.tools(), u"StrongsGreek"_s);
    // The last argument makes this window refuse to close.
    add_stand_in(reader.tools(), u"NoteApp"_s, nullptr, true);
    reader.tools().add(u"WordCountGUI"_s, [] {
        return window_tool([](const ToolContext &) {
            auto *window = new QWidget;
            // This window deletes itself when closed, so the reader must not go on using its
            // pointer afterwards.
            window->setAttribute(Qt::WA_DeleteOnClose);
            return window;
        });
    });

    module_button(reader, u"concordance"_s)->click();
    module_button(reader, u"concordance"_s)->click();
    module_button(reader, u"strongsgreek"_s)->click();
    QVERIFY(choose(reader, u"Tools"_s, u"Jotwell"_s));
    QVERIFY(choose(reader, u"File"_s, u"Word Counter"_s));
    QPointer<QWidget> self_deleting = reader.launcher().kept_window(u"word_counter_window"_s);
    self_deleting->close();
    // Qt deletes such a window later, from the event loop, so the pointer has to be polled.
    QTRY_VERIFY(!self_deleting);

    // A window unknown to the reader but registered by a tool is closed as well.
    auto *extra = new QWidget;
    extra->show();
    reader.launcher().register_window(extra);
    // A null window must do no harm, either now or when the reader closes everything.
    reader.launcher().register_window(nullptr);

    QCOMPARE(visible_stand_ins().size(), 4);
    // The reader closes although one tool window refuses to.
    QVERIFY(reader.close());
    QVERIFY(!reader.isVisible());
    QVERIFY(!extra->isVisible());
    // Only the window that refused is still up, and it does not keep the process alive.
    const QList<QWidget *> left = visible_stand_ins();
    QCOMPARE(left.size(), 1);
    // Qt ends the program when the last window with this attribute has closed, so a window still
    // open must not have it.
    QVERIFY(!left.first()->testAttribute(Qt::WA_QuitOnClose));
}

void TestMainWindow::help_and_manual_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first_line");
    QTest::newRow("help missing") << u"help.txt"_s << false << u"Help Not Found"_s
                                  << u"help.txt not found."_s;
    QTest::newRow("manual missing") << u"manual.html"_s << false << u"Manual Not Found"_s
                                    << u"Manual file (manual.html) not found."_s;
    // The name is in capitals, so the file has to be found whatever its case, even where the file
    // system tells cases apart.
    QTest::newRow("help present") << u"HELP.TXT"_s << true << u"Failed to open help: "_s
                                  << QString();
    QTest::newRow("manual present") << u"manual.html"_s << true << QString() << QString();
}

void TestMainWindow::help_and_manual()
{
    QFETCH(QString, file);
    QFETCH(bool, present);
    QFETCH(QString, title); // for a present file: the start of the failure text
    QFETCH(QString, first_line);
    ReaderFixture fx;
    BibleReaderApp &reader = fx.start(false);
    // The file is written after the start, so it must be looked up when help or the manual is
    // opened.
    if (present)
        fx.dir.write(file, "text");
    const auto open = [&reader, &file] {
        if (file.compare(u"help.txt"_s, Qt::CaseInsensitive) == 0)
            reader.open_help();
        else
            reader.open_manual();
    };

    open();
    if (present && file == u"manual.html"_s) {
        // The manual opens in the program's own window, not through the desktop.
        QVERIFY(fx.dialogs.messages.isEmpty());
        // An opened URL here would mean that the manual had been handed to the desktop.
        QVERIFY(fx.dialogs.opened_urls.isEmpty());
        QWidget *manual = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == u"Orvane Lite Manual"_s)
                manual = window;
        }
        QVERIFY(manual);
        QCOMPARE(manual->findChild<QTextBrowser *>()->toPlainText(), u"text"_s);
        manual->close();
        return;
    }
    if (present) {
        QVERIFY(fx.dialogs.messages.isEmpty());
        QCOMPARE(fx.dialogs.opened_urls.size(), 1);
        // The URL must carry the name as it is on disk, HELP.TXT, or it would lead nowhere on a
        // case-sensitive file system.
        QCOMPARE(fx.dialogs.opened_urls.first(), QUrl::fromLocalFile(fx.dir.file(file)));
        // The first opening succeeded. The recorder now reports failure, as when the desktop has
        // no program for the file, and the same request must end in an error message.
        fx.dialogs.open_url_result = false;
        open();
        QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
        QCOMPARE(fx.dialogs.last().title, u"Error"_s);
        QVERIFY2(fx.dialogs.last().text.startsWith(title), qPrintable(fx.dialogs.last().text));
        return;
    }
    QVERIFY(fx.dialogs.opened_urls.isEmpty());
    QCOMPARE(fx.dialogs.last().kind, u"warning"_s);
    QCOMPARE(fx.dialogs.last().title, title);
    const QStringList lines = fx.dialogs.last().text.split(u'\n');
    // The message has two lines: what is missing, then the folder that was searched, written in
    // the platform's own form.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], first_line);
    QCOMPARE(lines[1], u"Searched in: "_s + QDir::toNativeSeparators(fx.dir.path()));
}

void TestMainWindow::every_control_has_an_accessible_name_and_tab_follows_the_layout()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    QStringList unnamed;
    for (QWidget *widget : reader.findChildren<QWidget *>()) {
        // A control that is hidden or cannot take the focus is not one the user lands on, so it
        // needs no name here.
        if (!widget->isVisibleTo(&reader) || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // The name is asked for as a screen reader asks for it, so one that Qt derives, such as a
        // button's text, counts as well.
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(widget);
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                           widget->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));

    const ReaderWidgets ui(reader);
    const QList<QWidget *> expected = {ui.version_combo, ui.theme_combo,       ui.search_input,
                                       ui.search_button, ui.decrease_font_btn, ui.increase_font_btn,
                                       ui.assistant_btn};
    const auto next_tab_stop = [&reader](QWidget *widget) {
        // The focus chain also holds hidden widgets and ones Tab does not stop at, so these are
        // passed over. The chain is a ring, so the walk ends at the starting control at the
        // latest.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&reader));
        return widget;
    };
    for (qsizetype i = 1; i < expected.size(); ++i)
        QCOMPARE(next_tab_stop(expected[i - 1]), expected[i]);
    // After the last control of the bar, Tab goes on to the first module button.
    QCOMPARE(next_tab_stop(ui.assistant_btn), reader.findChild<QWidget *>(u"module_trivia"_s));
}

void TestMainWindow::versions_without_a_file_are_marked()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"WEB"_s});
    BibleReaderApp &reader = fx.start();
    QComboBox *combo = ReaderWidgets(reader).version_combo;
    const auto item = [combo](const QString &version) {
        // Items can be reached this way only while the selector uses a QStandardItemModel, and the
        // version must be in the list.
        return qobject_cast<QStandardItemModel *>(combo->model())->item(combo->findText(version));
    };

    combo->showPopup();
    QVERIFY(item(u"KJV"_s)->isEnabled());
    QVERIFY(item(u"WEB"_s)->isEnabled());
    QCOMPARE(item(u"WEB"_s)->toolTip(), QString());
    // A version without a file stays in the list but cannot be chosen, and its tool tip says what
    // to add.
    QVERIFY(!item(u"NET"_s)->isEnabled());
    QCOMPARE(item(u"NET"_s)->toolTip(),
             u"Add NET.json to the program's folder to read this version."_s);
    // The name shown and the file's name differ here, so the tip has to give the file's.
    QCOMPARE(item(u"Tok Pisin"_s)->toolTip(),
             u"Add tpikjpb.json to the program's folder to read this version."_s);
    // This text is made by the importer, so the tip gives the command to run.
    QVERIFY(item(u"KJV_Strongs"_s)->toolTip().contains(u"orvane-import engKJV2006eb"_s));
    combo->hidePopup();

    // The keyboard passes over NET, between KJV and WEB, to the next version there is.
    combo->setFocus();
    QCOMPARE(combo->currentText(), u"KJV"_s);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), u"WEB"_s);
    // Waits until the switch to WEB is finished before the data folder is changed.
    QTRY_COMPARE(reader.windowTitle(), u"Orvane Lite"_s);

    // A file copied in while the program runs is offered when the user next comes to the list.
    fx.write_versions({u"NET"_s});
    // No pointer moves in a test, so its arrival over the selector is sent by hand. sendEvent
    // delivers at once, which allows an event on the stack and a check on the next line.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(combo, &enter);
    QVERIFY(item(u"NET"_s)->isEnabled());
    QCOMPARE(item(u"NET"_s)->toolTip(), QString());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
