// The text actions the reference windows share, checked on every window that carries them: each
// row is one window opened through the registry, so a new window joins with one row.
#include "common/selection_text.h"
#include "platform/window/text_view_actions.h"
#include "recording_speech_engine.h"
#include "records/notes_file.h"
#include "tool_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Opens the windows listed in rows() one at a time, takes the TextViewActions object found inside
// each, and drives it directly, judging it by the dialogs, files, clipboard, style sheet and
// speech that result. A Row holds what may differ between windows, and windows_data() feeds the
// rows to the tests that run once per window. Each test builds its own ToolWindowFixture, fills
// the view through show_text() and then calls an action. The last tests need no row: they check
// the cleaning rules, a note that cannot be saved, and a plain text view.
struct Row
{
    QString tool;
    // Compared in order, and also consulted for "Read Aloud": a window without that entry skips
    // the speech checks.
    QStringList menu;
    QString empty_title; // Save to TXT on an empty view; empty: saved without a warning
    QString saved_title;
    int lower;
    int upper; // 0: none
    int step;
    int color_entries; // 0: no colour drop-down
    // The entry shown after opening under a theme that no entry is named after.
    QString preselected;
    bool saves_view = true; // false: it saves text of its own (the commentary's page)
    // False skips the whole size test, so lower, upper and step then mean nothing.
    bool size_buttons = true;
    bool follows_theme = true; // the colour drop-down follows the theme's name
};

// The windows that carry the shared actions, as their rows of the tables say.
QList<Row> rows()
{
    const QStringList with_speech{u"Copy Text"_s, u"Read Aloud"_s, u"Add to Notes"_s};
    const QStringList without_speech{u"Copy Text"_s, u"Add to Notes"_s};
    // The values are matched to the fields of Row by position, so a new field belongs at the end
    // with a default, or every row must change. For example, the closing "false, true, false" of
    // HTMLViewer sets saves_view, size_buttons and follows_theme.
    return {
        {u"BibleConcordance"_s, with_speech, u"No Text Selected"_s, u"Save Successful"_s, 10, 24, 2,
         14, u"Theme"_s},
        {u"BibleSubjectIndex"_s, with_speech, u"No Text Selected"_s, u"Save Successful"_s, 10, 24,
         2, 14, u"Theme"_s},
        {u"BibleDictionary"_s, with_speech, u"No Text"_s, u"Save Successful"_s, 10, 24, 2, 14,
         u"Theme"_s},
        {u"HTMLViewer"_s, with_speech, u"No HTML Selected"_s, u"Save Successful"_s, 10, 24, 2, 13,
         u"Default"_s, false, true, false},
        {u"BibleTopical"_s, without_speech, QString(), u"File Saved"_s, 8, 0, 1, 0, QString()},
        {u"TriviaGUI"_s, with_speech, u"No Text Selected"_s, u"Save Successful"_s, 0, 0, 0, 13,
         u"Default"_s, true, false},
        {u"StrongsGreek"_s, with_speech, u"No Text Selected"_s, u"Save Successful"_s, 10, 24, 2, 0,
         QString()},
        {u"BibleApp"_s, with_speech, u"No Text Selected"_s, u"Save Successful"_s, 10, 24, 2, 0,
         QString()},
    };
}

} // namespace

// Lets a Row travel through a test data column. The macro has to stand at global scope, hence its
// place after the unnamed namespace.
Q_DECLARE_METATYPE(Row)

