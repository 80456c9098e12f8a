// The topical Bible, the dictionary, the commentary viewer and the trivia window on the files the
// importer writes from the installed modules (and the trivia the program ships), opened as the
// reader opens them.
#include "reference/bible_dictionary.h"
#include "reference/bible_topical.h"
#include "reference/html_viewer.h"
#include "reference/trivia_gui.h"
#include "tool_window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Links the imported files into the fixture's folder, so nothing the windows write reaches them.
void link_imported(test::ToolWindowFixture &fx, const QStringList &patterns)
{
    // Only files lying directly in the data folder are matched, since QDir::Files leaves
    // subfolders out. A pattern that matches nothing links nothing and reports nothing, so a
    // missing import shows up later, in the checks on the window.
    const QDir imported(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    for (const QString &name : imported.entryList(patterns, QDir::Files))
        QVERIFY(QFile::link(imported.filePath(name), fx.dir.file(name)));
}

// Reads the text as displayed, with formatting gone. The window must own a QTextEdit with the
// object name "text_view"; the pointer is used unchecked.
QString view_text(QWidget *window)
{
    return window->findChild<QTextEdit *>(u"text_view"_s)->toPlainText();
}

} // namespace

class TestReferenceWorksImported : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topical_shows_a_naves_topic();
    void dictionary_shows_an_entry_with_its_verses();
    void commentary_lists_every_chapter_and_shows_genesis_1();
    void treasury_of_david_shows_a_psalm();
    void trivia_shows_an_article();
};

void TestReferenceWorksImported::topical_shows_a_naves_topic()
{
    test::ToolWindowFixture fx;
    link_imported(fx, {u"KJV.json"_s, u"bible_topical.xml"_s});
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    QVERIFY(window);
    // The cast gives access to item(), which the plain model interface lacks. It yields null if
    // the tree is ever given another kind of model, such as a proxy.
    auto *model = qobject_cast<QStandardItemModel *>(
        window->findChild<QTreeView *>(u"topic_tree"_s)->model());
    // A lower bound, not an exact count: it shows that the whole work was loaded and not a
    // fragment of it.
    QVERIFY(model->rowCount() > 5000);
    QCOMPARE(model->item(0)->text(), u"AARON"_s);
    // Searches the top-level rows from the first one down and stops at one hit. The match is
    // exact, so a longer topic that merely begins with LOVE is not taken; with no hit, value(0)
    // gives an invalid index.
    const QModelIndex love =
        model->match(model->index(0, 0), Qt::DisplayRole, u"LOVE"_s, 1, Qt::MatchExactly).value(0);
    // Calls the handler directly with the index, so the check doesn't depend on the tree's
    // selection signals.
    window->on_tree_select(love);
    const QString text = view_text(window);
    QVERIFY2(text.startsWith(u"LOVE - "_s), qPrintable(text.left(80)));
    QVERIFY(text.contains(u"more verses"_s));
    QVERIFY(text.contains(u"Genesis 22:2"_s)); // "...whom thou lovest..."
}

void TestReferenceWorksImported::dictionary_shows_an_entry_with_its_verses()
{
    test::ToolWindowFixture fx;
    link_imported(fx, {u"KJV.json"_s, u"bible_dictionary.xml"_s});
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    QVERIFY(window);
    // The entry is opened by its heading, through the same call for any heading, without looking
    // up a list item first.
    window->perform_list_click(u"ABADDON"_s);
    const QString text = view_text(window);
    QVERIFY2(text.contains(u"The angel of the bottomless pit"_s), qPrintable(text));
    QVERIFY(text.contains(u"KJV Bible verses mentioning ABADDON:"_s));
    // The closing space belongs to the check: the reference has to end at 11 and be followed by
    // more text on the line.
    QVERIFY(text.contains(u"Revelation 9:11 "_s));
}

