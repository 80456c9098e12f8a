// The reader without its widgets: what it shows for each display and search, the bookmarked
// verses marked with the colours it was given, and the position kept through a version change.

#include "reader/core/reader_model.h"
#include "temp_app_dir.h"

#include <QSignalSpy>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Lists the page's verses by name in the page's own order, so one comparison checks both which
// verses are shown and how they are sorted. The page holds pointers, not copies: call this only
// while the verses they point to are still loaded.
QStringList references(const ReaderPage &page)
{
    QStringList found;
    for (const Verse *verse : page.verses)
        found.append(verse_reference(*verse));
    return found;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for each data row, so no
// position, colour or bookmark file carries over from one to the next.
class TestReaderModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppDir> dir;
    // Declared after the directory, so it is also destroyed before it if cleanup() has not run.
    std::unique_ptr<ReaderModel> model;

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<TempAppDir>();
        // The files must be in place before load_version(): the name given there, "KJV", is the
        // file name without ".json". No other version is copied, which the failed load of "ASV"
        // relies on.
        QVERIFY(dir->copy_fixture(u"reader/kjv.json"_s, u"KJV.json"_s));
        QVERIFY(dir->copy_fixture(u"reader/web.json"_s, u"WEB.json"_s));
        model = std::make_unique<ReaderModel>();
        QVERIFY(model->load_version(u"KJV"_s));
    }
    void cleanup()
    {
        // The model goes first, while the directory it loaded from still exists.
        model.reset();
        dir.reset();
    }

    void displays_set_position_and_page_data();
    void displays_set_position_and_page();
    void search_keeps_position_and_reports();
    void strongs_number_search_data();
    void strongs_number_search();
    void bookmarked_verses_carry_given_colors();
    void home_page_links_take_given_color();
    void failed_load_keeps_verses_and_page();
    void version_change_redisplays_position();
};

void TestReaderModel::displays_set_position_and_page_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse"); // 0: none
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("heading");

    // The file lists John 3:18 before 3:17: a chapter is shown in verse order.
    QTest::newRow("chapter") << u"John"_s << 3 << 0
                             << QStringList{u"John 3:16"_s, u"John 3:17"_s, u"John 3:18"_s}
                             << false;
    QTest::newRow("verse") << u"John"_s << 3 << 17 << QStringList{u"John 3:17"_s} << false;
    QTest::newRow("whole book") << u"Genesis"_s << int(ReaderModel::WHOLE_BOOK) << 0
                                << QStringList{u"Genesis 1:1"_s, u"Genesis 1:2"_s,
                                               u"Genesis 1:3"_s, u"Genesis 2:1"_s}
                                << true;
    // Book names are matched exactly in navigation.
    QTest::newRow("chapter the version lacks") << u"john"_s << 3 << 0 << QStringList{} << false;
}

void TestReaderModel::displays_set_position_and_page()
{
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QStringList, shown);
    QFETCH(bool, heading);

    // Created after init() has loaded the version, so it counts only the signals of the one
    // display below.
    QSignalSpy changed(model.get(), &ReaderModel::page_changed);
    // The chapter column also picks the call: WHOLE_BOOK goes to display_book(), a real chapter to
    // display_passage(), where a verse of 0 becomes "no verse".
    if (chapter == ReaderModel::WHOLE_BOOK)
        model->display_book(book);
    else
        model->display_passage(book, chapter, verse ? std::optional(verse) : std::nullopt);

    QCOMPARE(changed.count(), 1);
    // The position is what was asked for, even when nothing matches: the "john" row expects the
    // book "john" and chapter 3 beside an empty page.
    QCOMPARE(model->shown_book(), std::optional(book));
    QCOMPARE(model->shown_chapter(), std::optional(chapter));
    QCOMPARE(model->shown_verse(), verse ? std::optional(verse) : std::nullopt);
    QCOMPARE(references(model->page()), shown);
    QCOMPARE(model->page().book.has_value(), heading && !shown.isEmpty());
    QVERIFY(!model->page().home_page);
}