class TestTextViewActions : public QObject
{
    Q_OBJECT

private:
    // Filled from the top down, each pointer found through the one before it, so a non-null view
    // means that actions and window are set too. Tests therefore check just the last member they
    // need.
    struct Opened
    {
        QWidget *window = nullptr;
        TextViewActions *actions = nullptr;
        QTextEdit *view = nullptr;
    };
    Opened open(test::ToolWindowFixture &fx, const QString &tool)
    {
        // The real texts beside the program, so every window has what it needs to open.
        const QDir data(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
        // The links must exist before the window opens. A link does not replace a file of the same
        // name, so what a test wrote beforehand, such as current_theme.json, stays.
        for (const QString &name : data.entryList(QDir::Files))
            QFile::link(data.filePath(name), fx.dir.file(name));
        QFile::link(QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(u"data/trivias.xml"_s),
                    fx.dir.file(u"trivias.xml"_s));
        Opened opened;
        opened.window = fx.open(tool);
        if (opened.window) {
            opened.actions = opened.window->findChild<TextViewActions *>();
            if (opened.actions)
                opened.view = opened.actions->text_view();
        }
        return opened;
    }
    // Setting the HTML replaces the document and drops any earlier selection, so passing false for
    // select leaves nothing selected.
    static void show_text(QTextEdit *view, const QString &html, bool select)
    {
        view->setHtml(html);
        if (select)
            view->selectAll();
    }

private Q_SLOTS:
    void windows_data();
    // Qt Test finds a test's rows by the _data suffix, so each per-window test needs its own
    // forwarding slot.
    void menu_entries_in_order_data() { windows_data(); }
    void menu_entries_in_order();
    void add_to_notes_cleans_the_selection_data() { windows_data(); }
    void add_to_notes_cleans_the_selection();
    void nothing_selected_is_refused_data() { windows_data(); }
    void nothing_selected_is_refused();
    void save_to_txt_data() { windows_data(); }
    void save_to_txt();
    void size_steps_stop_at_the_limits_data() { windows_data(); }
    void size_steps_stop_at_the_limits();
    void colour_sets_data() { windows_data(); }
    void colour_sets();
    void copy_and_read_aloud_data() { windows_data(); }
    void copy_and_read_aloud();

    void cleaning_rules_data();
    void cleaning_rules();
    void a_failed_note_is_reported();
    void a_plain_text_view_has_the_same_actions();
};

void TestTextViewActions::windows_data()
{
    QTest::addColumn<Row>("row");
    // The tool name becomes the row's name, so a failure names its window and one window can be
    // run alone.
    for (const Row &row : rows())
        QTest::newRow(qPrintable(row.tool)) << row;
}

void TestTextViewActions::menu_entries_in_order()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.actions);
    QMenu *menu = w.actions->build_context_menu();
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    // The caller owns the menu. It is deleted before the comparison because a failing QCOMPARE
    // returns at once and would leak it.
    delete menu;
    QCOMPARE(entries, row.menu);
}

void TestTextViewActions::add_to_notes_cleans_the_selection()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.view);
    show_text(w.view, u"<p>God’s “word” ¶</p><p>in   three</p><p>‘paragraphs’</p>"_s, true);
    w.actions->highlight_text();
    QCOMPARE(fx.dialogs.last().title, u"Note Added"_s);
    QCOMPARE(fx.dialogs.last().text, u"Selected text was added to Jotwell."_s);
    const NotesFile notes = read_notes_file();
    QCOMPARE(notes.notes.size(), 1u);
    // The curly double quotes, the right single quote and the pilcrow are dropped, then each run
    // of spaces and paragraph breaks becomes one space. The left single quote before "paragraphs"
    // is kept.
    QCOMPARE(notes.notes[0].content, u"Gods word in three ‘paragraphs"_s);
    QCOMPARE(notes.notes[0].title, u"Gods word in three ‘paragraphs"_s);

    // Only removed characters and white space: still a note, titled "Note".
    show_text(w.view, u"<p>¶ “ ”</p>"_s, true);
    w.actions->highlight_text();
    QCOMPARE(fx.dialogs.last().title, u"Note Added"_s);
    const NotesFile again = read_notes_file();
    // The second note is appended after the first, so it is found at index 1.
    QCOMPARE(again.notes.size(), 2u);
    QCOMPARE(again.notes[1].title, u"Note"_s);
    QCOMPARE(again.notes[1].content, QString());
}

void TestTextViewActions::nothing_selected_is_refused()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.view);
    show_text(w.view, u"Some text"_s, false);
    w.actions->highlight_text();
    QCOMPARE(fx.dialogs.last().title, u"No Text Selected"_s);
    QCOMPARE(fx.dialogs.last().text, u"No text selected. Select text to add to notes."_s);
    if (row.menu.contains(u"Read Aloud"_s)) {
        w.actions->read_aloud();
        QCOMPARE(fx.dialogs.last().text,
                 u"No text selected. Select a text and press 'Read Aloud' to activate "
                 "voice-to-text reader."_s);
        QVERIFY(!w.actions->is_speaking());
    }
    // A refusal must come before any file is touched, so not even an empty notes file may appear.
    QVERIFY(!fx.dir.exists(u"notes.xml"_s));
}

