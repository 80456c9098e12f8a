/*
 * Checks how index terms are read from XML, sorted, searched and looked up in verses. A function
 * ending in _data fills a table, and QTest runs the function of the same name once per row,
 * fetching the columns by name. For the lookups a term is first split into alternatives, these go
 * to find_term_verses(), and references() turns the hits into strings such as "John 3:16". The
 * hits are pointers, so the verse list has to outlive them. The table of lookups is run both by
 * scan and through a WordIndex, and the two must agree.
 */
#include "reference/term_list.h"
#include "temp_app_dir.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

class TestTermList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void read_statuses();
    void order_is_by_code_point();
    void search();
    void alternatives_data();
    void alternatives();
    void whole_word_hits_data();
    void whole_word_hits();
    void twenty_at_most_first_alternative_first();
};

void TestTermList::parse_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("any root, any depth, document order")
        << R"(<index><subject name="Aaron"/><group><subject name="Zion"><subject name="angel"/></subject></group></index>)"_ba
        << QStringList{u"Aaron"_s, u"Zion"_s, u"angel"_s} << false;
    QTest::newRow("other elements and a subject without name ignored")
        << R"(<c><term name="x"/><subject/><subject name="Abel &amp; Cain">text</subject></c>)"_ba
        << QStringList{u"Abel & Cain"_s} << false;
    QTest::newRow("no subject at all") << "<root/>"_ba << QStringList{} << false;
    QTest::newRow("not well-formed") << "<root><subject name='a'>"_ba << QStringList{} << true;
    // A parser that called itself once per level would exhaust the stack at this depth, so the row
    // passes only if the walk over the tree does not recurse that deep.
    QTest::newRow("nested a hundred thousand levels deep")
        << QByteArray("<r>") + QByteArray("<g>").repeated(100000) + "<subject name=\"deep\"/>" +
               QByteArray("</g>").repeated(100000) + "</r>"
        << QStringList{u"deep"_s} << false;
    QTest::newRow("markup in a name stays text")
        << R"(<r><subject name="&lt;b&gt;bold"/></r>)"_ba << QStringList{u"<b>bold"_s} << false;
}

void TestTermList::parse()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, terms);
    QFETCH(bool, malformed);
    const TermFile file = parse_term_file(xml);
    QCOMPARE(file.status == TermFile::Status::Malformed, malformed);
    QCOMPARE(file.terms, terms);
}

void TestTermList::read_statuses()
{
    // Nothing has been written to the directory yet, so the first read must report Missing rather
    // than Malformed or an empty Ok.
    test::TempAppDir dir;
    QCOMPARE(read_term_file(u"bible_index.xml"_s).status, TermFile::Status::Missing);
    // The name on disk differs in case from the name asked for. On a case-sensitive file system
    // only a lookup that ignores case can find it.
    dir.write(u"Bible_Index.XML"_s, R"(<r><subject name="Hope"/></r>)"_ba);
    const TermFile found = read_term_file(u"bible_index.xml"_s);
    QCOMPARE(found.status, TermFile::Status::Ok);
    QCOMPARE(found.terms, QStringList{u"Hope"_s});
}

void TestTermList::order_is_by_code_point()
{
    // U+1D400 is stored in UTF-16 as a surrogate pair starting with 0xD835, which is below 0xFFFD.
    // Comparing code units would put it before U+FFFD; comparing code points puts it after. É is
    // U+00C9, so it follows the plain letter a (U+0061), which a locale-aware sort would not do.
    const QStringList terms{u"angel"_s, u"Zion"_s, u"\U0001D400x"_s, u"\uFFFDy"_s, u"Éden"_s};
    QCOMPARE(sort_terms(terms, u"A-Z"_s),
             (QStringList{u"Zion"_s, u"angel"_s, u"Éden"_s, u"\uFFFDy"_s, u"\U0001D400x"_s}));
    QCOMPARE(sort_terms(terms, u"Z-A"_s),
             (QStringList{u"\U0001D400x"_s, u"\uFFFDy"_s, u"Éden"_s, u"angel"_s, u"Zion"_s}));
    // A random order cannot be predicted, so both lists are sorted before the comparison. That
    // still catches a term lost, added or doubled by the shuffle.
    QStringList shuffled = sort_terms(terms, u"Random"_s);
    shuffled.sort();
    QStringList plain = terms;
    plain.sort();
    QCOMPARE(shuffled, plain);
}

void TestTermList::search()
{
    const QStringList terms{u"Solomon"_s, u"Abel"_s, u"Lord"_s, u"Zion"_s, u"Love"_s};
    // The query is trimmed and compared without case, and may match inside a word: "lo" is found
    // in Solomon. Matches keep the order of the input, so Solomon stays before Lord.
    QCOMPARE(search_terms(terms, u"  LO "_s), (QStringList{u"Solomon"_s, u"Lord"_s, u"Love"_s}));
    // A query of spaces only counts as empty and gives back the whole list, now sorted by code
    // point instead of in input order.
    QCOMPARE(search_terms(terms, u"   "_s),
             (QStringList{u"Abel"_s, u"Lord"_s, u"Love"_s, u"Solomon"_s, u"Zion"_s}));
    QCOMPARE(search_terms(terms, u"xyz"_s), QStringList{});
}

