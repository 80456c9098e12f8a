// The dictionary, opened through the registry as the reader opens it.
#include "reference/bible_dictionary.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"
#include "tool_window_fixture.h"
#include "version_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// "Aaron" in 3 verses (one also "Aaron's"), "Aaronites" once, "mercy" in 25.
QByteArray fixture_version()
{
    VerseList verses{
        {u"Exodus"_s, 4, 14, u"Is not Aaron the Levite thy brother?"_s},
        {u"Exodus"_s, 28, 1, u"Aaron and Aaron's sons"_s},
        {u"Numbers"_s, 26, 58, u"the family of the Aaronites"_s},
        {u"Psalms"_s, 99, 6, u"Moses and Aaron among his priests"_s},
    };
    // 25 matches are more than the 20 verse lines the view shows, so the cut and the reshuffling
    // can both be seen.
    for (int i = 1; i <= 25; ++i)
        verses.push_back({u"Psalms"_s, 136, i, u"for his mercy endureth for ever"_s});
    return test::version_json(verses);
}

// Each entry covers one case. AARON stands twice with different terms, MERCY's term list has
// padding and an empty part after the bar, and ABBA has no terms at all. HIDDEN is nested in a
// group, and the last name is markup with an empty text. The first definition is escaped twice
// over in effect: the XML reader turns &lt;b&gt; into <b>, and the view then renders that as bold.
const QByteArray dictionary = QByteArray(
    R"(<dictionary>)"
    R"(  <word name="AARON" verse="Aaron|Aaron&apos;s"><text>&lt;p&gt;The &lt;b&gt;first&lt;/b&gt; high priest&lt;/p&gt;</text></word>)"
    R"(  <word name="MERCY" verse=" mercy | "><text>Compassion</text></word>)"
    R"(  <word name="ABBA"><text>Father</text></word>)"
    R"(  <word name="AARON" verse="Aaronites"><text>Later entry</text></word>)"
    R"(  <group><word name="HIDDEN"><text>not a direct child</text></word></group>)"
    R"(  <word name="&lt;i&gt;x&lt;/i&gt;"><text/></word>)"
    R"(</dictionary>)");

// Texts of the word list from top to bottom. Hidden items would be counted too, so the filter
// tests pass only if filtering really takes rows out of the list. The window must be open, as the
// list pointer is used at once.
QStringList rows(QWidget *window)
{
    auto *list = window->findChild<QListWidget *>(u"word_list"_s);
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Text of the view without its empty blocks, so that spacing does not shift the indexes. For an
// entry with a definition, 0 is the headword, 1 the definition (if it is a single paragraph), 2
// the heading above the verses, and the verses start at 3.
QStringList paragraphs(QWidget *window)
{
    QStringList out;
    auto *view = window->findChild<QTextEdit *>(u"text_view"_s);
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        if (!b.text().isEmpty())
            out.append(b.text());
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. Every test sets up its own ToolWindowFixture and writes its files before
// opening the window, since the window takes its data from them.
class TestBibleDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void no_window_data();
    void no_window();
    void list_in_file_order_later_duplicate_wins();
    void verse_terms_whole_words_once_each();
    void twenty_lines_reshuffled_and_kept();
    void typing_filters_sort_keeps_the_filter();
    void version_without_verses_leaves_the_view_empty();
    void headings_readable_on_a_dark_view();
};

// Each row spoils one of the two files and keeps the other good, so a failure points to a single
// cause. An empty array means that the file is not written at all.
void TestBibleDictionary::no_window_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("kjv");
    QTest::newRow("no dictionary") << QByteArray() << fixture_version();
    QTest::newRow("no KJV") << dictionary << QByteArray();
    QTest::newRow("KJV not JSON") << dictionary << "{\"verses\": ["_ba;
    QTest::newRow("dictionary not well-formed")
        << "<dictionary><word name='A'>"_ba << fixture_version();
    // One faulty word is enough to keep the window shut, although "A" before it is complete. An
    // empty <text/> is accepted, as the last word of the shared dictionary shows; here the element
    // itself is absent.
    QTest::newRow("a word without text")
        << R"(<d><word name="A"><text>x</text></word><word name="B"/></d>)"_ba << fixture_version();
    QTest::newRow("a word without name")
        << R"(<d><word><text>x</text></word></d>)"_ba << fixture_version();
}

