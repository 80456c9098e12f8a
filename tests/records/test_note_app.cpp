/*
 * Exercises the Jotwell note window against a real notes.xml in the fixture's directory, comparing
 * the list, the grid and the input fields with the bytes or notes found in the file. A test
 * usually prepares the file first, opens the window, acts through buttons or the window's own
 * methods, and then reads the file back. Answers to dialogs are queued before the action that asks
 * for them, and the messages shown are recorded for checking. With no file, or a malformed one,
 * the window starts with six blank placeholder notes, which shifts the index of every note added
 * after them.
 */
#include "records/jotwell_notes.h"
#include "records/notes_file.h"
#include "records/widgets/note_app.h"
#include "records/widgets/note_grid.h"
#include "tool_window_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QAccessible>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <stdexcept>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// `window` is the window opened last. A test may open a second one and keep a pointer to the
// first, which is why the helpers that read or press cards can take the window as an argument.
struct JotwellFixture : ToolWindowFixture
{
    NoteApp *window = nullptr;

    NoteApp *open_jotwell()
    {
        window = open_as<NoteApp>(u"NoteApp"_s);
        return window;
    }
    template<typename W> W *child(const char *name) const
    {
        // Gives null for an unknown name or a wrong type, and callers use the result unchecked, so
        // these names must match the object names set in the window.
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Goes through the input fields and the button, so the trimming, clearing and saving of a real
    // entry are covered too.
    void add(const QString &title, const QString &content) const
    {
        child<QLineEdit>("title_input")->setText(title);
        child<QTextEdit>("content_input")->setPlainText(content);
        click("add_button");
    }
    QStringList rows() const
    {
        QStringList all;
        const auto *list = child<QListWidget>("notes_list");
        for (int i = 0; i < list->count(); ++i)
            all.append(list->item(i)->text());
        return all;
    }
    // Each card of `grid_window` as "row,column: title | content", in the grid's order.
    static QStringList cards_of(NoteApp *grid_window)
    {
        // The position is taken from the model's index and not computed here, so a card laid out
        // in the wrong cell shows up in the text. With three columns, the card at position 3 reads
        // "1,0: ...".
        QStringList cards;
        const NoteGridModel *model = grid_window->grid_view()->cards();
        for (int i = 0; i < model->card_count(); ++i) {
            const QModelIndex card = model->card_index(i);
            cards.append(u"%1,%2: %3 | %4"_s.arg(card.row())
                             .arg(card.column())
                             .arg(card.data().toString(),
                                  card.data(NoteGridModel::content_role).toString()));
        }
        return cards;
    }
    QStringList card_titles() const
    {
        QStringList titles;
        const NoteGridModel *model = window->grid_view()->cards();
        for (int i = 0; i < model->card_count(); ++i)
            titles.append(model->card_index(i).data().toString());
        return titles;
    }
    // A press on the card at `position` of `grid_window`'s grid, where it is painted.
    static void press_card(NoteApp *grid_window, int position)
    {
        NoteGridView *grid = grid_window->grid_view();
        // card_rect() is used as a place in the viewport, so the card has to be scrolled into view
        // first; otherwise the press on a far card would land outside the visible area.
        grid->scrollTo(grid->cards()->card_index(position));
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                          grid->card_rect(position).center());
    }
    // The file with every creation time replaced by "T", so that its layout can be compared.
    QByteArray file_layout() const
    {
        // Only a time down to whole seconds is replaced: "2024-03-05 14:07:09" becomes "T". A
        // fraction of a second written to the file would stay behind the T and fail the
        // comparison.
        return QString::fromUtf8(dir.read(u"notes.xml"_s))
            .replace(QRegularExpression(u"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"_s), u"T"_s)
            .toUtf8();
    }
};

} // namespace

class TestNoteApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void no_file_shows_placeholders_and_add_writes_them();
    void update_and_delete_all_write_the_file();
    void delete_all_confirmation_data();
    void delete_all_confirmation();
    void delete_all_leaves_nothing_active();
    void malformed_file_is_kept_aside_under_placeholders();
    void unreadable_note_keeps_the_window_closed();
    void failed_save_is_reported_not_shown_as_success();
    void notes_appended_meanwhile_are_kept();
    void list_and_grid_show_the_same_notes();
    void search_in_grid_activates_the_shown_note();
    void grid_redrawn_in_place_matches_a_new_grid();
    void long_grid_grows_to_every_note();
    void grid_answers_keys_and_names_its_cards();
    void grid_paints_cards_in_theme_colours_data();
    void grid_paints_cards_in_theme_colours();
    void markup_and_typographic_text_round_trip();
    void text_export_and_its_failure();
    void font_size_limits_and_menus();
};

