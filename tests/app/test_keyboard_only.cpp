// The program driven by keys alone: each tool window's main job done with the keys a user without
// a pointer would press, and Escape leaving the window for the reader's search box.
#include "reader/widgets/main_window.h"
#include "platform/tool_launcher.h"
#include "reader_fixture.h"
#include "reader_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// A step of a job: a key in angle brackets as a shortcut is written ("<Tab>", "<Shift+Tab>"),
// "*N" after it for N presses ("<Tab*3>"); anything else is typed as text.
void press_step(const QString &step)
{
    static const QRegularExpression key_step(u"^<(.+?)(?:\\*(\\d+))?>$"_s);
    const QRegularExpressionMatch key = key_step.match(step);
    if (!key.hasMatch()) {
        QTest::keyClicks(QApplication::focusWidget(), step);
        return;
    }
    const QKeyCombination combination = QKeySequence(key.captured(1))[0];
    QVERIFY2(combination.key() != Qt::Key_unknown, qPrintable(step));
    const int times = key.captured(2).isEmpty() ? 1 : key.captured(2).toInt();
    for (int time = 0; time < times; ++time) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(step + u": nothing has the focus"_s));
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
    }
}

// What a control shows, as text: a view's text, a label's or button's, a list's rows (a ticked
// row marked "[x] "); or, for "file:NAME", what the program has written to NAME.
QString shown_text(const QWidget *window, const QString &where, const QDir &folder)
{
    if (where.startsWith(u"file:"_s)) {
        QFile file(folder.filePath(where.mid(5)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    const QWidget *widget = window->findChild<QWidget *>(where);
    if (!widget)
        return u"(no "_s + where + u')';
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model()) {
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const bool ticked = index.data(Qt::CheckStateRole) == Qt::Checked;
            rows << (ticked ? u"[x] "_s : QString()) + index.data().toString();
        }
        return rows.join(u'\n');
    }
    return {};
}

// Qt's own test of a Tab stop, as QWidget::focusNextPrevChild makes it, leaving out whether the
// control is enabled: one disabled for now still keeps its place in the order.
bool is_tab_stop(const QWidget *widget, const QWidget *window)
{
    return widget != window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget->focusProxy() && widget->isVisibleTo(window);
}

QString describe(const QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += u' ' + widget->objectName();
    if (!widget->accessibleName().isEmpty())
        text += u" \""_s + widget->accessibleName() + u'"';
    return text;
}

QRect place_in(const QWidget *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Whether `after` is read after `before`: inside it, beside it (they share most of a line) and to
// its right, or lower down. With `columns`, a layout in columns is read one column after the other.
bool reads_after(const QRect &before, const QRect &after, bool columns)
{
    // A control inside another (a list in its scroll area) is read after it.
    if (before.contains(after))
        return true;
    const auto shared = [](int start_a, int end_a, int start_b, int end_b) {
        return std::min(end_a, end_b) - std::max(start_a, start_b);
    };
    const int line = shared(before.top(), before.bottom(), after.top(), after.bottom());
    const bool in_rows = line * 2 >= std::min(before.height(), after.height())
                             ? after.center().x() > before.center().x()
                             : after.top() > before.top();
    if (in_rows || !columns)
        return in_rows;
    const int column = shared(before.left(), before.right(), after.left(), after.right());
    return column * 2 >= std::min(before.width(), after.width())
               ? after.top() > before.top()
               : after.left() > before.left();
}

// What is wrong with the order Tab takes through `window`, one line for each fault.
QStringList tab_order_faults(QWidget *window, bool columns)
{
    QList<QWidget *> chain;
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (chain.contains(widget))
            return {u"the focus chain does not come back to the window"_s};
        if (is_tab_stop(widget, window))
            chain.append(widget);
    }
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (is_tab_stop(widget, window) && !chain.contains(widget))
            faults << describe(widget) + u" is never reached"_s;
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRect before = place_in(window, chain[i - 1]);
        const QRect after = place_in(window, chain[i]);
        if (!reads_after(before, after, columns))
            faults << u"%1 at (%2,%3) then %4 at (%5,%6)"_s
                          .arg(describe(chain[i - 1]))
                          .arg(before.x())
                          .arg(before.y())
                          .arg(describe(chain[i]))
                          .arg(after.x())
                          .arg(after.y());
    }
    return faults;
}