void TestReaderModel::search_keeps_position_and_reports()
{
    // Gives the model a position before the search, which must still be there afterwards.
    model->display_passage(u"John"_s, 3);

    // Unlike navigation, the search accepts the book in lower case. The comma picks single verses:
    // 16 and 18 are found and 17 is left out.
    PassageSearchResult result = model->search(u"john 3:16,18"_s);
    QCOMPARE(result.outcome, PassageSearchResult::Outcome::Found);
    QCOMPARE(references(model->page()), (QStringList{u"John 3:16"_s, u"John 3:18"_s}));
    QCOMPARE(model->shown_chapter(), std::optional(3));

    // A malformed query empties the page; the message is the window's to show.
    result = model->search(u"John 3:16-18,20"_s);
    // A range and a list in one query, "16-18,20", is refused as a whole; verses 16 to 18 are not
    // shown either.
    QCOMPARE(result.outcome, PassageSearchResult::Outcome::Invalid);
    QCOMPARE(result.message.text, u"Please enter a valid verse range."_s);
    QCOMPARE(model->page().kind, ReaderPage::Kind::Html);
    QVERIFY(model->page().html.isEmpty());

    // An empty query leaves the page alone.
    model->display_passage(u"John"_s, 3);
    // The refused query emptied the page, so the chapter is displayed again first. The spy starts
    // after that display and therefore expects no signal at all.
    QSignalSpy changed(model.get(), &ReaderModel::page_changed);
    result = model->search(u"   "_s);
    QCOMPARE(result.outcome, PassageSearchResult::Outcome::EmptyQuery);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(references(model->page()).size(), 3);
}

void TestReaderModel::strongs_number_search_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // Each verse found, with the words drawn found in it.
    QTest::addColumn<QStringList>("found");

    using Outcome = PassageSearchResult::Outcome;
    // Spaces, letter case and leading zeros do not count: " g0026 " finds the word tagged {G26},
    // which only 1 John 4:8 has.
    QTest::newRow("number with padding, any case")
        << u"KJV_Strongs"_s << u" g0026 "_s << int(Outcome::Found) << QString()
        << QStringList{u"1 John 4:8 love"_s};
    // A verse is listed once however many of its words match; the words are joined with "|". 1
    // John 4:8 has {G2316} twice, hence "God|God".
    QTest::newRow("every word that carries it")
        << u"KJV_Strongs"_s << u"G2316"_s << int(Outcome::Found) << QString()
        << QStringList{u"John 3:16 God"_s, u"1 John 4:8 God|God"_s};
    QTest::newRow("number no verse carries")
        << u"KJV_Strongs"_s << u"H157"_s << int(Outcome::NotFound) << QString() << QStringList{};
    // The plain KJV is loaded here, but the KJV_Strongs file lies beside it in the directory, and
    // the message can name it.
    QTest::newRow("version without numbers names the one with them")
        << u"KJV"_s << u"G26"_s << int(Outcome::Invalid)
        << u"KJV carries no Strong's numbers; choose KJV_Strongs"_s << QStringList{};
    // What is not a number keeps the search box's grammar (its words are drawn found elsewhere).
    QTest::newRow("a word") << u"KJV_Strongs"_s << u"loved"_s << int(Outcome::Found) << QString()
                            << QStringList{u"John 3:16"_s};
}

void TestReaderModel::strongs_number_search()
{
    QFETCH(QString, version);
    QFETCH(QString, query);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, found);

    // Written for every row, including the one that loads KJV, because that row's message has to
    // name this version. Each number follows the word it belongs to.
    dir->write(u"KJV_Strongs.json"_s, R"({"verses": [
        {"book_name": "John", "chapter": 3, "verse": 16,
         "text": "For{G1063} God{G2316} so{G3779} loved{G25} the world{G2889}"},
        {"book_name": "1 John", "chapter": 4, "verse": 8,
         "text": "for God{G2316} is love{G26}. God{G2316}"}]})");
    QVERIFY(model->load_version(version));
    const PassageSearchResult result = model->search(query);
    QCOMPARE(int(result.outcome), outcome);
    // An empty message in a row means it is not checked, not that the result must have none.
    if (!message.isEmpty())
        QCOMPARE(result.message.text, message);
    const ReaderPage &page = model->page();
    QStringList shown;
    for (const Verse *verse : page.verses) {
        // The positions of the marks count in marked.text, so the words have to be cut from that
        // text and not from the verse's own.
        const MarkedVerse marked = marked_verse(*verse, page.mark_sources);
        QStringList words;
        // Other kinds of mark are passed over. A verse without a found word is listed by its
        // reference alone, as the "loved" row expects.
        for (const TextMark &mark : marked.marks) {
            if (mark.kind == TextMark::Kind::Found)
                words << marked.text.mid(mark.start, mark.length);
        }
        shown << (words.isEmpty() ? verse_reference(*verse)
                                  : verse_reference(*verse) + u' ' + words.join(u'|'));
    }
    QCOMPARE(shown, found);
}