void TestTermList::alternatives_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("alternatives");
    QTest::newRow("one") << u" Aaron "_s << QStringList{u"Aaron"_s};
    QTest::newRow("or in any case")
        << u"Aaron or Aaronites OR Abel\tOr Cain"_s
        << QStringList{u"Aaron"_s, u"Aaronites"_s, u"Abel"_s, u"Cain"_s};
    // Both words begin with the letters "Or", so splitting on the bare letters would cut them
    // apart. Only "or" with white space around it separates.
    QTest::newRow("or inside a word is no separator")
        << u"Ornan or Orpah"_s << QStringList{u"Ornan"_s, u"Orpah"_s};
    QTest::newRow("empty alternatives dropped") << u" or Abel or "_s << QStringList{u"Abel"_s};
}

void TestTermList::alternatives()
{
    QFETCH(QString, term);
    QFETCH(QStringList, alternatives);
    QCOMPARE(split_term_alternatives(term), alternatives);
}

namespace {

// The static list lives until the program ends, so pointers into it stay valid after a test
// function returns.
const VerseList &sample_verses()
{
    static const VerseList verses = {
        {u"Exodus"_s, 4, 14, u"Is not Aaron the Levite thy brother?"_s},
        {u"Numbers"_s, 26, 58, u"the family of the Aaronites"_s},
        {u"Psalms"_s, 1, 1, u"price: 3.5 (a+b) on earth"_s},
        {u"John"_s, 3, 16, u"For GOD so loved the world"_s},
        {u"Revelation"_s, 1, 8, u"I am Alpha and Omega, saith the Lord_x"_s},
        {u"Genesis"_s, 1, 1, u"God's earth; Ἀαρὼν spoke"_s},
    };
    return verses;
}

QStringList references(const std::vector<const Verse *> &hits)
{
    QStringList out;
    for (const Verse *verse : hits)
        out.append(u"%1 %2:%3"_s.arg(verse->book_name).arg(verse->chapter).arg(verse->verse));
    return out;
}

} // namespace

void TestTermList::whole_word_hits_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("Aaron is not a hit inside Aaronites")
        << u"Aaron"_s << QStringList{u"Exodus 4:14"_s};
    QTest::newRow("alternatives in order")
        << u"Aaronites or Aaron"_s << QStringList{u"Numbers 26:58"_s, u"Exodus 4:14"_s};
    // The apostrophe ends a word, so "God's" in Genesis 1:1 counts as a hit for "god", just as
    // "GOD" in John 3:16 does.
    QTest::newRow("case ignored") << u"god"_s << QStringList{u"John 3:16"_s, u"Genesis 1:1"_s};
    QTest::newRow("metacharacters taken literally") << u"3.5"_s << QStringList{u"Psalms 1:1"_s};
    QTest::newRow("dot is no wildcard") << u"3x5"_s << QStringList{};
    // The only verse holding these letters has "Lord_x", where the underscore continues the word,
    // so there is no boundary after "Lord".
    QTest::newRow("underscore is a word character") << u"Lord"_s << QStringList{};
    QTest::newRow("Greek letters are word characters")
        << u"Ἀαρὼν"_s << QStringList{u"Genesis 1:1"_s};
    // Hits are not merged across alternatives: "earth" gives Psalms 1:1 and Genesis 1:1, then
    // "price" gives Psalms 1:1 once more.
    QTest::newRow("same verse twice for two alternatives")
        << u"earth or price"_s << QStringList{u"Psalms 1:1"_s, u"Genesis 1:1"_s, u"Psalms 1:1"_s};
    QTest::newRow("no hit") << u"Melchizedek"_s << QStringList{};
    QTest::newRow("two words, in that order only")
        << u"the family"_s << QStringList{u"Numbers 26:58"_s};
    QTest::newRow("words in another order are no hit") << u"family the"_s << QStringList{};
    // Psalms 1:1 contains this very text, yet the term gives no hit.
    QTest::newRow("no word character at all") << u"(a+b)"_s << QStringList{};
}

void TestTermList::whole_word_hits()
{
    QFETCH(QString, term);
    QFETCH(QStringList, hits);
    const QStringList alternatives = split_term_alternatives(term);
    QCOMPARE(references(find_term_verses(sample_verses(), alternatives)), hits);
    // The word index finds the same verses without a scan.
    const WordIndex index(sample_verses());
    // The limit of 20 is spelled out only to reach the index parameter behind it; no row comes
    // near that many hits.
    QCOMPARE(references(find_term_verses(sample_verses(), alternatives, 20, &index)), hits);
}

void TestTermList::twenty_at_most_first_alternative_first()
{
    VerseList verses;
    for (int i = 1; i <= 30; ++i)
        verses.push_back({u"Psalms"_s, 1, i, i % 2 ? u"mercy"_s : u"truth"_s});
    const auto hits = find_term_verses(verses, {u"truth"_s, u"mercy"_s});
    QCOMPARE(hits.size(), 20u);
    // The last of the fifteen "truth" verses is number 30, at index 14. The five places left go to
    // "mercy" verses 1, 3, 5, 7 and 9, at indexes 15 to 19.
    QCOMPARE(hits[14]->verse, 30); // the fifteen "truth" verses first
    QCOMPARE(hits[15]->verse, 1);
    QCOMPARE(hits[19]->verse, 9);
}

QTEST_GUILESS_MAIN(TestTermList)
#include "test_term_list.moc"