void TestNoteApp::no_file_shows_placeholders_and_add_writes_them()
{
    JotwellFixture fx;
    QVERIFY(fx.open_jotwell());
    QCOMPARE(fx.window->windowTitle(), u"Jotwell"_s);
    // A placeholder has one space as title and one as content, which joined by " - " gives this
    // row.
    QCOMPARE(fx.rows(), QStringList(6, u"  -  "_s));
    fx.add(u"  Psalm 23  "_s, u" The LORD is my shepherd. "_s);
    QCOMPARE(fx.rows().size(), 7);
    // Title and content are both trimmed before they are stored and shown.
    QCOMPARE(fx.rows().last(), u"Psalm 23 - The LORD is my shepherd."_s);
    QCOMPARE(fx.child<QLineEdit>("title_input")->text(), QString());
    // The first save writes the whole list, so the six placeholders reach the file ahead of the
    // new note.
    QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<notes>\n";
    for (int i = 0; i < 6; ++i)
        expected += "    <note>\n        <title> </title>\n        <content> </content>\n"
                    "        <creation_date>T</creation_date>\n    </note>\n";
    expected += "    <note>\n        <title>Psalm 23</title>\n        <content>The LORD is my "
                "shepherd.</content>\n        <creation_date>T</creation_date>\n    </note>\n"
                "</notes>\n";
    QCOMPARE(fx.file_layout(), expected);
}

void TestNoteApp::update_and_delete_all_write_the_file()
{
    JotwellFixture fx;
    // With one stored note the window opens without placeholders, so Grace is row 0 and Faith
    // becomes row 1.
    QVERIFY(append_note(u"Grace"_s).ok());
    fx.open_jotwell();
    fx.add(u"Faith"_s, u"Hebrews 11:1"_s);
    fx.window->edit_note_from_list(0);
    // Add and Update are enabled in turn: while a note is being edited only Update works, and a
    // finished update hands back to Add. This keeps an edit from being stored as a second note.
    QVERIFY(!fx.child<QPushButton>("add_button")->isEnabled());
    QVERIFY(fx.child<QPushButton>("update_button")->isEnabled());
    fx.child<QTextEdit>("content_input")->setPlainText(u"Ephesians 2:8\nby faith"_s);
    fx.click("update_button");
    QCOMPARE(fx.dialogs.last().title, u"Note updated!"_s);
    QCOMPARE(fx.dialogs.last().text, u"Note has been updated."_s);
    QVERIFY(fx.child<QPushButton>("add_button")->isEnabled());
    QVERIFY(!fx.child<QPushButton>("update_button")->isEnabled());
    // The update must change the content alone: the title, the place of the note before Faith and
    // the line break inside the text all stay.
    QCOMPARE(fx.file_layout(),
             QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<notes>\n"
                        "    <note>\n        <title>Grace</title>\n        <content>Ephesians "
                        "2:8\nby faith</content>\n        <creation_date>T</creation_date>\n"
                        "    </note>\n    <note>\n        <title>Faith</title>\n        "
                        "<content>Hebrews 11:1</content>\n        <creation_date>T"
                        "</creation_date>\n    </note>\n</notes>\n"));

    fx.dialogs.text_answers = {u"DELETE"_s};
    fx.click("delete_all_button");
    // Deleting everything leaves an empty root element and not a missing file. A missing file
    // would bring the placeholders back at the next opening.
    QCOMPARE(fx.dir.read(u"notes.xml"_s),
             QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<notes/>\n"));
    QVERIFY(fx.rows().isEmpty());
}

void TestNoteApp::delete_all_confirmation_data()
{
    // The optional tells a cancelled dialog, which has no value, from text that was typed. Only
    // wrong text is answered with a "Cancelled" box; closing the dialog is silent.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("answer"); // the box after the question, if any
    // Case and surrounding spaces do not matter, but the whole word is required.
    QTest::newRow("lower case with spaces") << std::optional(u" delete "_s) << true << QString();
    QTest::newRow("too short") << std::optional(u"DEL"_s) << false << u"Cancelled"_s;
    QTest::newRow("dialog cancelled") << std::optional<QString>() << false << QString();
}

