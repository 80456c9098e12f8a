/*
 * Checks how bookmark actions choose their verse references, what they write to bookmarks.json and
 * which menu entries they offer. A throwaway folder holds the file and a recorder takes the place
 * of the message dialogs, so both have to exist before an action runs. References go from the
 * selection or the captured list through action_references() into add_bookmarks(), which writes
 * the file, reports the count and calls the redraw function. Menu entries are tested apart from
 * this, with callbacks that only count.
 */
#include "recording_dialogs.h"
#include "reference/bookmark_context_actions.h"
#include "temp_app_dir.h"

#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Entry texts in menu order, which the tests compare as well as the wording.
QStringList entries(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->text());
    return texts;
}

} // namespace

// The actions as a window other than the reader uses them: its own view, its own redraw, and
// the variant that acts only on the references captured when the menu opened.
class TestBookmarkContextActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captured_only_ignores_the_selection();
    void captured_only_is_silent_without_references();
    void entries_follow_the_bookmark_file();
};

void TestBookmarkContextActions::captured_only_ignores_the_selection()
{
    TempAppDir dir;
    RecordingDialogs dialogs;
    QTextEdit view;
    view.setPlainText(u"John 3:16\nFor God so loved the world.\n\nJohn 3:17\nFor God sent."_s);
    // The selection covers both references while only John 3:17 is captured, so the result tells
    // which source was used.
    view.selectAll();
    int redraws = 0;
    const BookmarkContextActions actions(
        &view, [&] { ++redraws; }, BookmarkContextActions::Source::CapturedOnly);

    const QStringList captured{u"John 3:17"_s};
    QCOMPARE(actions.action_references(&view, captured), captured);
    actions.add_bookmarks(actions.action_references(&view, captured));
    QCOMPARE(dialogs.last().title, u"Bookmarks Added"_s);
    QCOMPARE(dialogs.last().text, u"Added 1 bookmark(s)."_s);
    // One redraw for the whole call, after which the view can show the new bookmark.
    QCOMPARE(redraws, 1);
    QVERIFY(dir.read(u"bookmarks.json"_s).contains("\"reference\": \"John 3:17\""));

    // Without the Source argument the selection wins over the captured list.
    const BookmarkContextActions reader_like(&view, [&] { ++redraws; });
    QCOMPARE(reader_like.action_references(&view, captured),
             QStringList({u"John 3:16"_s, u"John 3:17"_s}));
}

void TestBookmarkContextActions::captured_only_is_silent_without_references()
{
    TempAppDir dir;
    RecordingDialogs dialogs;
    int redraws = 0;
    // No view is needed, since there are no references to act on.
    const BookmarkContextActions actions(
        nullptr, [&] { ++redraws; }, BookmarkContextActions::Source::CapturedOnly);
    actions.add_bookmarks({});
    actions.remove_bookmarks({});
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(redraws, 0);
    // An empty request must not even create the file.
    QVERIFY(!dir.exists(u"bookmarks.json"_s));
}

void TestBookmarkContextActions::entries_follow_the_bookmark_file()
{
    TempAppDir dir;
    const BookmarkContextActions actions(nullptr, {});
    int added = 0;
    int removed = 0;
    // Builds a new menu each time, because the entries depend on the bookmark file as it is when
    // they are added.
    const auto menu_for = [&](const QStringList &references) {
        auto menu = std::make_unique<QMenu>();
        actions.add_entries(
            menu.get(), references, [&] { ++added; }, [&] { ++removed; });
        return menu;
    };

    QVERIFY(entries(*menu_for({})).isEmpty());
    QCOMPARE(entries(*menu_for({u"John 3:16"_s})), QStringList{u"Add to Bookmarks"_s});

    dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16"}])");
    // One reference is bookmarked and the other is not, so both entries are offered, with removal
    // first.
    const auto menu = menu_for({u"John 3:17"_s, u"John 3:16"_s});
    QCOMPARE(entries(*menu), QStringList({u"Remove Bookmark"_s, u"Add to Bookmarks"_s}));
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    QCOMPARE(removed, 1);
    QCOMPARE(added, 1);
}

QTEST_MAIN(TestBookmarkContextActions)
#include "test_bookmark_context_actions.moc"