// Tools whose windows are laid out in columns, read down one column before the next.
const QHash<QString, QString> read_in_columns = {
    {u"BibleMediaPlayer"_s, u"the playlist and its buttons, then the volume and repeat beside them"_s},
    {u"MemorizationTrainer"_s, u"the cards and their buttons, then the card shown beside them"_s},
    {u"StudyJournal"_s, u"the search and the entries, then the entry's fields beside them"_s},
};

} // namespace

class TestKeyboardOnly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void main_job_by_keys_alone_data();
    void main_job_by_keys_alone();
    void every_tool_window_tabs_in_reading_order();
    void menu_bars_open_by_f10_data();
    void menu_bars_open_by_f10();
};

void TestKeyboardOnly::main_job_by_keys_alone_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("keys"); // from the control that has the focus on opening
    QTest::addColumn<QString>("shown_in"); // a control's name, or "file:" and a file's
    QTest::addColumn<QString>("expected");

    QTest::newRow("Concordance: a term's verses")
        << u"BibleConcordance"_s
        << QStringList{u"<Tab*2>"_s, u"love"_s, u"<Tab>"_s, u"<Space>"_s, u"<Tab*5>"_s,
                       u"<Down>"_s}
        << u"results_view"_s << u"love"_s;
    QTest::newRow("Subject Index: a subject's verses")
        << u"BibleSubjectIndex"_s
        << QStringList{u"<Tab*2>"_s, u"love"_s, u"<Tab>"_s, u"<Space>"_s, u"<Tab*5>"_s,
                       u"<Down>"_s}
        << u"results_view"_s << u"love"_s;
    QTest::newRow("Strong's Greek: an entry")
        << u"StrongsGreek"_s
        << QStringList{u"agape"_s, u"<Tab>"_s, u"<Space>"_s, u"<Tab*6>"_s, u"<Down>"_s}
        << u"entry_view"_s << u"agape"_s;
    QTest::newRow("Strong's Hebrew: an entry")
        << u"BibleApp"_s
        << QStringList{u"H157"_s, u"<Tab>"_s, u"<Space>"_s, u"<Tab*6>"_s, u"<Down>"_s}
        << u"passage_box"_s << u"157"_s;
    QTest::newRow("Commentary: a chapter's page")
        << u"HTMLViewer"_s << QStringList{u"<Tab*7>"_s, u"<Down>"_s} << u"text_view"_s
        << u"Chronicles"_s;
    QTest::newRow("Topical Bible: a topic's verses")
        << u"BibleTopical"_s
        << QStringList{u"<Tab*2>"_s, u"love"_s, u"<Tab>"_s, u"<Space>"_s, u"<Tab*3>"_s,
                       u"<Down>"_s, u"<Down>"_s}
        << u"text_view"_s << u"love"_s;
    QTest::newRow("Trivia: a question's answer")
        << u"TriviaGUI"_s << QStringList{u"<Tab*5>"_s, u"<Down>"_s} << u"text_view"_s
        << u"Six Days"_s;
    QTest::newRow("Parallel Bible: a verse in two versions")
        << u"parallel_main"_s << QStringList{u"<Tab*2>"_s, u"John 3:16"_s, u"<Return>"_s}
        << u"text_display1"_s << u"so loved"_s;
    QTest::newRow("Search All Versions: the hits")
        << u"SearchAllWindow"_s << QStringList{u"love"_s, u"<Return>"_s} << u"results_view"_s
        << u"love"_s;
    QTest::newRow("Study Journal: a new entry saved")
        << u"StudyJournal"_s
        << QStringList{u"<Tab*5>"_s, u"Morning"_s, u"<Tab*3>"_s, u"Psalm 23"_s, u"<Tab*2>"_s,
                       u"<Space>"_s}
        << u"file:study_journal.json"_s << u"Morning"_s;
    QTest::newRow("Jotwell: a note added")
        << u"NoteApp"_s
        << QStringList{u"Psalm"_s, u"<Tab>"_s, u"The Lord is my shepherd"_s, u"<Tab>"_s,
                       u"<Space>"_s}
        << u"file:notes.xml"_s << u"my shepherd"_s;
    QTest::newRow("Course Tracker: Space ticks a lesson")
        << u"CourseTrackerApp"_s << QStringList{u"<Tab>"_s, u"<Down>"_s, u"<Space>"_s}
        << u"checklist_area"_s << u"[x] "_s;
    QTest::newRow("Reading Plan: a day marked complete")
        << u"ReadingPlanWindow"_s << QStringList{u"<Tab*5>"_s, u"<Space>"_s}
        << u"file:reading_plan_progress.json"_s << u"20"_s;
    QTest::newRow("Memorization: a card shown and graded")
        << u"MemorizationTrainer"_s
        << QStringList{u"<Tab*3>"_s, u"<Down>"_s, u"<Tab*4>"_s, u"<Space>"_s, u"<Tab*2>"_s,
                       u"<Space>"_s}
        << u"file:memorization_cards.json"_s << u"\"last_review\": \"2"_s;
    QTest::newRow("Word Counter: a word counted")
        << u"WordCountGUI"_s << QStringList{u"love"_s, u"<Return>"_s} << u"result_label"_s
        << u"love"_s;
}