void TestNoteApp::delete_all_confirmation()
{
    QFETCH(std::optional<QString>, typed);
    QFETCH(bool, deleted);
    QFETCH(QString, answer);
    JotwellFixture fx;
    fx.open_jotwell();
    fx.dialogs.text_answers = {typed};
    fx.click("delete_all_button");
    QCOMPARE(fx.dialogs.messages.value(0).kind, u"text"_s);
    QCOMPARE(fx.dialogs.messages.value(0).title, u"Delete All Notes"_s);
    QCOMPARE(fx.dialogs.messages.value(0).text, u"Type DELETE to remove all notes:"_s);
    // value() gives a default message when the list is too short, so an empty `answer` means that
    // no second box appeared.
    QCOMPARE(fx.dialogs.messages.value(1).title, answer);
    if (!answer.isEmpty())
        QCOMPARE(fx.dialogs.messages.value(1).text, u"Delete all notes cancelled."_s);
    QCOMPARE(fx.window->notes().empty(), deleted);
    // The file did not exist before, and opening does not write the placeholders. It is there only
    // if the deletion was carried out and saved.
    QCOMPARE(fx.dir.exists(u"notes.xml"_s), deleted);

    if (deleted) {
        const qsizetype asked = fx.dialogs.messages.size();
        fx.window->delete_all_notes();
        QCOMPARE(fx.dialogs.messages.size(), asked); // an empty list asks nothing
    }
}

void TestNoteApp::delete_all_leaves_nothing_active()
{
    JotwellFixture fx;
    fx.open_jotwell();
    // Makes the third note active, so that the deletion takes away the very note being edited. If
    // index 2 stayed active, the next update would reach past the end of an empty list.
    fx.window->edit_note_from_list(2);
    fx.child<QLineEdit>("title_input")->setText(u"Kept typing"_s);
    fx.child<QTextEdit>("content_input")->setPlainText(u"after the delete"_s);
    fx.dialogs.text_answers = {u"DELETE"_s};
    fx.window->delete_all_notes();
    QVERIFY(!fx.window->active_note());
    QVERIFY(fx.child<QPushButton>("add_button")->isEnabled());
    QVERIFY(!fx.child<QPushButton>("update_button")->isEnabled());

    // Drops the messages of the deletion, so that the check below sees only what update_note()
    // shows.
    fx.dialogs.clear();
    // Called directly because its button is disabled at this point.
    fx.window->update_note(); // nothing to update: no success, nothing stored
    QVERIFY(fx.dialogs.messages.isEmpty());
    QCOMPARE(fx.dir.read(u"notes.xml"_s),
             QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<notes/>\n"));
}

void TestNoteApp::malformed_file_is_kept_aside_under_placeholders()
{
    JotwellFixture fx;
    // The text ends inside a title, so the XML cannot be parsed at all.
    const QByteArray damaged = "<?xml version='1.0'?><notes><note><title>Years of work";
    fx.dir.write(u"notes.xml"_s, damaged);
    fx.open_jotwell();
    QCOMPARE(fx.rows(), QStringList(6, u"  -  "_s));
    QVERIFY(fx.dialogs.messages.isEmpty());
    QCOMPARE(fx.dir.read(u"notes.xml"_s), damaged); // opening writes nothing

    fx.add(u"New"_s, u"note"_s);
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().title, u"File Kept Aside"_s);
    const QStringList kept = QDir(fx.dir.path()).entryList({u"notes.xml.corrupt-*"_s});
    QCOMPARE(kept.size(), 1);
    // The copy kept aside must hold the damaged bytes unchanged, since they may be all that is
    // left of the user's notes.
    QCOMPARE(fx.dir.read(kept[0]), damaged);
    // Six placeholders and the new note.
    QCOMPARE(read_notes_file().notes.size(), std::size_t(7));
    fx.add(u"Second"_s, u"note"_s);
    // The first save left a sound file, so the second finds nothing to put aside and stays silent.
    QCOMPARE(fx.dialogs.messages.size(), 1); // told once
}

