/*
 * Drives the parallel Bible window as a reader would: through tree clicks, version boxes, the
 * context menu, size buttons and the search field, then reads what the two text columns show. Most
 * tests start from the Parallel helper, which writes two small Bible files into a temporary folder
 * before opening the window. Dialogs are recorded by the fixture instead of being answered by
 * hand, so a test can check both a message and its absence. Several tests rewrite a file while the
 * window is open, because a redisplay is expected to read the files again.
 */
#include "records/bookmark_store.h"
#include "tool_window_fixture.h"
#include "tools/parallel_bible.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The two files differ on purpose: Ruth 1:2 is in this one alone, and the wording differs
// throughout, so a column's text shows which file it came from.
const QByteArray kjv = R"({"verses": [
    {"book_name": "Ruth", "chapter": 1, "verse": 1, "text": "In the days when the judges ruled"},
    {"book_name": "Ruth", "chapter": 1, "verse": 2, "text": "And the name of the man"},
    {"book_name": "1 Samuel", "chapter": 1, "verse": 1, "text": "Now there was a certain man"}]})";

// Nested, with a byte-order mark and a Roman numeral in a book name.
const QByteArray net = "\xEF\xBB\xBF"
                       R"({"books": [
    {"name": "Ruth", "chapters": [{"chapter": 1, "verses": [{"verse": 1, "text": "During the time"}]}]},
    {"name": "I Samuel", "chapters": [{"chapter": 1, "verses": [{"verse": 1, "text": "There was a man"}]}]}]})";

// An open window with both versions installed. The tests find its widgets by object name, so
// renaming one in the window breaks the lookups here.
struct Parallel
{
    ToolWindowFixture fx;
    ParallelBibleApp *window = nullptr;

    Parallel()
    {
        // The files must exist before the window is opened: without a readable KJV.json it does
        // not open at all, as declines_without_kjv() checks.
        fx.dir.write(u"KJV.json"_s, kjv);
        fx.dir.write(u"NET.json"_s, net);
        window = fx.open_as<ParallelBibleApp>(u"parallel_main"_s);
    }
    // Columns count from 1: text_display1 is the left version, text_display2 the one chosen in
    // version2_combo.
    QTextEdit *column(int n) const
    {
        return window->findChild<QTextEdit *>(u"text_display%1"_s.arg(n));
    }
    QString text(int n) const { return column(n)->toPlainText(); }
    // Clicks the tree item at `path` (book, then "Chapter n", then "Verse n").
    void click(const QStringList &path) const
    {
        auto *tree = window->findChild<QTreeWidget *>(u"bible_tree"_s);
        QTreeWidgetItem *item = nullptr;
        for (const QString &label : path) {
            // No parent yet means the first label, which is looked up among the top-level items;
            // later labels are looked up among the children of the item just found.
            QTreeWidgetItem *parent = item;
            item = nullptr;
            const int count = parent ? parent->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !item; ++i) {
                QTreeWidgetItem *child = parent ? parent->child(i) : tree->topLevelItem(i);
                if (child->text(0) == label)
                    item = child;
            }
            // On a missing label this records the failure and returns from click() alone; the
            // calling test carries on with the old display.
            QVERIFY2(item, qPrintable(label));
        }
        tree->setCurrentItem(item);
        // Setting the current item does not send itemClicked, so the signal is emitted by hand to
        // stand for the mouse click.
        Q_EMIT tree->itemClicked(item, 0);
    }
    // Opens the column's context menu on `reference`, returns its entries and triggers `choose`.
    QStringList menu_on(int n, const QString &reference, const QString &choose = {}) const
    {
        QTextEdit *view = column(n);
        // find() returns a null cursor when the column lacks the reference; the menu is then
        // opened near the top left corner. Otherwise the point lies at the end of the reference,
        // where clearSelection() leaves the cursor.
        QTextCursor at = view->document()->find(reference);
        at.clearSelection();
        const QPoint point = at.isNull() ? QPoint(1, 1) : view->cursorRect(at).center();
        QStringList entries;
        // Queued before the menu is opened, since an open menu may hold up the call below until it
        // is closed. The lambda then runs from whichever event loop is turning, reads the entries
        // and closes the menu.
        QTimer::singleShot(0, window, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries.append(action->text());
                if (action->text() == choose)
                    chosen = action;
            }
            // The menu is closed before the action is triggered, so whatever the action does no
            // longer runs beneath an open popup. The entries were collected earlier and show the
            // state before the action.
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        window->show_text_context_menu(view, point);
        // Gives the timer a chance to fire if the call above came back at once; the lambda refers
        // to local variables, so it has to run before this function returns.
        QTest::qWait(20);
        return entries;
    }
};

} // namespace

class TestParallelWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declines_without_kjv_data();
    void declines_without_kjv();
    void shows_two_versions_side_by_side();
    void bookmarks_from_the_captured_references();
    void bookmark_actions_without_capture_are_silent();
    void size_steps_redisplay();
    void search_shows_in_both_columns_data();
    void search_shows_in_both_columns();
    void search_is_shown_again_until_a_passage_is_chosen();
    void references_readable_in_every_theme();
    void study_text_opens_as_the_reader_is_set();
};

void TestParallelWindow::declines_without_kjv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Empty bytes mean that no file is written at all; the other row writes JSON that breaks off.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"verses\": [");
}

void TestParallelWindow::declines_without_kjv()
{
    QFETCH(QByteArray, bytes);
    ToolWindowFixture fx;
    if (!bytes.isEmpty())
        fx.dir.write(u"KJV.json"_s, bytes);
    // The refusal is a null window and nothing more: no message box may appear.
    QCOMPARE(fx.open(u"parallel_main"_s), nullptr);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestParallelWindow::shows_two_versions_side_by_side()
{
    Parallel p;
    QVERIFY(p.window);
    auto *tree = p.window->findChild<QTreeWidget *>(u"bible_tree"_s);
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The tree follows the order of the KJV file, so index 1 is 1 Samuel; below it come its first
    // chapter and first verse.
    QCOMPARE(tree->topLevelItem(1)->child(0)->child(0)->text(0), u"Verse 1"_s);

    // Before any choice a version change shows nothing.
    p.window->findChild<QComboBox *>(u"version2_combo"_s)->setCurrentText(u"KJV"_s);
    QVERIFY(p.text(1).isEmpty());
    p.window->findChild<QComboBox *>(u"version2_combo"_s)->setCurrentText(u"NET"_s);

    // The NET file calls this book "I Samuel"; its column fills because the name is converted on
    // loading to the one used in the tree.
    p.click({u"1 Samuel"_s, u"Chapter 1"_s});
    QCOMPARE(p.text(1), u"1 Samuel Chapter 1 (KJV)\n1 Samuel 1:1\nNow there was a certain man"_s);
    QCOMPARE(p.text(2), u"1 Samuel Chapter 1 (NET)\n1 Samuel 1:1\nThere was a man"_s);

    // A whole book is shown without the heading that a chapter gets.
    p.click({u"Ruth"_s});
    QCOMPARE(p.text(1),
             u"Ruth 1:1\nIn the days when the judges ruled\nRuth 1:2\nAnd the name of the man"_s);
    QCOMPARE(p.text(2), u"Ruth 1:1\nDuring the time"_s);

    // The second version lacks the verse: its column is empty.
    p.click({u"Ruth"_s, u"Chapter 1"_s, u"Verse 2"_s});
    QCOMPARE(p.text(1), u"Ruth 1:2\nAnd the name of the man"_s);
    QVERIFY(p.text(2).isEmpty());

    // A version without a file says so in its column; the other keeps its text.
    auto *second = p.window->findChild<QComboBox *>(u"version2_combo"_s);
    // No WEB.json was written, so this choice meets a missing file.
    second->setCurrentText(u"WEB"_s);
    QCOMPARE(p.text(1), u"Ruth 1:2\nAnd the name of the man"_s);
    QCOMPARE(p.text(2), u"WEB is not installed. Add WEB.json to the program's folder to read this "
                        "version (orvane-import engWEB2015eb makes it)."_s);
    second->setCurrentText(u"KJV"_s);
    QCOMPARE(p.text(2), p.text(1));

    // A file changed since the last display shows at the next one.
    p.fx.dir.write(u"KJV.json"_s, QByteArray(kjv).replace("And the name", "Now the name"));
    // Changing the second version redraws the first column as well, which is how the new KJV
    // wording gets there. The replacement was made on a copy, as kjv is shared by the other tests.
    second->setCurrentText(u"NET"_s);
    QCOMPARE(p.text(1), u"Ruth 1:2\nNow the name of the man"_s);
}

void TestParallelWindow::bookmarks_from_the_captured_references()
{
    Parallel p;
    p.click({u"Ruth"_s});
    // Nothing is bookmarked yet, so Remove Bookmark is not offered. This first call only lists the
    // entries; the next one chooses.
    QCOMPARE(p.menu_on(2, u"Ruth 1:1"_s),
             (QStringList{u"Copy Text"_s, u"Add to Notes"_s, u"Add to Bookmarks"_s}));
    p.menu_on(2, u"Ruth 1:1"_s, u"Add to Bookmarks"_s);
    QCOMPARE(p.fx.dialogs.last().title, u"Bookmarks Added"_s);
    QCOMPARE(p.fx.dialogs.last().text, u"Added 1 bookmark(s)."_s);
    QVERIFY(get_bookmark_refs().contains(u"Ruth 1:1"_s));
    // Redrawn: the verse is highlighted in both columns, the other verse is not.
    const QString accent = theme_manager().get_theme_colors().accent_color;
    // The bookmark was added from column 2 but belongs to the reference, so both versions of the
    // verse are highlighted.
    for (int n : {1, 2}) {
        const QTextCursor at = p.column(n)->document()->find(u"Ruth 1:1"_s);
        QCOMPARE(at.blockFormat().background().color(), QColor(accent));
    }
    QCOMPARE(p.column(1)->document()->find(u"Ruth 1:2"_s).blockFormat().background().style(),
             Qt::NoBrush);

    // With the bookmark in place the menu gains Remove Bookmark, while Add to Bookmarks stays. The
    // list was taken before the removal it triggers.
    QCOMPARE(p.menu_on(1, u"Ruth 1:1"_s, u"Remove Bookmark"_s),
             (QStringList{u"Copy Text"_s, u"Add to Notes"_s, u"Remove Bookmark"_s,
                          u"Add to Bookmarks"_s}));
    QCOMPARE(p.fx.dialogs.last().text, u"Removed 1 bookmark(s)."_s);
    QVERIFY(get_bookmark_refs().isEmpty());
}

void TestParallelWindow::bookmark_actions_without_capture_are_silent()
{
    // Nothing captured (no right click yet, so no bookmark entries): the actions are silent.
    Parallel p;
    // Drops whatever opening the window may have recorded, so the final check covers the two calls
    // alone.
    p.fx.dialogs.clear();
    p.window->add_bookmarks();
    p.window->remove_bookmarks();
    QVERIFY(p.fx.dialogs.messages.isEmpty());
}

void TestParallelWindow::size_steps_redisplay()
{
    Parallel p;
    p.click({u"Ruth"_s, u"Chapter 1"_s});
    // One pair of size buttons, in the bar: none left lying over the banner.
    QCOMPARE(p.window->findChildren<QAbstractButton *>(u"decrease_font_btn"_s).size(), 1);
    QCOMPARE(p.window->findChildren<QAbstractButton *>(u"increase_font_btn"_s).size(), 1);
    auto *smaller = p.window->findChild<QAbstractButton *>(u"decrease_font_btn"_s);
    auto *larger = p.window->findChild<QAbstractButton *>(u"increase_font_btn"_s);
    QCOMPARE(p.window->font_size(), 14);
    // Steps are one pixel: ten from 14 would reach 4, but the size stops at 8. Thirty steps up
    // from there give 38.
    for (int i = 0; i < 10; ++i)
        smaller->click();
    QCOMPARE(p.window->font_size(), 8);
    for (int i = 0; i < 30; ++i)
        larger->click();
    QCOMPARE(p.window->font_size(), 38);
    QCOMPARE(p.column(2)->font().pixelSize(), 38);
    QVERIFY(p.column(1)->styleSheet().contains(u"font-size: 38px;"_s));

    // Each step displays the passage again from the files.
    p.fx.dir.write(u"NET.json"_s, QByteArray(net).replace("During the time", "In the time"));
    // A keyboard shortcut needs an active window, so the test waits for activation before sending
    // Ctrl and minus.
    p.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.window));
    QTest::keyClick(p.window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(p.window->font_size(), 37);
    QVERIFY(p.text(2).endsWith(u"In the time"_s));
}