void TestBibleDictionary::no_window()
{
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, kjv);
    test::ToolWindowFixture fx;
    if (!xml.isEmpty())
        fx.dir.write(u"bible_dictionary.xml"_s, xml);
    if (!kjv.isEmpty())
        fx.dir.write(u"KJV.json"_s, kjv);
    // The registry hands back no window, and the user is told nothing: the failure must stay
    // silent.
    QCOMPARE(fx.open(u"BibleDictionary"_s), nullptr);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestBibleDictionary::list_in_file_order_later_duplicate_wins()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_dictionary.xml"_s, dictionary);
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Talvo Bible Dictionary"_s);
    // The nested HIDDEN is left out, because only direct children of the root count. A repeated
    // name keeps both of its rows here.
    QCOMPARE(rows(window),
             (QStringList{u"AARON"_s, u"MERCY"_s, u"ABBA"_s, u"AARON"_s, u"<i>x</i>"_s}));

    // Both rows show the later entry: its definition and its terms.
    window->perform_list_click(u"AARON"_s);
    // The term "Aaronites" of the later entry finds only Numbers 26:58. With the terms of the
    // first entry, the two Exodus verses and Psalms 99:6 would stand here instead.
    QCOMPARE(paragraphs(window),
             (QStringList{u"AARON"_s, u"Later entry"_s, u"KJV Bible verses mentioning AARON:"_s,
                          u"Numbers 26:58 the family of the Aaronites"_s}));

    // No terms: the headings alone. The headword is data, shown as text.
    window->perform_list_click(u"<i>x</i>"_s);
    // An empty definition adds no paragraph, so the verse heading follows the headword directly at
    // index 1.
    QCOMPARE(paragraphs(window),
             (QStringList{u"<i>x</i>"_s, u"KJV Bible verses mentioning <i>x</i>:"_s}));
}

void TestBibleDictionary::verse_terms_whole_words_once_each()
{
    test::ToolWindowFixture fx;
    // A dictionary of its own with a single AARON: in the shared one the later entry would hide
    // this definition and these terms.
    fx.dir.write(
        u"bible_dictionary.xml"_s,
        R"(<d><word name="AARON" verse="Aaron|Aaron&apos;s"><text>&lt;p&gt;The &lt;b&gt;first&lt;/b&gt; high priest&lt;/p&gt;</text></word></d>)"_ba);
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    window->perform_list_click(u"AARON"_s);
    // Skips the headword, the definition and the verse heading.
    QStringList shown = paragraphs(window).mid(3);
    // The verses come in random order, so they are sorted before comparing. The sort is by text,
    // which puts "Exodus 28:1" before "Exodus 4:14" because '2' is less than '4'.
    shown.sort();
    // Exodus 28:1 holds both terms and is listed once; "Aaronites" is not the word "Aaron".
    QCOMPARE(shown, (QStringList{u"Exodus 28:1 Aaron and Aaron's sons"_s,
                                 u"Exodus 4:14 Is not Aaron the Levite thy brother?"_s,
                                 u"Psalms 99:6 Moses and Aaron among his priests"_s}));
    // The definition is rich text by format.
    QCOMPARE(paragraphs(window).value(1), u"The first high priest"_s);
    auto *view = window->findChild<QTextEdit *>(u"text_view"_s);
    QVERIFY(view->isReadOnly());
}

void TestBibleDictionary::twenty_lines_reshuffled_and_kept()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_dictionary.xml"_s, dictionary);
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    window->perform_list_click(u"MERCY"_s);
    const QStringList first = paragraphs(window).mid(3);
    QCOMPARE(first.size(), 20);
    // All 25 matches are kept, though only 20 are shown. The count also proves that the empty part
    // of " mercy | " matches nothing: if it matched every verse, the fixture's 29 verses would be
    // here.
    QCOMPARE(window->word_data().value(u"MERCY"_s).lines->size(), size_t(25));

    // The kept lines are worked out once; each showing draws a new order of them.
    QStringList later;
    // A shuffle may by chance repeat the first order, so up to five draws are allowed and the loop
    // stops at the first that differs. The isEmpty() test lets the first pass run.
    for (int i = 0; i < 5 && (later.isEmpty() || later == first); ++i) {
        window->perform_list_click(u"MERCY"_s);
        later = paragraphs(window).mid(3);
    }
    QVERIFY(later != first);
    QCOMPARE(later.size(), 20);
}