void TestNoteApp::unreadable_note_keeps_the_window_closed()
{
    JotwellFixture fx;
    // This file is well-formed XML, but its creation date is not in the expected form. Unlike a
    // malformed file, it is not replaced by placeholders: the window does not open at all, and the
    // reason is shown.
    fx.dir.write(u"notes.xml"_s, "<notes><note><title>T</title><creation_date>5 March"
                                 "</creation_date></note></notes>");
    QCOMPARE(fx.open(u"NoteApp"_s), nullptr);
    // The expected text is taken from the reader itself, so the test checks that the reason is
    // passed on in full without fixing its wording.
    const QString error = read_notes_file().error;
    QVERIFY(!error.isEmpty());
    QCOMPARE(fx.failure_shown(), u"Failed to open jotwell: "_s + error);
}

void TestNoteApp::failed_save_is_reported_not_shown_as_success()
{
    JotwellFixture fx;
    fx.open_jotwell();
    // A directory takes the file's name only after the window has opened, so that opening succeeds
    // and saving is the step that fails.
    QVERIFY(QDir(fx.dir.path()).mkdir(u"notes.xml"_s)); // now it cannot be read or replaced
    fx.window->edit_note_from_list(0);
    fx.child<QLineEdit>("title_input")->setText(u"Changed"_s);
    fx.child<QTextEdit>("content_input")->setPlainText(u"text"_s);
    fx.click("update_button");
    // Exactly one message: the error must not be followed by the usual "Note updated!".
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Error"_s);
    QVERIFY(fx.dialogs.last().text.startsWith(u"Failed to save notes.xml: "_s));
    QCOMPARE(fx.window->notes()[0].title, u"Changed"_s); // kept for the next save
}

void TestNoteApp::notes_appended_meanwhile_are_kept()
{
    JotwellFixture fx;
    QVERIFY(append_note(u"Before"_s).ok());
    fx.open_jotwell();
    // Appended to the file behind the open window, which still knows only "Before".
    QVERIFY(append_note(u"From the concordance"_s).ok());
    fx.add(u"Mine"_s, u"text"_s);
    QStringList titles;
    for (const Note &note : read_notes_file().notes)
        titles << note.title;
    // The save merges both sides: the window's own notes come first in their order, and the note
    // found only in the file follows them.
    QCOMPARE(titles, (QStringList{u"Before"_s, u"Mine"_s, u"From the concordance"_s}));
    // The merged note also appears in the window, without reopening it.
    QCOMPARE(fx.rows().size(), 3);
}

void TestNoteApp::list_and_grid_show_the_same_notes()
{
    JotwellFixture fx;
    std::vector<Note> notes;
    // The titles are 31 characters long, one more than the 30 shown, so the last letter gives way
    // to "...". The 81 characters of content exceed the list's limit of 50.
    for (int i = 1; i <= 7; ++i)
        notes.push_back({u"Note number %1 with a long title"_s.arg(i), QString(81, u'c'),
                         QDateTime(QDate(2024, 3, i), QTime(9, 0))});
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());
    fx.open_jotwell();
    QCOMPARE(fx.rows().value(0),
             u"Note number 1 with a long titl... - "_s + QString(50, u'c') + u"..."_s);
    fx.click("view_button");
    QVERIFY(fx.window->grid_mode());
    QCOMPARE(fx.child<QPushButton>("view_button")->text(), u"List View"_s);
    QStringList expected;
    for (const Note &note : notes)
        expected << shortened(note.title, 30);
    // List and grid shorten titles to the same length.
    QCOMPARE(fx.card_titles(), expected);
    const NoteGridModel *model = fx.window->grid_view()->cards();
    const auto place = [model](int position) {
        const QModelIndex card = model->card_index(position);
        // The column is x and the row is y. With three columns, position 6 is row 2, column 0, and
        // position 5 is row 1, column 2.
        return QPoint(card.column(), card.row());
    };
    QCOMPARE(place(6), QPoint(0, 2)); // rows of three, three and one
    QCOMPARE(place(5), QPoint(2, 1));
    fx.click("view_button");
    QCOMPARE(fx.rows().size(), 7);
}

