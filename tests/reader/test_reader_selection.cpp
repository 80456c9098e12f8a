/*
 * Checks what the reader does with the verses a user points at or selects: finding their
 * references, offering menu entries, and storing bookmarks and memorization cards. A test brings
 * up a view with show(), makes a selection or takes a point from the text, runs an action, and
 * then compares the dialogs, the view and the JSON files in the fixture's directory. The
 * references come from the selection first; the bookmark actions and the menu fall back on the
 * verse under the mouse, while memorization does not. The last tests start from damaged or
 * unreadable files and check that their content survives.
 */
#include "reader_view_fixture.h"
#include "reader_widgets.h"

#include "common/user_json.h"
#include "reference/bookmark_context_actions.h"

#include <QDate>
#include <QDir>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Text that does not parse comes back as a null value, which references_in() turns into an empty
// list, so a bad file fails the comparison and not the helper.
Json read_json(const TempAppDir &dir, const QString &name)
{
    return parse_json(dir.read(name)).value_or(Json());
}

// Gives one entry for each member, empty where no reference string can be read, so that the result
// also shows how many members the file holds and in what order.
QStringList references_in(const Json &array)
{
    QStringList references;
    for (const Json &item : array)
        references.append(json_string(item, "reference"));
    return references;
}

// The part of the name after "corrupt-" is not known beforehand, hence the pattern. An empty
// result means that there is no such file or more than one; a single match is returned as a bare
// name without its directory.
QString set_aside_file(const TempAppDir &dir, const QString &name)
{
    const QStringList found = QDir(dir.path()).entryList({name + u".corrupt-*"_s}, QDir::Files);
    return found.size() == 1 ? found.first() : QString();
}

} // namespace

// The base class supplies the fixture and the reader. The tests count on starting without user
// files: some check that a file was not created, and rows without a bookmark must not see one
// written by an earlier row.
class TestReaderSelection : public ReaderViewTest
{
    Q_OBJECT

private Q_SLOTS:
    void reference_at_cursor_data();
    void reference_at_cursor();
    void selection_references_data();
    void selection_references();
    void context_menu_entries_data();
    void context_menu_entries();
    void add_bookmarks_twice_then_remove();
    void bookmark_actions_fall_back_on_the_verse_under_the_mouse();
    void no_references_touches_no_file();
    void redraw_after_bookmark_change();
    void add_to_memorization();
    void memorization_needs_a_selection();
    void damaged_user_files_data();
    void damaged_user_files();
    void unreadable_bookmark_file_is_not_overwritten();

private:
    void show(const QString &what);
};

// "chapter:John:3", "book:John", "home", or anything else as a search.
void TestReaderSelection::show(const QString &what)
{
    // A reference has a colon too: "1 Corinthians 13:4" splits into "1 Corinthians 13" and "4".
    // Its first part is neither "chapter" nor "book", so the whole string goes to the search.
    const QStringList parts = what.split(u':');
    if (parts.first() == u"chapter")
        fixture->click_tree({parts.at(1), u"Chapter "_s + parts.at(2)});
    else if (parts.first() == u"book")
        fixture->click_tree({parts.at(1)});
    else if (what == u"home")
        reader->model().display_book_list();
    else
        fixture->search(what);
}