void TestReaderModel::bookmarked_verses_carry_given_colors()
{
    dir->write(u"bookmarks.json"_s, R"([{"reference": "John 3:16"}])");
    // The first pair is the background and foreground of bookmarked verses, the last value the
    // colour of links. They are set before the display, whose page then carries them.
    model->set_colors({{u"#123456"_s, u"#fedcba"_s}, u"#00ff00"_s});
    model->display_passage(u"John"_s, 3);
    QCOMPARE(model->page().bookmarks, QSet<QString>{u"John 3:16"_s});
    QCOMPARE(model->page().colors.background, u"#123456"_s);
    QCOMPARE(model->page().colors.foreground, u"#fedcba"_s);

    // Read afresh at every display.
    dir->write(u"bookmarks.json"_s, "[]");
    // A search builds its page from the bookmark file too, so the emptied list shows without a new
    // display of the chapter.
    model->search(u"love"_s);
    QVERIFY(model->page().bookmarks.isEmpty());
}

void TestReaderModel::home_page_links_take_given_color()
{
    // Starts from a passage, so that the missing book below shows that the home page clears the
    // position.
    model->display_passage(u"John"_s, 3);
    // The link colour is written into the HTML of the home page, so it has to be set before that
    // page is displayed.
    model->set_colors({{}, u"#abcdef"_s});
    model->display_book_list();
    const ReaderPage &page = model->page();
    QVERIFY(page.home_page);
    QVERIFY(!model->shown_book());
    QVERIFY(page.html.startsWith(u"<h1>Books of the Bible</h1><h2>Old Testament</h2>"_s));
    QVERIFY(page.html.contains(
        u"<a href='book:Revelation' style='color: #abcdef;'>Revelation</a><br>"_s));
    QCOMPARE(page.html.count(u"<a href='book:"_s), 66);
}

void TestReaderModel::failed_load_keeps_verses_and_page()
{
    model->display_passage(u"John"_s, 3);
    const qsizetype loaded = model->verses().size();
    // verses_replacing tells listeners that the current verses are about to go. A load that fails
    // must not send it, since the old verses stay in use.
    QSignalSpy replacing(model.get(), &ReaderModel::verses_replacing);
    QString error;
    QVERIFY(!model->load_version(u"ASV"_s, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(replacing.count(), 0);
    QCOMPARE(model->loaded_version(), u"KJV"_s);
    QCOMPARE(model->verses().size(), loaded);
    // Reading the names follows the page's pointers, so this also shows that they still lead to
    // the verses kept.
    QCOMPARE(references(model->page()).size(), 3);
}

void TestReaderModel::version_change_redisplays_position()
{
    model->display_book(u"Genesis"_s);
    // One signal comes before the exchange and one after it; a successful load sends each exactly
    // once.
    QSignalSpy replacing(model.get(), &ReaderModel::verses_replacing);
    QSignalSpy replaced(model.get(), &ReaderModel::verses_replaced);
    QVERIFY(model->load_version(u"WEB"_s));
    QCOMPARE(replacing.count(), 1);
    QCOMPARE(replaced.count(), 1);
    // The old page pointed into the verses just replaced.
    QVERIFY(model->page().verses.empty());
    // True means there was a position to show again. Only after this call does the page hold
    // pointers into the new verses.
    QVERIFY(model->redisplay_position());
    QCOMPARE(*model->page().book, u"Genesis"_s);
    QVERIFY(!model->page().verses.empty());
    // Looks the verse up by its reference as one string and by its parts; both must reach the
    // verses of the version now loaded.
    QCOMPARE(model->verse_text(u"Genesis 1:1"_s), get_verse_text(model->verses(), u"Genesis"_s, 1, 1));

    model->display_book_list();
    // The home page has no position, so there is nothing to show again and the call says so.
    QVERIFY(!model->redisplay_position());
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReaderModel)
#include "test_reader_model.moc"