void TestNoteApp::search_in_grid_activates_the_shown_note()
{
    JotwellFixture fx;
    fx.open_jotwell();
    // The six placeholders hold indexes 0 to 5, so these notes get 6, 7 and 8.
    fx.add(u"Alpha"_s, u"the first word"_s);
    fx.add(u"Beta"_s, u"nothing here"_s);
    fx.add(u"Gamma"_s, u"the Word became flesh"_s);
    fx.click("view_button");
    fx.child<QLineEdit>("search_input")->setText(u"WORD"_s);
    fx.click("search_button");
    // The search ignores case and looks into the content as well: neither title contains the word.
    QCOMPARE(fx.card_titles(), (QStringList{u"Alpha"_s, u"Gamma"_s}));
    fx.press_card(fx.window, 1);
    // The second card shown is the ninth note. A position among the hits must be turned into an
    // index in the full list; using it directly would open a blank placeholder.
    QCOMPARE(fx.window->active_note(), std::optional<qsizetype>(8));
    QCOMPARE(fx.child<QLineEdit>("title_input")->text(), u"Gamma"_s);

    fx.child<QLineEdit>("search_input")->setText(u"no such text"_s);
    fx.click("search_button");
    // Six placeholders and three notes.
    QCOMPARE(fx.card_titles().size(), 9); // no hit shows every note
}

void TestNoteApp::grid_redrawn_in_place_matches_a_new_grid()
{
    JotwellFixture fx;
    std::vector<Note> notes;
    for (int i = 1; i <= 8; ++i)
        notes.push_back({u"Title %1 %2"_s.arg(i).arg(i % 2 ? u"odd"_s : u"even"_s),
                         u"Content of note %1"_s.arg(i),
                         QDateTime(QDate(2024, 3, i), QTime(9, 0))});
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());
    fx.open_jotwell();
    fx.click("view_button");
    QCOMPARE(fx.cards_of(fx.window).size(), 8);

    // Fewer cards, then more again, one changed and one added: the cards kept in place must show
    // what a grid drawn from nothing shows.
    fx.child<QLineEdit>("search_input")->setText(u"ODD"_s);
    fx.click("search_button");
    QCOMPARE(fx.cards_of(fx.window), (QStringList{u"0,0: Title 1 odd | Content of note 1"_s,
                                                  u"0,1: Title 3 odd | Content of note 3"_s,
                                                  u"0,2: Title 5 odd | Content of note 5"_s,
                                                  u"1,0: Title 7 odd | Content of note 7"_s}));
    // Position 1 among the four hits is "Title 3 odd", which has index 2 in the full list.
    fx.window->edit_note_from_grid(1);
    fx.child<QLineEdit>("title_input")->setText(u"Changed"_s);
    fx.click("update_button");
    fx.add(u"Added"_s, QString(90, u'x'));
    const QStringList redrawn = fx.cards_of(fx.window);
    QCOMPARE(redrawn.size(), 9);
    // The edit landed on the right note: its place and content are those of note 3, and only the
    // title is new.
    QCOMPARE(redrawn.value(2), u"0,2: Changed | Content of note 3"_s);
    // The grid shows 80 characters of content before the dots, more than the list does. The ninth
    // card, position 8, fills row 2, column 2.
    QCOMPARE(redrawn.value(8), u"2,2: Added | "_s + QString(80, u'x') + u"..."_s);

    // open_jotwell() replaces `fx.window`, so the window whose grid was redrawn is kept here for
    // the press at the end.
    NoteApp *first = fx.window;
    fx.open_jotwell();
    fx.click("view_button");
    // The second window draws its grid from the saved file, so equality also shows that the first
    // one displays what it stored.
    QCOMPARE(fx.cards_of(fx.window), redrawn);
    // A press on a kept card makes the note now shown there active.
    fx.press_card(first, 8);
    QCOMPARE(first->active_note(), std::optional<qsizetype>(8));
}

void TestNoteApp::long_grid_grows_to_every_note()
{
    JotwellFixture fx;
    std::vector<Note> notes;
    // Enough notes for 44 rows of cards, far more than the earlier grids have. Titles count from 1
    // and positions from 0, so the card at position 100 is "Note 101".
    for (int i = 1; i <= 130; ++i)
        notes.push_back(
            {u"Note %1"_s.arg(i), u"Body %1"_s.arg(i), QDateTime(QDate(2024, 1, 1), QTime(9, 0))});
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());
    fx.open_jotwell();
    fx.click("view_button");
    // A trip to the list and back still ends with every card.
    fx.click("view_button");
    fx.click("view_button");
    const QStringList cards = fx.cards_of(fx.window);
    QCOMPARE(cards.size(), 130);
    // Position 129 is 43 full rows of three, which puts the last card in row 43, column 0.
    QCOMPARE(cards.value(129), u"43,0: Note 130 | Body 130"_s);
    fx.press_card(fx.window, 100);
    QCOMPARE(fx.child<QLineEdit>("title_input")->text(), u"Note 101"_s);
}