// The rows pair a place in a view with the reference expected there. A place in a verse's text
// belongs to the reference before it, and where there is none before it, to the next one. An empty
// expected string stands for no reference.
void TestReaderSelection::reference_at_cursor_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("needle"); // empty: the start of the second paragraph
    QTest::addColumn<int>("offset");     // into the needle; -1: its middle
    QTest::addColumn<QString>("expected");

    QTest::newRow("on a reference") << u"chapter:John:3"_s << u"John 3:17"_s << 0 << u"John 3:17"_s;
    // "John 3:17" has nine characters, so offset 9 is the position just behind the last one, which
    // still belongs to the reference.
    QTest::newRow("end of a reference")
        << u"chapter:John:3"_s << u"John 3:17"_s << 9 << u"John 3:17"_s;
    QTest::newRow("on a verse's text")
        << u"chapter:John:3"_s << u"to condemn"_s << -1 << u"John 3:17"_s;
    QTest::newRow("book view: between matches")
        << u"book:John"_s << u"For God sent"_s << -1 << u"John 3:17"_s;
    QTest::newRow("book view: after every match")
        << u"book:John"_s << u"believeth"_s << -1 << u"John 3:18"_s;
    // No reference comes before this point, so the first one of the book, John 1:1, is expected
    // and not an empty answer.
    QTest::newRow("book view: before every match")
        << u"book:John"_s << QString() << 0 << u"John 1:1"_s;
    // The heading names the book without a verse and gives nothing, although references follow it.
    QTest::newRow("book view: heading") << u"book:John"_s << u"John"_s << 0 << QString();
    QTest::newRow("home page") << u"home"_s << u"Exodus"_s << -1 << QString();
    QTest::newRow("numbered book") << u"love"_s << u"knoweth not"_s << -1 << u"1 John 4:8"_s;
    QTest::newRow("three-word book")
        << u"Song of Solomon 2:1"_s << u"Sharon"_s << -1 << u"Song of Solomon 2:1"_s;
    // The search is for a whole chapter, and the number that begins the book's name must not be
    // taken for a chapter or verse.
    QTest::newRow("1 Corinthians")
        << u"1 Corinthians 13"_s << u"suffereth"_s << -1 << u"1 Corinthians 13:4"_s;
}

void TestReaderSelection::reference_at_cursor()
{
    QFETCH(QString, view);
    QFETCH(QString, needle);
    QFETCH(int, offset);
    QFETCH(QString, expected);

    show(view);
    QPoint point;
    // Block numbers start at 0, so block 1 is the second paragraph. It is reached by number
    // because this row has no text to look for.
    if (needle.isEmpty()) {
        QTextCursor cursor(fixture->view()->document()->findBlockByNumber(1));
        point = fixture->view()->cursorRect(cursor).center();
    } else {
        point = fixture->point_of(needle, offset);
    }
    const std::optional<QString> found = reference_at(fixture->view(), point);
    // No reference and an empty one look the same here, which lets the table use a plain string.
    QCOMPARE(found.value_or(QString()), expected);
}

// The selections run from the start of one text to the end of another. The rows cover both kinds
// of break a view can report between verses, names of several words and names that begin with a
// number.
void TestReaderSelection::selection_references_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two verse blocks (paragraph separator)")
        << u"chapter:John:3"_s << u"John 3:16"_s << u"condemn the world."_s
        << QStringList{u"John 3:16"_s, u"John 3:17"_s};
    QTest::newRow("whole book (line separators)")
        << u"book:Genesis"_s << u"Genesis"_s << u"were finished."_s
        << QStringList{u"Genesis 1:1"_s, u"Genesis 1:2"_s, u"Genesis 1:3"_s, u"Genesis 2:1"_s};
    QTest::newRow("three-word book") << u"Song of Solomon 2:1"_s << u"Song"_s << u"valleys."_s
                                     << QStringList{u"Song of Solomon 2:1"_s};
    QTest::newRow("numbered book") << u"1 Corinthians 13:4"_s << u"1 Corinthians"_s << u"kind."_s
                                   << QStringList{u"1 Corinthians 13:4"_s};
    // The selected words lie inside John 3:16 but do not include its reference, so the list is
    // empty. Finding the verse from the mouse is left to the context menu.
    QTest::newRow("verse text only")
        << u"chapter:John:3"_s << u"so loved"_s << u"world"_s << QStringList();
}

// The references of a real selection in the reader's view, with the separators the view reports.
void TestReaderSelection::selection_references()
{
    QFETCH(QString, view);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);

    // The view is filled first, since a selection belongs to the text that stands there when it is
    // made.
    show(view);
    fixture->select(from, to);
    // The qualifier is needed: inside the class the plain name finds the test method, which hides
    // the function under test.
    QCOMPARE(orvane::selection_references(fixture->view()), expected);
}