void TestTextViewActions::save_to_txt()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.view);
    show_text(w.view, QString(), false);
    w.actions->save_to_txt();
    if (!row.empty_title.isEmpty()) {
        QCOMPARE(fx.dialogs.last().title, row.empty_title);
        // Exactly one message: the warning ends the action, with no success or error box after it.
        QCOMPARE(fx.dialogs.messages.size(), 1);
    }

    // Cleared so that last() can report nothing but the save that follows.
    fx.dialogs.clear();
    show_text(w.view, u"<p>first</p><p>second ‘line’</p>"_s, false);
    if (!row.saves_view)
        return;
    const QString target = fx.dir.file(u"out.txt"_s);
    // One answer serves one save. The next call finds the list used up, which counts as cancelling
    // the file dialog.
    fx.dialogs.file_answers = {target};
    w.actions->save_to_txt();
    QCOMPARE(fx.dialogs.last().title, row.saved_title);
    if (row.saved_title == u"Save Successful")
        QVERIFY(fx.dialogs.last().text.endsWith(target));
    // Paragraphs become line feeds and both curly quotes survive as UTF-8: the cleaning done for
    // notes does not apply to saved text.
    QCOMPARE(fx.dir.read(u"out.txt"_s), u"first\nsecond ‘line’"_s.toUtf8());

    // Cancelled: nothing written, nothing said.
    fx.dialogs.clear();
    w.actions->save_to_txt();
    QVERIFY(fx.dialogs.messages.isEmpty());

    // The parent folder does not exist, so the file cannot be opened for writing and an error box
    // must follow.
    fx.dialogs.file_answers = {fx.dir.file(u"no such folder/out.txt"_s)};
    w.actions->save_to_txt();
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
}

void TestTextViewActions::size_steps_stop_at_the_limits()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.actions);
    if (!row.size_buttons)
        return;
    QCOMPARE(w.actions->font_size, 14);
    // Far more clicks than any row needs: from 14 down to 10 in steps of 2 takes two, down to 8 in
    // steps of 1 takes six. The surplus shows that the size stays at the limit.
    for (int i = 0; i < 40; ++i)
        w.actions->decrease_button()->click();
    QCOMPARE(w.actions->font_size, row.lower);
    w.actions->increase_button()->click();
    // One click up from the limit must count in full, for example 10 to 12, so the surplus clicks
    // below were not stored up.
    QCOMPARE(w.actions->font_size, row.lower + row.step);
    for (int i = 0; i < 40; ++i)
        w.actions->increase_button()->click();
    if (row.upper)
        QCOMPARE(w.actions->font_size, row.upper);
    // With a colour drop-down, the step writes the size into the view's colour style.
    if (row.color_entries)
        QVERIFY(w.view->styleSheet().contains(u"font-size: %1px"_s.arg(w.actions->font_size)));
}

void TestTextViewActions::colour_sets()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    // A theme whose name no colour set has, so the drop-down keeps its own first choice.
    fx.dir.write(u"current_theme.json"_s, R"({"current_theme": "royal_blue"})"_ba);
    const Opened w = open(fx, row.tool);
    QVERIFY(w.actions);
    QComboBox *colors = w.actions->color_combo();
    if (!row.color_entries) {
        // A window without the drop-down returns null here, not an empty box.
        QVERIFY(!colors);
        return;
    }
    QCOMPARE(colors->count(), row.color_entries);
    QCOMPARE(colors->currentText(), row.preselected);

    colors->setCurrentText(u"Cafe"_s);
    QVERIFY(w.view->styleSheet().contains(u"background-color: #D0AB85; color: #88381a;"_s));

    // A theme named like an entry moves the drop-down there without applying its colours.
    theme_manager().set_theme(u"carnation"_s);
    // The window that does not follow the theme must keep the choice made by hand.
    if (!row.follows_theme) {
        QCOMPARE(colors->currentText(), u"Cafe"_s);
        return;
    }
    QCOMPARE(colors->currentText(), u"Carnation"_s);
    QVERIFY(!w.view->styleSheet().contains(u"background-color: #e03449; color: #ffffff;"_s));
    // A size step applies the entry shown.
    w.actions->increase_font_size();
    QVERIFY(w.view->styleSheet().contains(u"background-color: #e03449; color: #ffffff;"_s));
}