void TestNoteApp::grid_answers_keys_and_names_its_cards()
{
    JotwellFixture fx;
    std::vector<Note> notes;
    for (int i = 0; i < 7; ++i)
        notes.push_back({u"Card %1"_s.arg(i), u"Text %1"_s.arg(i),
                         QDateTime(QDate(2024, 1, 1), QTime(9, 0))});
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());
    fx.open_jotwell();
    fx.click("view_button");
    NoteGridView *grid = fx.window->grid_view();
    // Between two cards is no card.
    const QRect first = grid->card_rect(0), second = grid->card_rect(1);
    // Aims at the middle of the gap between the first two cards, at the height of their centres.
    // Such a press must not activate the nearest card.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                      QPoint((first.right() + second.left()) / 2, first.center().y()));
    QVERIFY(!fx.window->active_note());

    grid->setFocus();
    // Starts at card 0: Right leads to 1 and Down to 4. A second Down would lead to position 7,
    // but the seven cards end at 6. Return then activates the card the keys have reached.
    grid->setCurrentIndex(grid->cards()->card_index(0));
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down); // below card 4 is an empty cell: the keys stay on 4
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(fx.window->active_note(), std::optional<qsizetype>(4));
    QCOMPARE(fx.child<QLineEdit>("title_input")->text(), u"Card 4"_s);

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(view && view->tableInterface());
    QCOMPARE(view->text(QAccessible::Name), u"Notes"_s);
    // Row 2, column 0 is position 6, the last card. A screen reader gets its title as the name and
    // its content as the description.
    QAccessibleInterface *cell = view->tableInterface()->cellAt(2, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), u"Card 6"_s);
    QCOMPARE(cell->text(QAccessible::Description), u"Text 6"_s);
}

void TestNoteApp::grid_paints_cards_in_theme_colours_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << u"default"_s;
    QTest::newRow("dark") << u"dark"_s;
    QTest::newRow("ash") << u"ash"_s;
}

void TestNoteApp::grid_paints_cards_in_theme_colours()
{
    QFETCH(QString, theme);
    JotwellFixture fx;
    fx.open_jotwell();
    fx.click("view_button");
    // The theme changes while the grid is already open, so the cards must take up the new colours
    // without being built again.
    theme_manager().set_theme(theme);
    const Theme colours = theme_colors(theme);
    NoteGridView *grid = fx.window->grid_view();
    // Only the viewport is grabbed, so card_rect() coordinates can be used directly as pixels of
    // the image as long as the device pixel ratio is 1.
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect card = grid->card_rect(4);
    QVERIFY(!card.isEmpty());
    QCOMPARE(shot.pixelColor(card.topLeft()), QColor::fromString(colours.border_color));
    // QRect's bottomRight() still belongs to the card. Four pixels further in lies the fill, clear
    // of the border.
    QCOMPARE(shot.pixelColor(card.bottomRight() - QPoint(4, 4)),
             QColor::fromString(colours.button_bg));
    // The placeholders' titles are spaces: a card with a title shows it in the card's ink.
    fx.add(u"WWWWWWWW"_s, u"text"_s);
    // The first image is a snapshot and does not show the added card, so a new one is taken.
    const QImage titled = grid->viewport()->grab().toImage();
    // The new card follows the placeholders at positions 0 to 5.
    const QRect added = grid->card_rect(6);
    bool inked = false;
    // Looks through the left half of the card's top strip, starting two pixels in, until one pixel
    // has exactly the text colour. Smoothed edges of letters are blends and do not count, which
    // the wide letters of the title make up for.
    for (int x = added.left() + 2; x < added.center().x() && !inked; ++x)
        for (int y = added.top() + 2; y < added.top() + 30 && !inked; ++y)
            inked = titled.pixelColor(x, y) == QColor::fromString(colours.button_fg);
    QVERIFY(inked);
}