// The rows combine stored bookmarks, a selection and the place of the click. They give both the
// references the menu should act on and its entries in order.
void TestReaderSelection::context_menu_entries_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("bookmarked");
    QTest::addColumn<QStringList>("selection"); // from, to
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QStringList>("entries");

    const QStringList plain{u"Add to Bookmarks"_s, u"Read Aloud"_s, u"Add to Memorization"_s,
                            u"Compare Versions"_s};
    const QStringList with_remove = QStringList{u"Remove Bookmark"_s} + plain;

    // Without a reference the bookmark and compare entries are left out, while reading aloud and
    // memorization are still offered.
    QTest::newRow("home page: no references")
        << u"home"_s << QString() << QStringList() << u"Genesis"_s << QStringList()
        << QStringList{u"Read Aloud"_s, u"Add to Memorization"_s};
    QTest::newRow("verse under the mouse") << u"chapter:John:3"_s << QString() << QStringList()
                                           << u"so loved"_s << QStringList{u"John 3:16"_s} << plain;
    QTest::newRow("bookmarked verse under the mouse")
        << u"chapter:John:3"_s << u"John 3:16"_s << QStringList() << u"so loved"_s
        << QStringList{u"John 3:16"_s} << with_remove;
    // A bookmark elsewhere in the same chapter must not bring up the remove entry: John 3:18 is
    // stored, but the click is on 3:16.
    QTest::newRow("other verse bookmarked")
        << u"chapter:John:3"_s << u"John 3:18"_s << QStringList() << u"so loved"_s
        << QStringList{u"John 3:16"_s} << plain;
    // The click is on John 3:18, outside the selection, yet 3:16 and 3:17 are used. One bookmarked
    // verse among them, here 3:17, is enough for the remove entry.
    QTest::newRow("selection wins over the mouse")
        << u"chapter:John:3"_s << u"John 3:17"_s << QStringList{u"John 3:16"_s, u"the world."_s}
        << u"believeth"_s << QStringList{u"John 3:16"_s, u"John 3:17"_s} << with_remove;
    QTest::newRow("selection without references: the verse under the mouse")
        << u"chapter:John:3"_s << QString() << QStringList{u"so loved"_s, u"world"_s}
        << u"believeth"_s << QStringList{u"John 3:18"_s} << plain;
}

void TestReaderSelection::context_menu_entries()
{
    QFETCH(QString, view);
    QFETCH(QString, bookmarked);
    QFETCH(QStringList, selection);
    QFETCH(QString, click);
    QFETCH(QStringList, references);
    QFETCH(QStringList, entries);

    // Written before the view is shown, so that both the view and the menu meet a bookmark that is
    // already there.
    if (!bookmarked.isEmpty())
        fixture->dir.write(u"bookmarks.json"_s,
                           QStringLiteral(R"([{"reference": "%1"}])").arg(bookmarked).toUtf8());
    show(view);
    const QPoint point = fixture->point_of(click);
    if (!selection.isEmpty())
        fixture->select(selection.at(0), selection.at(1));

    QCOMPARE(open_menu(*reader, point).entries, entries);
    // Read after the menu has been opened, because opening it is what settles the references.
    QCOMPARE(reader->context_references(), references);
}