void TestTextViewActions::copy_and_read_aloud()
{
    QFETCH(Row, row);
    test::ToolWindowFixture fx;
    const Opened w = open(fx, row.tool);
    QVERIFY(w.view);
    show_text(w.view, u"<p>one</p><p>two</p>"_s, true);
    w.actions->copy_text();
    // Selected text from a Qt document separates paragraphs with U+2029, and the copy passes it on
    // unchanged, where a saved file has a line feed.
    QCOMPARE(QApplication::clipboard()->text(), u"one\u2029two"_s);
    if (!row.menu.contains(u"Read Aloud"_s))
        return;
    test::SpeechRecorder recorder;
    w.actions->set_speech_engine_factory(recorder.factory());
    // The spy has to exist before reading starts, or the signal could be missed.
    QSignalSpy finished(w.actions, &TextViewActions::reading_finished);
    w.actions->read_aloud();
    QVERIFY(w.actions->is_speaking());
    QVERIFY(finished.wait(5000));
    QCOMPARE(recorder.record().spoken, QStringList{u"one\u2029two"_s});
    QVERIFY(!w.actions->is_speaking());
    // The recorder is destroyed before the fixture, so its factory is taken out of the actions
    // first.
    w.actions->set_speech_engine_factory({});
}

void TestTextViewActions::cleaning_rules_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("cleaned");
    // Removing the pilcrow leaves two spaces between "word" and the left quote, which then shrink
    // to one.
    QTest::newRow("quotes and pilcrow deleted, left single quote kept")
        << u"God’s “word” ¶ ‘x’"_s << u"Gods word ‘x"_s;
    QTest::newRow("paragraph and line separators joined")
        << u"a\u2029b\u2028c\t\n d"_s << u"a b c d"_s;
    QTest::newRow("nothing left") << u" ¶ “” \u2029"_s << QString();
}

void TestTextViewActions::cleaning_rules()
{
    QFETCH(QString, selected);
    QFETCH(QString, cleaned);
    QCOMPARE(clean_selection_for_note(selected), cleaned);
}

void TestTextViewActions::a_failed_note_is_reported()
{
    test::ToolWindowFixture fx;
    const Opened w = open(fx, u"BibleConcordance"_s);
    QVERIFY(w.view);
    // A folder where notes.xml should be: the file can be neither read nor written.
    QVERIFY(QDir(fx.dir.path()).mkdir(u"notes.xml"_s));
    show_text(w.view, u"text"_s, true);
    w.actions->highlight_text();
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QVERIFY(fx.dialogs.last().text.startsWith(u"Failed to save notes.xml: "_s));
    // The error must not be accompanied by a success message, so every message is checked and not
    // just the last.
    for (const auto &message : fx.dialogs.messages)
        QVERIFY(message.title != u"Note Added"_s);
}

// The reader's view lays out only what it shows (a QPlainTextEdit); the same actions serve it.
void TestTextViewActions::a_plain_text_view_has_the_same_actions()
{
    // No tool is opened here; the fixture supplies the recorded dialogs and the temporary folder.
    test::ToolWindowFixture fx;
    QWidget window;
    auto *view = new QPlainTextEdit(&window);
    view->setPlainText(u"one\ntwo"_s);
    view->selectAll();
    TextViewActions actions(&window, view, TextActionsConfig());
    QCOMPARE(actions.view_handle().plain_text_edit(), view);
    // text_view() answers for a QTextEdit alone and is null here, so code serving both kinds of
    // view goes through view_handle().
    QCOMPARE(actions.text_view(), nullptr);

    QMenu *menu = actions.build_context_menu();
    QCOMPARE(menu->parent(), view);
    delete menu;
    actions.copy_text();
    QCOMPARE(QApplication::clipboard()->text(), u"one\u2029two"_s);

    actions.color_combo()->setCurrentText(u"Cafe"_s);
    // The rule names the widget class as its selector, which must match the plain view for the
    // colours to apply.
    QVERIFY(view->styleSheet().startsWith(u"QPlainTextEdit { background-color: #D0AB85;"_s));

    fx.dialogs.file_answers = {fx.dir.file(u"plain.txt"_s)};
    actions.save_to_txt();
    QCOMPARE(fx.dir.read(u"plain.txt"_s), "one\ntwo"_ba);

    test::SpeechRecorder recorder;
    actions.set_speech_engine_factory(recorder.factory());
    QSignalSpy finished(&actions, &TextViewActions::reading_finished);
    actions.read_aloud();
    QVERIFY(finished.wait(5000));
    QCOMPARE(recorder.record().spoken, QStringList{u"one\u2029two"_s});
    // The recorder was declared after actions and is destroyed first, so its factory must not stay
    // behind.
    actions.set_speech_engine_factory({});
}

QTEST_MAIN(TestTextViewActions)
#include "test_text_view_actions.moc"