void TestReferenceWorksImported::commentary_lists_every_chapter_and_shows_genesis_1()
{
    test::ToolWindowFixture fx;
    // The pattern takes in every .htm file of the data folder. The "commentaries" folder is not
    // linked here, so this test runs without the Treasury.
    link_imported(fx, {u"*.htm"_s});
    QWidget *window = fx.open(u"HTMLViewer"_s);
    auto *tree = window->findChild<QTreeWidget *>(u"entry_tree"_s);
    // One top-level entry for each chapter of the Bible: 929 in the Old Testament and 260 in the
    // New make 1189.
    QCOMPARE(tree->topLevelItemCount(), 1189);
    // The exact match matters, as "Genesis 10" also starts with "Genesis 1". Making the item
    // current lets the viewer react through its own connection, unlike a direct call of a handler.
    tree->setCurrentItem(tree->findItems(u"Genesis 1"_s, Qt::MatchExactly).value(0));
    const QString text = view_text(window);
    QVERIFY2(text.startsWith(u"Genesis 1"_s), qPrintable(text.left(80)));
    QVERIFY(text.contains(u"The first verse of the Bible gives us a satisfying and useful "
                          "account of the origin of the earth and the heavens."_s));
    // A "<" left in the plain text would mean that a tag of the page was shown as text instead of
    // being rendered.
    QVERIFY(!text.contains(u'<'));
}

void TestReferenceWorksImported::treasury_of_david_shows_a_psalm()
{
    const QString folder =
        QDir(qEnvironmentVariable("ORVANE_TEST_DATA_DIR")).filePath(u"commentaries"_s);
    // isDir() is also false when the path doesn't exist, so a data folder without this optional
    // commentary skips the test instead of failing it.
    if (!QFileInfo(folder).isDir())
        QSKIP("the Treasury of David is not imported; orvane-import TDavid makes it");
    test::ToolWindowFixture fx;
    link_imported(fx, {u"*.htm"_s});
    // link_imported takes files only, so the folder needs a link of its own, made before the
    // viewer opens.
    QVERIFY(QFile::link(folder, fx.dir.file(u"commentaries"_s)));
    auto *viewer = qobject_cast<HTMLViewer *>(fx.open(u"HTMLViewer"_s));
    QVERIFY(viewer);
    QStringList titles;
    for (const CommentaryChoice &choice : viewer->commentaries())
        titles << choice.title;
    // The order is checked along with the names, because choose_commentary takes a position in
    // this list: 2 below is the Treasury and 0 is Matthew Henry.
    QCOMPARE(titles,
             (QStringList{u"Matthew Henry's Concise Commentary"_s, u"Scofield Reference Notes"_s,
                          u"Spurgeon's Treasury of David"_s}));
    auto *tree = viewer->findChild<QTreeWidget *>(u"entry_tree"_s);
    // The psalm is selected before the commentary changes. The text checked below therefore also
    // shows that the viewer keeps its place across the switch, since nothing is selected again.
    tree->setCurrentItem(tree->findItems(u"Psalms 23"_s, Qt::MatchExactly).value(0));
    viewer->choose_commentary(2);
    // The entries follow the chosen commentary: 150, one for each psalm, in place of the 1189
    // chapters.
    QCOMPARE(tree->topLevelItemCount(), 150);
    const QString text = view_text(viewer);
    QVERIFY2(text.startsWith(u"Psalms 23"_s), qPrintable(text.left(80)));
    QVERIFY(text.contains(u"It is David's Heavenly Pastoral"_s));
    // Matthew Henry's page of the same psalm stays his.
    viewer->choose_commentary(0);
    QCOMPARE(tree->topLevelItemCount(), 1189);
    QVERIFY(!view_text(viewer).contains(u"Heavenly Pastoral"_s));
}

void TestReferenceWorksImported::trivia_shows_an_article()
{
    test::ToolWindowFixture fx;
    // This file comes from the source tree and not from the importer. It is copied, so a write by
    // the window changes only the copy in the fixture's folder.
    QVERIFY(QFile::copy(qEnvironmentVariable("ORVANE_SOURCE_DIR") + u"/data/trivias.xml"_s,
                        fx.dir.file(u"trivias.xml"_s)));
    QWidget *window = fx.open(u"TriviaGUI"_s);
    QVERIFY(window);
    auto *list = window->findChild<QListWidget *>(u"title_list"_s);
    QVERIFY(list->count() >= 40);
    list->setCurrentItem(
        list->findItems(u"Methuselah, the Longest Life"_s, Qt::MatchExactly).value(0));
    // The newline after the title makes sure that the title fills the first line by itself.
    QVERIFY(view_text(window).startsWith(u"Methuselah, the Longest Life\n"_s));
    QVERIFY(view_text(window).contains(u"969 years (Genesis 5:27)"_s));
}

// The windows are widgets, so the test needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestReferenceWorksImported)
#include "test_reference_works_imported.moc"