void TestReaderSelection::add_bookmarks_twice_then_remove()
{
    show(u"chapter:John:3"_s);
    fixture->select(u"John 3:16"_s, u"condemn the world."_s);

    reader->add_selection_to_bookmarks();
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->last_message(), u"information: Bookmarks Added: Added 2 bookmark(s)."_s);
    const Json stored = read_json(fixture->dir, u"bookmarks.json"_s);
    QCOMPARE(references_in(stored), QStringList({u"John 3:16"_s, u"John 3:17"_s}));
    QStringList keys;
    // Collects the keys as they stand in the file. They are expected in the order listed below,
    // which is not alphabetical, so a Json type that sorts its keys would fail here.
    for (auto it = stored[0].begin(); it != stored[0].end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    QCOMPARE(keys, QStringList({u"reference"_s, u"tags"_s, u"note"_s, u"created"_s}));
    QCOMPARE(json_string(stored[0], "tags"), QString());
    QVERIFY(parse_iso_datetime(json_string(stored[0], "created")).isValid());
    const QByteArray bytes = fixture->dir.read(u"bookmarks.json"_s);

    // The selection is made again before each action, because a change to the bookmarks draws the
    // view anew.
    fixture->select(u"John 3:16"_s, u"condemn the world."_s);
    reader->add_selection_to_bookmarks();
    QCOMPARE(fixture->dialogs.last().text, u"Added 0 bookmark(s)."_s);
    // Adding the same verses again must leave the file the same byte for byte, including the time
    // in "created".
    QCOMPARE(fixture->dir.read(u"bookmarks.json"_s), bytes);

    fixture->select(u"John 3:16"_s, u"condemn the world."_s);
    reader->remove_selection_from_bookmarks();
    QCOMPARE(fixture->last_message(), u"information: Bookmarks Removed: Removed 2 bookmark(s)."_s);
    // Removing the last bookmark leaves an empty array behind and does not delete the file.
    QCOMPARE(fixture->dir.read(u"bookmarks.json"_s), QByteArray("[]"));
}

void TestReaderSelection::bookmark_actions_fall_back_on_the_verse_under_the_mouse()
{
    show(u"chapter:John:3"_s);
    const QPoint point = fixture->point_of(u"believeth"_s);
    // These words are inside John 3:16 but hold no reference, so the actions have to use John 3:18
    // under the mouse. A bookmark for 3:16 would mean that the selection was wrongly used.
    fixture->select(u"so loved"_s, u"world"_s);

    open_menu(*reader, point, u"Add to Bookmarks"_s);
    QCOMPARE(fixture->dialogs.last().text, u"Added 1 bookmark(s)."_s);
    QCOMPARE(references_in(read_json(fixture->dir, u"bookmarks.json"_s)),
             QStringList{u"John 3:18"_s});

    fixture->select(u"so loved"_s, u"world"_s);
    open_menu(*reader, point, u"Remove Bookmark"_s);
    QCOMPARE(fixture->dialogs.last().text, u"Removed 1 bookmark(s)."_s);
}

void TestReaderSelection::no_references_touches_no_file()
{
    reader->model().display_book_list();
    fixture->select(u"Genesis"_s, u"Exodus"_s);
    QVERIFY(reader->context_references().isEmpty()); // no menu has been opened

    reader->add_selection_to_bookmarks();
    reader->remove_selection_from_bookmarks();
    QCOMPARE(fixture->dialogs.messages.size(), 2);
    // Both actions give the same warning, and neither may leave a file behind, not even an empty
    // array.
    for (const auto &message : fixture->dialogs.messages) {
        QCOMPARE(message.kind, u"warning"_s);
        QCOMPARE(message.title, u"No References"_s);
        QCOMPARE(message.text, u"No verse references found in the selection."_s);
    }
    QVERIFY(!fixture->dir.exists(u"bookmarks.json"_s));
}

// After a change the tree's current item is shown again, or, without one, the search again.
void TestReaderSelection::redraw_after_bookmark_change()
{
    // The click makes Genesis 1 the tree's current item and the search leaves it so. After the
    // bookmark is added the view therefore returns to Genesis 1 and not to the hits.
    fixture->click_tree({u"Genesis"_s, u"Chapter 1"_s});
    fixture->search(u"love"_s);
    fixture->select(u"John 3:16"_s, u"begotten Son."_s);
    reader->add_selection_to_bookmarks();
    QCOMPARE(fixture->block_headings(),
             QStringList({u"Genesis 1:1"_s, u"Genesis 1:2"_s, u"Genesis 1:3"_s}));

    // With no current item in the tree, the redraw has only the search to repeat, and both hits
    // stay in view.
    widgets(*reader).tree->setCurrentIndex({});
    fixture->search(u"love"_s);
    fixture->select(u"1 John 4:8"_s, u"God is love."_s);
    reader->add_selection_to_bookmarks();
    QCOMPARE(fixture->block_headings(), QStringList({u"John 3:16"_s, u"1 John 4:8"_s}));
    // Both hits must carry the bookmark colour: John 3:16 from the first addition and 1 John 4:8
    // from the one just made, so the redraw shows new and old bookmarks alike.
    for (const QString &text : {u"begotten Son"_s, u"God is love"_s}) {
        const QTextCursor cursor = fixture->view()->document()->find(text);
        QCOMPARE(cursor.charFormat().background().color(), QColor(u"#fbbc04"_s));
    }
}

