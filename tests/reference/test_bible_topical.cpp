// The topical Bible, opened through the registry as the reader opens it.
#include "records/bookmark_store.h"
#include "reference/bible_topical.h"
#include "reference/verse_block_html.h"
#include "tool_window_fixture.h"
#include "version_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// 20 verses with "love", one each with "beloved", "charity", "affection", "pray" and "glove",
// and one with none of them.
QByteArray fixture_version()
{
    VerseList verses;
    // Twenty verses fill the view's limit exactly, so each further match for "Love" must show up
    // in the count of verses left out.
    for (int i = 1; i <= 20; ++i)
        verses.push_back({u"John"_s, 13, i, u"love one another"_s});
    // "beloved" and "glove" hold the letters "love" inside a longer word, while "charity" and
    // "affectioned" can be found only through related words. The last verse matches none of the
    // topics searched here.
    verses.insert(verses.end(), {{u"John"_s, 14, 1, u"my beloved Son"_s},
                                 {u"John"_s, 14, 2, u"and have not charity"_s},
                                 {u"John"_s, 14, 3, u"kindly affectioned"_s},
                                 {u"John"_s, 15, 1, u"watch and pray"_s},
                                 {u"John"_s, 15, 2, u"a glove"_s},
                                 {u"John"_s, 15, 3, u"nothing of <i>the</i> kind"_s}});
    // With a byte-order mark, which this window skips.
    return "\xef\xbb\xbf"_ba + test::version_json(verses);
}

QTextEdit *view(QWidget *window)
{
    return window->findChild<QTextEdit *>(u"text_view"_s);
}

// Non-empty paragraphs of the view. A reference and its verse share one paragraph with a line
// break between them, which is turned into '|' so that the pair compares as one string, such as
// "John 13:1|love one another".
QStringList paragraphs(QWidget *window)
{
    QStringList out;
    for (QTextBlock b = view(window)->document()->begin(); b.isValid(); b = b.next()) {
        if (!b.text().isEmpty())
            out.append(b.text().replace(QChar::LineSeparator, u'|'));
    }
    return out;
}

// The cast gives null if the tree is ever put on another kind of model, such as a sorting proxy;
// the tests read the items directly and depend on this type.
QStandardItemModel *model(QWidget *window)
{
    return qobject_cast<QStandardItemModel *>(
        window->findChild<QTreeView *>(u"topic_tree"_s)->model());
}

// First row at any depth whose text is exactly the given one, so "Love" does not stop at "Love &
// Relationships". Without a match the index is invalid.
QModelIndex find_row(QWidget *window, const QString &text)
{
    const QModelIndexList found =
        model(window)->match(model(window)->index(0, 0), Qt::DisplayRole, text, 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Replaces the whole query at once and submits it with Return, as a user at the keyboard would.
void search(BibleTopical *window, const QString &query)
{
    auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
    field->setText(query);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Each test writes KJV.json before opening the window, which does not open without usable verses.
// The topics file is optional and is written only where the test is about it.
class TestBibleTopical : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opens_with_the_built_in_tree_data();
    void opens_with_the_built_in_tree();
    void topics_from_the_file_escaped();
    void no_version_no_window_data();
    void no_version_no_window();
    void topic_with_related_words_counts_all_draws_twenty();
    void search_shows_a_row_or_the_verses();
    void size_steps_redraw_the_last_tree_topic();
    void bookmarked_verse_drawn_on_the_highlight();
    void save_writes_even_an_empty_view();
};

// Three ways to have no topics, all leading to the same built-in tree. The second file is
// well-formed, but its only name is blank.
void TestBibleTopical::opens_with_the_built_in_tree_data()
{
    QTest::addColumn<QByteArray>("topical");
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("no usable topic") << R"(<topics><topic name=" "/></topics>)"_ba;
    QTest::newRow("not well-formed") << "<topics><topic name='A'>"_ba;
}

void TestBibleTopical::opens_with_the_built_in_tree()
{
    QFETCH(QByteArray, topical);
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    if (!topical.isEmpty())
        fx.dir.write(u"bible_topical.xml"_s, topical);
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Talvo Topical Bible"_s);
    QStandardItemModel *rows = model(window);
    // The built-in tree has five bold categories with topics below them.
    QCOMPARE(rows->rowCount(), 5);
    QCOMPARE(rows->item(0)->text(), u"Faith & Salvation"_s);
    QCOMPARE(rows->item(4)->child(4)->text(), u"Integrity"_s);
    QVERIFY(rows->item(0)->font().bold());
    // Nothing is drawn until a topic is chosen.
    QVERIFY(view(window)->toPlainText().isEmpty());
}

void TestBibleTopical::topics_from_the_file_escaped()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    // A topic without a name attribute is kept under a placeholder, whereas the blank name in the
    // test above does not count as a topic.
    fx.dir.write(
        u"bible_topical.xml"_s,
        R"(<topics><topic name="LOVE"/><topic/><topic name="&lt;img src=x&gt;"/></topics>)"_ba);
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    QStandardItemModel *rows = model(window);
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->item(1)->text(), u"Unknown Topic"_s);
    // Topics from the file are plain top-level rows with no children.
    QCOMPARE(rows->item(0)->rowCount(), 0);
    window->on_tree_select(rows->index(2, 0));
    // The name appears literally; had it been read as markup, the heading would hold an image and
    // no such text.
    QCOMPARE(paragraphs(window).value(0), u"<img src=x>"_s);
}

