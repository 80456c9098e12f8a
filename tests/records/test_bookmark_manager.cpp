/*
 * Drives the bookmark window with clicks and keystrokes and checks the list, the preview, the
 * messages shown and the bytes of bookmarks.json. Tests that need stored bookmarks write the file
 * first and then open the window through the fixture. A test that needs the bookmark dialog queues
 * its answer before the action that opens it, because that action does not return until the dialog
 * closes. Some tests also change the file through the store alone, to check that the window works
 * from what is on disk and not just from its own rows.
 */
#include "records/bookmark_store.h"
#include "records/record_notifier.h"
#include "records/widgets/bookmark_manager.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The records differ where the tests need it: the second has an empty tags member, upper-case
// GRACE in its note and an extra colour member, and the third has no reference at all.
const QByteArray three_bookmarks = R"([
  {"reference": "John 3:16", "tags": "Grace, love", "note": "", "created": "2024-03-05T14:07:09"},
  {"reference": "Psalms 23:1", "tags": "", "note": "The shepherd is GRACE", "created": "2024-03-06T08:00:00", "colour": "gold"},
  {"tags": "no reference", "note": "", "created": "2024-03-07T09:00:00"}
])";

// Holds what the tests share: the open window, shortcuts to its named child widgets, and a log of
// the references it asked to have opened.
struct ManagerFixture : ToolWindowFixture
{
    QStringList opened;
    BookmarkManager *window = nullptr;

    BookmarkManager *open_manager()
    {
        ToolContext context;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        window = open_as<BookmarkManager>(u"BookmarkManager"_s, context);
        return window;
    }
    template<typename W> W *child(const char *name) const
    {
        // findChild gives null for an unknown object name and the helpers below use the result at
        // once, so a widget renamed in the window must be renamed here too.
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    QStringList listed() const
    {
        QStringList rows;
        const auto *list = child<QListWidget>("bookmark_list");
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->item(i)->text());
        return rows;
    }
    void select(int row) const { child<QListWidget>("bookmark_list")->setCurrentRow(row); }
    QString preview() const { return child<QTextEdit>("preview")->toPlainText(); }

    // Fills the bookmark dialog the next action opens and saves (or cancels) it.
    void answer_dialog(const QString &reference,
                       const QString &tags = {},
                       const QString &note = {},
                       bool save = true)
    {
        // The zero timer fires once an event loop runs, which is the dialog's own loop when the
        // next action opens it, so this must be called before that action. The lambda copies the
        // texts, since the caller's temporaries are gone by then.
        QTimer::singleShot(0, window, [=] {
            auto *dialog = qobject_cast<BookmarkDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(u"reference_input"_s)->setText(reference);
            dialog->findChild<QLineEdit *>(u"tags_input"_s)->setText(tags);
            dialog->findChild<QPlainTextEdit *>(u"note_input"_s)->setPlainText(note);
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(save ? u"save_button"_s : u"cancel_button"_s),
                Qt::LeftButton);
        });
    }
};

} // namespace

class TestBookmarkManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_as_you_type_data();
    void filter_as_you_type();
    void add_and_preview_data();
    void add_and_preview();
    void edit_keeps_created_and_other_members();
    void delete_and_delete_all();
    void open_in_reader();
    void changes_keep_bookmarks_added_elsewhere();
    void damaged_file_opens_empty_and_is_kept_aside();
    void labels_read_in_every_theme();
};

void TestBookmarkManager::filter_as_you_type_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    // A row shows the reference, with the tags in brackets only if there are any, so Psalms 23:1
    // stands bare below.
    const QString john = u"John 3:16 [Grace, love]"_s;
    QTest::newRow("empty shows all")
        << QString() << QStringList{john, u"Psalms 23:1"_s, u"Unknown [no reference]"_s};
    // John matches through its tags and Psalms only through its note, where GRACE is in another
    // letter case.
    QTest::newRow("tags or note, any case") << u"grace"_s << QStringList{john, u"Psalms 23:1"_s};
    QTest::newRow("trimmed") << u"  PSALMS "_s << QStringList{u"Psalms 23:1"_s};
    // The text runs from the end of the reference into the tags, so it matches only if the members
    // are searched as one string joined by a space.
    QTest::newRow("across the joined members") << u"3:16 grace"_s << QStringList{john};
    QTest::newRow("no match") << u"Revelation"_s << QStringList();
}

void TestBookmarkManager::filter_as_you_type()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    ManagerFixture fx;
    fx.dir.write(u"bookmarks.json"_s, three_bookmarks);
    QVERIFY(fx.open_manager());
    QTest::keyClicks(fx.child<QLineEdit>("search_input"), filter);
    QCOMPARE(fx.listed(), rows);
    QCOMPARE(fx.preview(), QString());
}