void TestParallelWindow::search_shows_in_both_columns_data()
{
    QTest::addColumn<QString>("query");
    // An empty "first" or "second" means that the column must stay empty.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message"); // "kind: title: text" of the box, if any

    const QString ruth1 = u"Ruth 1:1\nIn the days when the judges ruled"_s;
    const QString ruth2 = u"Ruth 1:2\nAnd the name of the man"_s;
    const QString samuel_kjv = u"1 Samuel 1:1\nNow there was a certain man"_s;
    const QString during = u"Ruth 1:1\nDuring the time"_s;
    const QString samuel_net = u"1 Samuel 1:1\nThere was a man"_s;
    QTest::newRow("reference") << u"Ruth 1:1"_s << ruth1 << during << QString();
    QTest::newRow("chapter in small letters")
        << u"ruth 1"_s << u"Ruth Chapter 1 (KJV)\n"_s + ruth1 + u"\n"_s + ruth2
        << u"Ruth Chapter 1 (NET)\n"_s + during << QString();
    // Verse 2 of the range is not in the NET file, so that column shows verse 1 alone and no
    // message appears.
    QTest::newRow("range") << u"Ruth 1:1-2"_s << ruth1 + u"\n"_s + ruth2 << during << QString();
    // Asked for as 2,1 but shown as 1, then 2.
    QTest::newRow("list in verse order")
        << u"Ruth 1:2,1"_s << ruth1 + u"\n"_s + ruth2 << during << QString();
    QTest::newRow("numbered book in capitals, numerals of the nested file")
        << u"1 SAMUEL 1:1"_s << samuel_kjv << samuel_net << QString();
    // Case is ignored. In the KJV file "man" occurs in Ruth 1:2 and 1 Samuel 1:1, shown in file
    // order; in the NET file it occurs in 1 Samuel alone.
    QTest::newRow("keyword") << u"MAN"_s << ruth2 + u"\n"_s + samuel_kjv << samuel_net
                             << QString();
    // A hit in one column is enough to keep the "Not Found" box away.
    QTest::newRow("found in one column only") << u"judges"_s << ruth1 << QString() << QString();
    // A bare number finds verses with that number: Ruth 1:2 in the KJV file, none in the NET file.
    QTest::newRow("verse number") << u"2"_s << ruth2 << QString() << QString();
    QTest::newRow("invalid") << u"Ruth 1:x"_s << QString() << QString()
                             << u"warning: Invalid Input: Please enter a valid verse number."_s;
    // The message repeats the query as typed, small letters included.
    QTest::newRow("not found") << u"ruth 9"_s << QString() << QString()
                               << u"information: Not Found: Chapter not found: ruth 9"_s;
    QTest::newRow("blank") << u"  "_s << QString() << QString()
                           << u"warning: Error: Please enter a search query"_s;
}