void TestBibleTopical::no_version_no_window_data()
{
    QTest::addColumn<QByteArray>("kjv");
    QTest::newRow("missing") << QByteArray();
    // Cut off in the middle of the array, so parsing fails.
    QTest::newRow("not JSON") << "{\"verses\": ["_ba;
    // Valid JSON that even holds a verse, but nested by book and chapter. This window needs the
    // flat "verses" list.
    QTest::newRow("books shape")
        << R"({"books": [{"name": "John", "chapters": [{"chapter": 1, "verses": [{"verse": 1, "text": "x"}]}]}]})"_ba;
}

void TestBibleTopical::no_version_no_window()
{
    QFETCH(QByteArray, kjv);
    test::ToolWindowFixture fx;
    if (!kjv.isEmpty())
        fx.dir.write(u"KJV.json"_s, kjv);
    QCOMPARE(fx.open(u"BibleTopical"_s), nullptr);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// The heading counts every match, while the verses drawn stop at twenty and a closing line gives
// the rest: 24 found, 20 drawn, 4 more.
void TestBibleTopical::topic_with_related_words_counts_all_draws_twenty()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    window->on_tree_select(find_row(window, u"Love"_s));
    QCOMPARE(window->current_topic(), std::optional(u"Love"_s));
    const QStringList shown = paragraphs(window);
    // love x20, beloved, charity, affection, glove.
    QCOMPARE(shown.first(), u"Love - 24 verses found"_s);
    // The heading, twenty verses and the closing line make 22 paragraphs.
    QCOMPARE(shown.size(), 1 + 20 + 1);
    // The verses come in file order and are not shuffled, so the first one is known.
    QCOMPARE(shown[1], u"John 13:1|love one another"_s);
    QCOMPARE(shown.last(), u"... and 4 more verses"_s);

    // A category row searches for its whole name, which nothing holds.
    window->on_tree_select(find_row(window, u"Love & Relationships"_s));
    QCOMPARE(paragraphs(window),
             (QStringList{u"Love & Relationships"_s, u"No verses found for this topic."_s}));
}

void TestBibleTopical::search_shows_a_row_or_the_verses()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    auto *tree = window->findChild<QTreeView *>(u"topic_tree"_s);

    // The query is trimmed and looked for inside topic names without regard to case. Of several
    // rows that hold it, the first is not the one taken: "Faith & Salvation" at the top also has
    // an "a", yet Patience is selected.
    search(window, u" A "_s);
    QCOMPARE(window->current_topic(), std::optional(u"Patience"_s));
    QCOMPARE(tree->currentIndex().data().toString(), u"Patience"_s);
    // A hit leaves the first category expanded; the blank query at the end collapses it again.
    QVERIFY(tree->isExpanded(model(window)->index(0, 0)));

    search(window, u"virtue"_s);
    // Categories can be found as well as the topics below them.
    QCOMPARE(window->current_topic(), std::optional(u"Character & Virtue"_s));

    // No topic holds it: the verses for the query itself, the tree topic kept.
    search(window, u"Glove"_s);
    // The heading shows the query in lower case. current_topic() still names the last row chosen
    // in the tree, and a change of font size relies on that.
    QCOMPARE(paragraphs(window).first(), u"glove - 1 verses found"_s);
    QCOMPARE(window->current_topic(), std::optional(u"Character & Virtue"_s));

    // A query of spaces only counts as empty: it clears the view and closes the tree instead of
    // searching.
    search(window, u"  "_s);
    QVERIFY(view(window)->toPlainText().isEmpty());
    QVERIFY(!tree->isExpanded(model(window)->index(0, 0)));
}