void TestBookmarkManager::add_and_preview_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("preview"); // empty: refused with the warning
    QTest::newRow("a verse of the KJV")
        << u" John 3:16 "_s
        << u"John 3:16\n\nFor God so loved the world, that he gave his only begotten Son."_s;
    // This row and the next pass the dialog's check and are stored; only the preview reports that
    // no verse can be shown. The last row fails the check, so no bookmark is made.
    QTest::newRow("a chapter names no verse") << u"John 3"_s << u"Invalid reference."_s;
    QTest::newRow("an unknown book") << u"Xyz 1:1"_s << u"Verse not found in KJV."_s;
    QTest::newRow("not a reference") << u"grace"_s << QString();
}

void TestBookmarkManager::add_and_preview()
{
    QFETCH(QString, reference);
    QFETCH(QString, preview);
    ManagerFixture fx;
    QVERIFY(fx.dir.copy_fixture(u"reader/kjv.json"_s, u"KJV.json"_s));
    fx.open_manager();
    fx.answer_dialog(reference, u" faith "_s, u"caf\u00e9\n"_s);
    QTest::mouseClick(fx.child<QPushButton>("add_button"), Qt::LeftButton);
    if (preview.isEmpty()) {
        QCOMPARE(fx.dialogs.last().title, u"Invalid Reference"_s);
        QCOMPARE(fx.dialogs.last().text, u"Please enter a valid reference."_s);
        QVERIFY(!fx.dir.exists(u"bookmarks.json"_s));
        return;
    }
    QVERIFY(fx.dialogs.messages.isEmpty());
    const std::vector<Bookmark> stored = read_bookmarks();
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(stored[0].reference, reference.trimmed());
    QCOMPARE(stored[0].tags, u"faith"_s);
    QCOMPARE(stored[0].note, u"caf\u00e9"_s);
    // The escaped backslash makes this look for the six characters of the escape: the file holds
    // plain ASCII, while the value read back above is the real letter.
    QVERIFY(fx.dir.read(u"bookmarks.json"_s).contains("caf\\u00e9"));
    QCOMPARE(fx.listed(), QStringList{reference.trimmed() + u" [faith]"_s});
    fx.select(0);
    QCOMPARE(fx.preview(), preview);
}

void TestBookmarkManager::edit_keeps_created_and_other_members()
{
    ManagerFixture fx;
    fx.dir.write(u"bookmarks.json"_s, three_bookmarks);
    fx.open_manager();
    fx.select(1);
    fx.answer_dialog(u"Psalms 23:2"_s, u"rest"_s, u"still waters"_s);
    QTest::mouseClick(fx.child<QPushButton>("edit_button"), Qt::LeftButton);
    const QByteArray written = fx.dir.read(u"bookmarks.json"_s);
    // One unbroken run of bytes proves several things at once: the three edited members changed in
    // their places, created kept its old time, and colour, which the dialog answer does not set,
    // survived.
    QVERIFY(written.contains("\"reference\": \"Psalms 23:2\",\n    \"tags\": \"rest\",\n    "
                             "\"note\": \"still waters\",\n    \"created\": "
                             "\"2024-03-06T08:00:00\",\n    \"colour\": \"gold\""));
    QCOMPARE(fx.listed().value(1), u"Psalms 23:2 [rest]"_s);

    // Cancelled, or an invalid reference: nothing changes.
    fx.select(1);
    fx.answer_dialog(u"Psalms 23:3"_s, {}, {}, false);
    QTest::mouseClick(fx.child<QPushButton>("edit_button"), Qt::LeftButton);
    fx.select(1);
    fx.answer_dialog(u"nothing"_s);
    fx.window->edit_bookmark();
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), written);
    // One message in all: the invalid reference warns, while the successful edit and the cancelled
    // one are silent.
    QCOMPARE(fx.dialogs.messages.size(), 1);
}