// The search field takes what the reader's search box takes and fills both columns.
void TestParallelWindow::search_shows_in_both_columns()
{
    QFETCH(QString, query);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    Parallel p;
    QVERIFY(p.window);
    auto *input = p.window->findChild<QLineEdit *>(u"search_input"_s);
    input->setText(query);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(p.text(1), first);
    QCOMPARE(p.text(2), second);
    if (message.isEmpty()) {
        QVERIFY(p.fx.dialogs.messages.isEmpty());
    } else {
        // Two columns are searched, yet a failed query may raise one box, not one per column.
        QCOMPARE(p.fx.dialogs.messages.size(), 1);
        const auto box = p.fx.dialogs.last();
        QCOMPARE(box.kind + u": "_s + box.title + u": "_s + box.text, message);
    }
}

void TestParallelWindow::search_is_shown_again_until_a_passage_is_chosen()
{
    Parallel p;
    p.window->findChild<QLineEdit *>(u"search_input"_s)->setText(u"Ruth 1:1"_s);
    QTest::mouseClick(p.window->findChild<QPushButton *>(u"search_button"_s), Qt::LeftButton);
    auto *second = p.window->findChild<QComboBox *>(u"version2_combo"_s);
    // With a search on display, a version change has to run the same search in the new version,
    // not fall back to an empty passage.
    second->setCurrentText(u"KJV"_s);
    QCOMPARE(p.text(2), u"Ruth 1:1\nIn the days when the judges ruled"_s);
    p.window->increase_font_size();
    QCOMPARE(p.text(1), p.text(2));
    // Choosing from the tree ends the search, so the version change below must redraw 1 Samuel and
    // not Ruth 1:1.
    p.click({u"1 Samuel"_s});
    QCOMPARE(p.text(1), u"1 Samuel 1:1\nNow there was a certain man"_s);
    second->setCurrentText(u"NET"_s);
    QCOMPARE(p.text(2), u"1 Samuel 1:1\nThere was a man"_s);
}