void TestBibleTopical::size_steps_redraw_the_last_tree_topic()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    window->on_tree_select(find_row(window, u"Prayer"_s));
    // Puts other verses in the view after the tree topic, so the redraw below shows which of the
    // two is remembered.
    search(window, u"glove"_s);
    // Pixel size of the heading's text. QFont reports -1 here when a size is set in points, so the
    // heading has to be drawn with a size in pixels.
    const auto heading_size = [window] {
        return view(window)->document()->begin().begin().fragment().charFormat().font().pixelSize();
    };
    window->increase_font_size();
    // One step up from the starting size of 14.
    QCOMPARE(window->font_size(), 15);
    QCOMPARE(paragraphs(window).first(), u"Prayer - 1 verses found"_s);
    QCOMPARE(heading_size(), 21);
    // The heading keeps following: text size + 6 at every step, not the size of a level-2 heading.
    window->increase_font_size();
    QCOMPARE(heading_size(), 22);
    for (int i = 0; i < 4; ++i)
        window->decrease_font_size();
    // Two steps up and four down lead from 14 to 12, and 12 + 6 is 18.
    QCOMPARE(heading_size(), 18);

    for (int i = 0; i < 10; ++i)
        window->decrease_font_size();
    // Ten steps down from 12 would end at 2, but the size stops at 8.
    QCOMPARE(window->font_size(), 8);
    for (int i = 0; i < 30; ++i)
        window->increase_font_size();
    // Steps refused at the lower end are not saved up: thirty steps from 8 give exactly 38.
    QCOMPARE(window->font_size(), 38);
}

void TestBibleTopical::bookmarked_verse_drawn_on_the_highlight()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    // The bookmark is stored before the window opens and after the fixture has set up its folder,
    // so the first drawing already finds it.
    QVERIFY(add_bookmarks({u"John 15:1"_s}).ok());
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    window->on_tree_select(find_row(window, u"Prayer"_s));
    // Finds the paragraph through the position of the reference in the plain text, whose
    // characters match the document's positions in a page of text alone.
    const QTextBlock block =
        view(window)->document()->findBlock(view(window)->toPlainText().indexOf(u"John 15:1"_s));
    const HighlightColors colors = highlight_colors(theme_manager().get_theme_colors());
    QCOMPARE(block.begin().fragment().charFormat().foreground().color(), QColor(colors.foreground));
    // The background is looked for in the exported HTML. Going through QColor brings the theme's
    // colour into the #rrggbb form that the export uses.
    QVERIFY(
        view(window)->toHtml().contains(u"background-color:"_s + QColor(colors.background).name()));
}

void TestBibleTopical::save_writes_even_an_empty_view()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleTopical>(u"BibleTopical"_s);
    // The answer to the file dialog has to be in place before saving, because save_to_txt() asks
    // for the path while it runs.
    fx.dialogs.file_answers = {fx.dir.file(u"out.txt"_s)};
    window->save_to_txt();
    // Existence is checked separately, since the expected content is empty and says little by
    // itself.
    QVERIFY(fx.dir.exists(u"out.txt"_s));
    QCOMPARE(fx.dir.read(u"out.txt"_s), QByteArray());
    QCOMPARE(fx.dialogs.last().title, u"File Saved"_s);
    QCOMPARE(fx.dialogs.last().text, u"The text has been saved."_s);
}

QTEST_MAIN(TestBibleTopical)
#include "test_bible_topical.moc"