void TestKeyboardOnly::main_job_by_keys_alone()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown_in);
    QFETCH(QString, expected);

    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.copy_program_data();
    fx.dir.write(u"quiz.xml"_s,
                 "<quiz><que><text>Q</text><correct>A</correct><wrong>B</wrong><wrong>C</wrong>"
                 "</que></quiz>");
    fx.dir.write(u"memorization_cards.json"_s,
                 R"([{"reference": "John 3:16", "text": "For God so loved the world",
                      "interval_days": 1, "next_due": "2000-01-01", "last_review": ""}])");
    BibleReaderApp &reader = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QWidget *window = reader.launcher().open_tool_window(tool);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const QString &step : std::as_const(keys)) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->window() == window,
                 qPrintable(step + u": the focus is outside the window"_s));
        press_step(step);
        if (QTest::currentTestFailed())
            return;
    }
    const QDir folder(fx.dir.path());
    QTRY_VERIFY2(shown_text(window, shown_in, folder).contains(expected, Qt::CaseInsensitive),
                 qPrintable(shown_text(window, shown_in, folder).left(300)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), ReaderWidgets(reader).search_input);
}

// Every window a registered tool shows, walked by Tab as a keyboard user walks it: each control
// is reached, in the order it is read on screen.
void TestKeyboardOnly::every_tool_window_tabs_in_reading_order()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.copy_program_data();
    fx.dir.write(u"quiz.xml"_s,
                 "<quiz><que><text>Q</text><correct>A</correct><wrong>B</wrong><wrong>C</wrong>"
                 "</que></quiz>");
    BibleReaderApp &reader = fx.start();
    QSet<QWidget *> before;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            before.insert(widget);
    }

    QStringList report;
    const auto walk_and_close = [&before, &report](const QString &tool) {
        QList<QWidget *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !before.contains(widget))
                windows.append(widget);
        }
        for (QWidget *window : std::as_const(windows)) {
            const QStringList faults = tab_order_faults(window, read_in_columns.contains(tool));
            if (!faults.isEmpty())
                report << u"%1 (%2):\n  %3"_s.arg(tool, window->windowTitle(),
                                                  faults.join(u"\n  "_s));
            window->close();
        }
    };
    for (const QString &name : reader.tools().names()) {
        const ToolDescriptor *tool = reader.tools().descriptor(name);
        const ToolEntry *entry = reader.tools().lazy_import(name);
        QVERIFY(entry);
        if (entry->create_window) {
            QWidget *window = reader.launcher().open_tool_window(name);
            QVERIFY2(window, qPrintable(name));
            QVERIFY2(window->isVisible(), qPrintable(name));
            QTest::qWait(100);
        } else {
            // A tool that runs its own window returns once it closes: it is walked while it runs.
            LaunchRow launch = tool->launches.empty() ? LaunchRow() : tool->launches.front();
            if (tool->launches.empty()) {
                launch.key = name;
                launch.tool = name;
            }
            QTimer::singleShot(300, &reader, [&walk_and_close, name] { walk_and_close(name); });
            reader.launcher().open(launch);
        }
        walk_and_close(name);
    }
    if (!report.isEmpty())
        qInfo().noquote() << u"tab order:\n"_s + report.join(u'\n');
    QVERIFY2(report.isEmpty(), qPrintable(u"%1 windows out of order"_s.arg(report.size())));
    QVERIFY(reader.close());
}

void TestKeyboardOnly::menu_bars_open_by_f10_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("Jotwell") << u"NoteApp"_s;
    QTest::newRow("Topical Bible") << u"BibleTopical"_s;
}

// A menu bar whose titles have no mnemonics is opened by F10, and the arrows go on from there.
void TestKeyboardOnly::menu_bars_open_by_f10()
{
    QFETCH(QString, tool);
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.copy_program_data();
    BibleReaderApp &reader = fx.start();
    QWidget *window = reader.launcher().open_tool_window(tool);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(menu->title(), u"File"_s);
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(menu->activeAction());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

QTEST_MAIN(TestKeyboardOnly)
#include "test_keyboard_only.moc"