// The reference above each verse is drawn in the column's text colour, not a fixed black.
void TestParallelWindow::references_readable_in_every_theme()
{
    Parallel p;
    p.click({u"Ruth"_s, u"Chapter 1"_s, u"Verse 1"_s});
    // Collects the themes that fail instead of stopping at the first, so one run names them
    // together with their colours and ratio.
    QStringList faint;
    for (const ThemeEntry &entry : theme_table()) {
        theme_manager().set_theme(entry.key);
        QTextEdit *column = p.column(1);
        // Style sheet colours reach the palette when the widget is polished; reading it earlier
        // could give the colours of the previous theme.
        column->ensurePolished();
        QTextCursor at = column->document()->find(u"Ruth 1:1"_s);
        QVERIFY(!at.isNull());
        const QTextCharFormat format = at.charFormat();
        QVERIFY(format.fontWeight() >= QFont::Bold);
        // A colour set in the HTML is stored in the character format and wins; without one the
        // text is drawn in the palette's Text colour. Both cases are measured against Base, the
        // column's background.
        const QColor text = format.hasProperty(QTextFormat::ForegroundBrush)
                                ? format.foreground().color()
                                : column->palette().color(QPalette::Text);
        const QString ground = column->palette().color(QPalette::Base).name();
        const double ratio = contrast_ratio(text.name(), ground);
        if (ratio < min_text_contrast(theme_colors(entry.key)))
            faint << u"%1: %2 on %3 (%4)"_s.arg(entry.key, text.name(), ground).arg(ratio);
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u"; "_s)));
}

void TestParallelWindow::study_text_opens_as_the_reader_is_set()
{
    ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, kjv);
    // Offsets count characters from 0 and the end is exclusive: in "In the days when", 7 to 11
    // covers "days", and the note at 11 falls directly behind it.
    fx.dir.write(u"KJV_marks.json"_s, QByteArray(R"({"marks": [
        {"book_name": "Ruth", "chapter": 1, "verse": 1, "added": [[7, 11]],
         "notes": [{"at": 11, "text": "Heb. judged"}]}]})"));
    ToolContext context;
    // Only added words are switched on in the context, so the window must open with that action
    // checked and the notes action unchecked.
    context.study.added_words = true;
    auto *window = fx.open_as<ParallelBibleApp>(u"parallel_main"_s, context);
    QVERIFY(window);
    auto *added = window->findChild<QAction *>(u"added_words_action"_s);
    auto *notes = window->findChild<QAction *>(u"notes_action"_s);
    QVERIFY(added->isChecked() && !notes->isChecked());
    window->load_passage_for_verse(u"Ruth"_s, 1, 1);
    auto *column = window->findChild<QTextEdit *>(u"text_display1"_s);
    // find() leaves the match selected, and charFormat() describes the character before the
    // cursor, here the last letter of "days".
    QVERIFY(column->document()->find(u"days"_s).charFormat().fontItalic());
    QVERIFY(!column->document()->find(u"the"_s).charFormat().fontItalic());

    // A kind chosen in the window draws the passage again with it.
    notes->trigger();
    // The dagger stands at offset 11, between "days" and the following blank; the note itself is
    // carried as its tooltip.
    QCOMPARE(column->toPlainText(), u"Ruth 1:1\nIn the days\u2020 when the judges ruled"_s);
    QCOMPARE(column->document()->find(u"\u2020"_s).charFormat().toolTip(), u"Heb. judged"_s);
    // The action was checked from the start, so this trigger switches it off and the italics must
    // go.
    added->trigger();
    QVERIFY(!column->document()->find(u"days"_s).charFormat().fontItalic());
}

QTEST_MAIN(TestParallelWindow)
#include "test_parallel_window.moc"