void TestBookmarkManager::delete_and_delete_all()
{
    ManagerFixture fx;
    fx.dir.write(
        u"bookmarks.json"_s,
        R"([{"reference": "John 3:16"}, {"reference": "Mark 1:1"}, {"reference": "John 3:16"}])");
    fx.open_manager();
    fx.window->delete_bookmark(); // nothing selected: nothing asked
    QVERIFY(fx.dialogs.messages.isEmpty());

    fx.select(0);
    fx.dialogs.question_answers = {false};
    QTest::mouseClick(fx.child<QPushButton>("delete_button"), Qt::LeftButton);
    QCOMPARE(fx.listed().size(), 3);
    fx.select(0);
    fx.dialogs.question_answers = {true};
    QTest::mouseClick(fx.child<QPushButton>("delete_button"), Qt::LeftButton);
    QCOMPARE(fx.dialogs.last().title, u"Delete"_s);
    QCOMPARE(fx.dialogs.last().text, u"Remove selected bookmark?"_s);
    QCOMPARE(fx.listed(), QStringList{u"Mark 1:1"_s}); // both equal bookmarks went

    fx.dialogs.question_answers = {true};
    QTest::mouseClick(fx.child<QPushButton>("delete_all_button"), Qt::LeftButton);
    QCOMPARE(fx.dialogs.last().text, u"Delete all bookmarks?"_s);
    // Deleting everything leaves a file with an empty array; the file itself stays.
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), QByteArray("[]"));
    // Without this, messages from the earlier deletes would still be there and the check below
    // would fail.
    fx.dialogs.clear();
    QTest::mouseClick(fx.child<QPushButton>("delete_all_button"), Qt::LeftButton);
    QVERIFY(fx.dialogs.messages.isEmpty()); // an empty list asks nothing
}

void TestBookmarkManager::open_in_reader()
{
    ManagerFixture fx;
    fx.dir.write(u"bookmarks.json"_s, three_bookmarks);
    fx.open_manager();
    QTest::mouseClick(fx.child<QPushButton>("open_button"), Qt::LeftButton);
    QVERIFY(fx.opened.isEmpty());
    fx.select(1);
    QTest::mouseClick(fx.child<QPushButton>("open_button"), Qt::LeftButton);
    auto *list = fx.child<QListWidget>("bookmark_list");
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // Mouse events for the rows go to the viewport, and visualItemRect gives positions in its
    // coordinates. The single click must open nothing: the expected list has one entry from the
    // button and one from the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(fx.opened, (QStringList{u"Psalms 23:1"_s, u"John 3:16"_s}));
}

void TestBookmarkManager::changes_keep_bookmarks_added_elsewhere()
{
    ManagerFixture fx;
    fx.dir.write(u"bookmarks.json"_s, three_bookmarks);
    fx.open_manager();
    // The reader bookmarks a verse while the manager is open.
    QVERIFY(add_bookmarks({u"Mark 1:1"_s}).ok());
    // The store call above only changes the file; this signal makes the open window show the new
    // row, here at index 3 after the three it had.
    Q_EMIT record_notifier().bookmarks_changed();
    QCOMPARE(fx.listed().value(3), u"Mark 1:1"_s);

    QVERIFY(add_bookmarks({u"Luke 2:1"_s}).ok()); // no announcement this time
    // The window has not been told of Luke 2:1. Adding must therefore start from the file's
    // present content; saving the window's own rows plus the new one would drop that verse.
    fx.answer_dialog(u"Acts 1:8"_s);
    fx.window->add_bookmark();
    QStringList stored;
    for (const Bookmark &bookmark : read_bookmarks())
        stored << bookmark.reference;
    // The empty entry is the third record, which has no reference and keeps its place.
    QCOMPARE(stored, (QStringList{u"John 3:16"_s, u"Psalms 23:1"_s, QString(), u"Mark 1:1"_s,
                                  u"Luke 2:1"_s, u"Acts 1:8"_s}));
    QCOMPARE(fx.listed().size(), 6);
}

void TestBookmarkManager::damaged_file_opens_empty_and_is_kept_aside()
{
    ManagerFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[{\"reference\": \"John 3:16\"");
    fx.open_manager();
    QVERIFY(fx.listed().isEmpty());
    // Opening only reads, so the damage is silent until the first save has to move the old bytes
    // out of the way.
    QVERIFY(fx.dialogs.messages.isEmpty());
    fx.answer_dialog(u"John 3:16"_s);
    fx.window->add_bookmark();
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().title, u"File Kept Aside"_s);
    QCOMPARE(fx.listed(), QStringList{u"John 3:16"_s});
    const QStringList kept = QDir(fx.dir.path()).entryList({u"bookmarks.json.corrupt-*"_s});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fx.dir.read(kept[0]), QByteArray("[{\"reference\": \"John 3:16\""));
}

void TestBookmarkManager::labels_read_in_every_theme()
{
    ManagerFixture fx;
    QVERIFY(fx.open_manager());
    // An empty list is a pass; otherwise the failure message names the labels found.
    const QStringList faint = faint_labels_in_every_theme(fx.window);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u", "_s)));
}

QTEST_MAIN(TestBookmarkManager)
#include "test_bookmark_manager.moc"