void TestBibleDictionary::typing_filters_sort_keeps_the_filter()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_dictionary.xml"_s, dictionary);
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    auto *field = window->findChild<QLineEdit *>(u"search_input"_s);
    QTest::keyClicks(field, u"Ab"_s);
    // The filter ignores case: "Ab" finds ABBA.
    QCOMPARE(rows(window), (QStringList{u"ABBA"_s}));
    field->setText(u"r"_s);
    // AARON appears once here, although the unfiltered list at opening had two rows for it.
    QCOMPARE(rows(window), (QStringList{u"AARON"_s, u"MERCY"_s}));
    window->findChild<QComboBox *>(u"sort_combo"_s)->setCurrentText(u"Z-A"_s);
    // Choosing an order rearranges the rows that passed the filter and does not bring back the
    // others.
    QCOMPARE(rows(window), (QStringList{u"MERCY"_s, u"AARON"_s}));
    field->setText(u"ar"_s);
    QCOMPARE(rows(window), (QStringList{u"AARON"_s}));
    field->clear();
    // Clearing the field returns the words to file order even though the combo box still says Z-A.
    // AARON keeps only its first place, so there are four rows instead of the five at opening.
    QCOMPARE(rows(window), (QStringList{u"AARON"_s, u"MERCY"_s, u"ABBA"_s, u"<i>x</i>"_s}));
}

void TestBibleDictionary::version_without_verses_leaves_the_view_empty()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_dictionary.xml"_s, dictionary);
    // Valid JSON without a "verses" key still opens the window, unlike a file that is not JSON.
    fx.dir.write(u"KJV.json"_s, R"({"books": []})"_ba);
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    QVERIFY(window);
    window->perform_list_click(u"MERCY"_s);
    // MERCY has terms to look up, and with no verses to search not even its definition is drawn.
    // ABBA, which has no terms, still shows its text below.
    QVERIFY(paragraphs(window).isEmpty());
    window->perform_list_click(u"ABBA"_s);
    QCOMPARE(paragraphs(window).value(1), u"Father"_s);
}

void TestBibleDictionary::headings_readable_on_a_dark_view()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bible_dictionary.xml"_s, dictionary);
    fx.dir.write(u"KJV.json"_s, fixture_version());
    auto *window = fx.open_as<BibleDictionary>(u"BibleDictionary"_s);
    auto *view = window->findChild<QTextEdit *>(u"text_view"_s);
    // Colour of the first piece of text in the view, which is the headword. It can be read only
    // after a click has drawn an entry.
    const auto heading_color = [view] {
        return view->document()->begin().begin().fragment().charFormat().foreground().color();
    };
    // Every colour is checked after a fresh click, so what is measured is an entry drawn under the
    // colours then in force.
    window->perform_list_click(u"ABBA"_s);
    QCOMPARE(heading_color(), QColor(u"#2d3640"_s));

    theme_manager().set_theme(u"dark"_s);
    window->perform_list_click(u"ABBA"_s);
    // The expected colour is worked out from the theme in use, so a change to the dark theme's
    // palette does not break the test.
    QCOMPARE(heading_color(), QColor(readable_theme(theme_manager().get_theme_colors()).text_fg));

    // A colour set of the view's own counts too.
    window->findChild<QComboBox *>(u"color_combo"_s)->setCurrentText(u"Light"_s);
    window->perform_list_click(u"ABBA"_s);
    QCOMPARE(heading_color(), QColor(u"#2d3640"_s));
    // The view's own set wins over the application theme, which is still dark at this point:
    // "Light" gave the dark heading colour, and this one gives white.
    window->findChild<QComboBox *>(u"color_combo"_s)->setCurrentText(u"Dark 2"_s);
    window->perform_list_click(u"ABBA"_s);
    QCOMPARE(heading_color(), QColor(u"white"_s));
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestBibleDictionary)
#include "test_bible_dictionary.moc"