void TestNoteApp::markup_and_typographic_text_round_trip()
{
    JotwellFixture fx;
    fx.open_jotwell();
    // Mixes characters that XML must escape with typographic ones that the store replaces: curly
    // quotes and the apostrophe become straight, and the pilcrow becomes a space. The typed
    // "&amp;" is plain text and must come back as those same five characters.
    fx.add(u"A & <b> \u201cquoted\u201d"_s, u"it\u2019s \u00b6 <i>&amp;</i>\nsecond line"_s);
    QVERIFY(fx.dir.read(u"notes.xml"_s).contains("<title>A &amp; &lt;b&gt; \"quoted\"</title>"));
    // Opening again after the close makes the window load the note from the file, so both escaping
    // and reading back are tested.
    fx.window->close();
    fx.open_jotwell();
    const Note &note = fx.window->notes().back();
    QCOMPARE(note.title, u"A & <b> \"quoted\""_s);
    // Three spaces: the two around the pilcrow and the one that replaced it.
    QCOMPARE(note.content, u"it's   <i>&amp;</i>\nsecond line"_s);
}

void TestNoteApp::text_export_and_its_failure()
{
    JotwellFixture fx;
    // This time has whole seconds and is exported without a fraction, while the note added below
    // carries the current time and is exported with six further digits.
    std::vector<Note> notes{
        {u"Stored"_s, u"two\nlines"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))}};
    std::vector<Note> known;
    QVERIFY(save_notes_file(notes, known).ok());
    fx.open_jotwell();
    fx.add(u"Fresh"_s, u"text"_s);
    const QString path = fx.dir.file(u"export.txt"_s);
    fx.dialogs.file_answers = {path};
    fx.window->save_to_txt();
    QCOMPARE(fx.dialogs.last().title, u"Success"_s);
    QCOMPARE(fx.dialogs.last().text, u"Notes saved to "_s + path);
    const QString rule(50, u'-');
    const QString exported = QString::fromUtf8(fx.dir.read(u"export.txt"_s));
    QVERIFY(
        exported.startsWith(u"Title: Stored\nContent: two\nlines\nDate: 2024-03-05 14:07:09\n"_s +
                            rule + u"\nTitle: Fresh\nContent: text\nDate: "_s));
    // The time of the new note is not known in advance, so only its form is checked, along with
    // the closing rule and the line break at the very end.
    QVERIFY(QRegularExpression(
                u"\nDate: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}\n-{50}\n$"_s)
                .match(exported)
                .hasMatch());

    // The folder does not exist, so the file cannot be created and the export has to report it.
    fx.dialogs.file_answers = {fx.dir.file(u"no such folder/notes.txt"_s)};
    fx.window->save_to_txt();
    QCOMPARE(fx.dialogs.last().title, u"Error"_s);
    QVERIFY(fx.dialogs.last().text.startsWith(u"Failed to save notes: "_s));
    fx.dialogs.clear();
    // No file answer is queued any more, which stands for a cancelled dialog: neither success nor
    // error may be shown.
    fx.window->save_to_txt(); // cancelled
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestNoteApp::font_size_limits_and_menus()
{
    JotwellFixture fx;
    fx.open_jotwell();
    for (int i = 0; i < 5; ++i)
        fx.window->decrease_font_size();
    QCOMPARE(fx.window->font_size(), 8);
    // Single steps up from 8 would end at 28, so stopping at 24 shows that the upper limit holds.
    for (int i = 0; i < 20; ++i)
        fx.window->increase_font_size();
    QCOMPARE(fx.window->font_size(), 24);
    auto *content = fx.child<QTextEdit>("content_input");
    // Qt applies a style sheet's font when a widget is polished, which normally happens when it is
    // first shown. Without this call font() could still give the size from before.
    content->ensurePolished();
    QCOMPARE(content->font().pointSize(), 24);
    fx.window->backup_notes();
    fx.window->restore_notes();
    QCOMPARE(fx.dialogs.messages.value(0).text, u"Backup feature not implemented yet."_s);
    QCOMPARE(fx.dialogs.messages.value(1).text, u"Restore feature not implemented yet."_s);
}

// The window, its grid and the grabbed images need the QApplication that QTEST_MAIN sets up with
// Qt Widgets.
QTEST_MAIN(TestNoteApp)
#include "test_note_app.moc"