void TestReaderSelection::add_to_memorization()
{
    show(u"chapter:John:3"_s);
    fixture->select(u"John 3:16"_s, u"condemn the world."_s);
    reader->add_selection_to_memorization();
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->last_message(), u"information: Memorization Added: Added 2 verse(s)."_s);

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Fixes the file's exact form: key order, indents of two spaces and no line break at the end.
    // One arg() call fills both places marked %1. A new card is due on the day it is added,
    // although its interval is 1.
    const QByteArray expected =
        QStringLiteral(
            "[\n  {\n    \"reference\": \"John 3:16\",\n"
            "    \"text\": \"For God so loved the world, that he gave his only begotten Son.\",\n"
            "    \"interval_days\": 1,\n    \"next_due\": \"%1\",\n    \"last_review\": \"\"\n"
            "  },\n  {\n    \"reference\": \"John 3:17\",\n"
            "    \"text\": \"For God sent not his Son into the world to condemn the world.\",\n"
            "    \"interval_days\": 1,\n    \"next_due\": \"%1\",\n    \"last_review\": \"\"\n"
            "  }\n]")
            .arg(today)
            .toUtf8();
    QCOMPARE(fixture->dir.read(u"memorization_cards.json"_s), expected);

    // The selection now covers verses 16 to 18. The first two already have cards, so one is added,
    // at the end of the list.
    fixture->select(u"John 3:16"_s, u"believeth on him"_s);
    reader->add_selection_to_memorization();
    QCOMPARE(fixture->dialogs.last().text, u"Added 1 verse(s)."_s);
    QCOMPARE(references_in(read_json(fixture->dir, u"memorization_cards.json"_s)),
             QStringList({u"John 3:16"_s, u"John 3:17"_s, u"John 3:18"_s}));
}

void TestReaderSelection::memorization_needs_a_selection()
{
    show(u"chapter:John:3"_s);
    open_menu(*reader, fixture->point_of(u"so loved"_s), u"Add to Memorization"_s);
    // The menu did find John 3:16 under the mouse, but memorization does not use it: without a
    // selection it asks for one.
    QCOMPARE(reader->context_references(), QStringList{u"John 3:16"_s});
    QCOMPARE(fixture->last_message(),
             u"warning: No Selection: Select one or more verses to add."_s);

    // A selection that holds no reference gets a different warning from no selection at all, and
    // still no file is written.
    fixture->select(u"so loved"_s, u"world"_s);
    reader->add_selection_to_memorization();
    QCOMPARE(fixture->dialogs.last().title, u"No References"_s);
    QCOMPARE(fixture->dialogs.last().text, u"No verse references found in the selection."_s);
    QVERIFY(!fixture->dir.exists(u"memorization_cards.json"_s));
}

void TestReaderSelection::damaged_user_files_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("set_aside");
    QTest::addColumn<QStringList>("references_after"); // the file's references after the add

    const QString bookmarks = u"bookmarks.json"_s;
    const QString cards = u"memorization_cards.json"_s;
    // Valid JSON and an array, so the file is not set aside. The first two members have no usable
    // reference; the third has one in spite of its wrong "tags".
    const QByteArray odd_members =
        R"([{"reference": 5}, "x", {"reference": "John 3:18", "tags": 3}])";

    // Bookmarks and cards must treat damage alike, so each kind of damage is tried on both files,
    // six rows in all.
    for (const QString &file : {bookmarks, cards}) {
        const QByteArray name = file.toUtf8();
        QTest::newRow(name + ": not JSON")
            << file << QByteArray("[{\"reference\": \"John") << true << QStringList{u"John 3:16"_s};
        // This parses, but an object at the top cannot take a new member as a list can, so it is
        // set aside like broken text. The reference inside it is not carried over.
        QTest::newRow(name + ": not an array")
            << file << QByteArray(R"({"reference": "John 3:18"})") << true
            << QStringList{u"John 3:16"_s};
        // The two empty strings are the odd members, still in their places; the new John 3:16
        // follows at the end.
        QTest::newRow(name + ": members of the wrong type")
            << file << odd_members << false
            << QStringList{QString(), QString(), u"John 3:18"_s, u"John 3:16"_s};
    }
}

// The view shows what can be read, and a change keeps what cannot: an unparsable file is kept
// under another name (and the user told where), odd members are written back as they were.
void TestReaderSelection::damaged_user_files()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, set_aside);
    QFETCH(QStringList, references_after);

    fixture->dir.write(file, content);
    show(u"chapter:John:3"_s);
    // "believeth" is in John 3:18, which has a readable bookmark only in the row of odd members
    // for bookmarks.json. In the other rows it must have no background, and cards do not colour
    // the text at all.
    const bool readable_bookmark = file == u"bookmarks.json" && !set_aside;
    const QTextCursor believeth = fixture->view()->document()->find(u"believeth"_s);
    QCOMPARE(believeth.charFormat().background().style() != Qt::NoBrush, readable_bookmark);

    fixture->select(u"John 3:16"_s, u"begotten Son."_s);
    if (file == u"bookmarks.json")
        reader->add_selection_to_bookmarks();
    else
        reader->add_selection_to_memorization();

    const QString kept = set_aside_file(fixture->dir, file);
    if (set_aside) {
        QVERIFY(!kept.isEmpty());
        QCOMPARE(fixture->dir.read(kept), content);
        // The warning comes first and names the file the old content was moved to; the usual
        // message about the addition follows. Without damage that needs moving, the second message
        // is the only one.
        QCOMPARE(fixture->dialogs.messages.size(), 2);
        QCOMPARE(fixture->dialogs.messages.first().kind, u"warning"_s);
        QVERIFY(fixture->dialogs.messages.first().text.contains(kept));
    } else {
        QVERIFY(kept.isEmpty());
        QCOMPARE(fixture->dialogs.messages.size(), 1);
    }
    QCOMPARE(fixture->dialogs.last().kind, u"information"_s);
    QVERIFY(fixture->dialogs.last().text.startsWith(u"Added 1 "_s));
    const Json stored = read_json(fixture->dir, file);
    QCOMPARE(references_in(stored), references_after);
    // The bare string is not even an object, yet it is written back unchanged at its old index,
    // with the new entry behind it.
    if (!set_aside)
        QVERIFY(stored[1] == Json("x"));
}

void TestReaderSelection::unreadable_bookmark_file_is_not_overwritten()
{
    // A directory under the file's name exists but can be neither read nor written as a file. This
    // makes saving fail without depending on access rights, which may not hold for an
    // administrator.
    QVERIFY(QDir(fixture->dir.path()).mkdir(u"bookmarks.json"_s));
    show(u"chapter:John:3"_s);
    fixture->select(u"John 3:16"_s, u"begotten Son."_s);
    reader->add_selection_to_bookmarks();

    // One message only: after the error there must be no second dialog that reports the bookmark
    // as added.
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->dialogs.last().kind, u"critical"_s);
    QCOMPARE(fixture->dialogs.last().title, u"Error"_s);
    QVERIFY(fixture->dialogs.last().text.startsWith(u"Failed to save bookmarks.json: "_s));
    // The directory must still be there, neither moved aside like damaged text nor replaced by a
    // new file.
    QVERIFY(QFileInfo(fixture->dir.file(u"bookmarks.json"_s)).isDir());
}

QTEST_MAIN(TestReaderSelection)
#include "test_reader_selection.moc"
