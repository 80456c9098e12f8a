/*
 * Checks the keyword search against a plain reference. Each row gives a raw text and a query; the
 * expected answer comes from lowering both in full, and contains_lowered and search_by_keyword
 * must agree with it. The rows hold no expected result, so a new case needs just the two strings.
 */
#include "scripture/passage_search.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// The keyword search lowers unit by unit instead of lowering every verse; it must find exactly
// what lowering the whole text would.
class TestPassageSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyword_matches_lowered_text_data();
    void keyword_matches_lowered_text();
};

void TestPassageSearch::keyword_matches_lowered_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");

    QTest::newRow("ascii") << u"For God so LOVED the world"_s << u"Loved"_s;
    QTest::newRow("ascii miss") << u"For God so loved"_s << u"loves"_s;
    QTest::newRow("match at the very end") << u"God is love"_s << u"LOVE"_s;
    QTest::newRow("needle longer than text") << u"lo"_s << u"love"_s;
    // At index 0 the needle matches ll and then meets a third l, so the search must step back and
    // try index 1, where llove fits.
    QTest::newRow("overlapping start") << u"lllove"_s << u"llove"_s;
    QTest::newRow("latin accents") << u"ÀLA FRANÇAISE"_s << u"française"_s;
    QTest::newRow("greek capitals") << u"ΕΝ ΑΡΧΗ ΗΝ Ο ΛΟΓΟΣ"_s << u"λογοσ"_s;
    QTest::newRow("final sigma is its own letter") << u"λόγος"_s << u"λόγοσ"_s;
    QTest::newRow("kelvin sign lowers to k") << u"\u212Aing"_s << u"king"_s;
    QTest::newRow("dotted capital I lowers to two units") << u"İsa geldi"_s << u"i\u0307sa"_s;
    // İ lowers to i and U+0307, so the units after it sit one place further on in the lowered text
    // than in the raw one.
    QTest::newRow("dotted capital I before a match") << u"İ and then Love"_s << u"love"_s;
    QTest::newRow("astral letters") << u"𝐀 Deseret 𐐀𐐨"_s << u"𐐨𐐨"_s;
    QTest::newRow("query of spaces") << u"a  b"_s << u"  "_s;
}

void TestPassageSearch::keyword_matches_lowered_text()
{
    QFETCH(QString, text);
    QFETCH(QString, query);

    const bool expected = text.toLower().contains(query.toLower());
    // contains_lowered is given a needle already lowered, while search_by_keyword takes the query
    // as typed.
    QCOMPARE(contains_lowered(text, query.toLower()), expected);
    const VerseList verses{{u"John"_s, 1, 1, text}};
    QCOMPARE(search_by_keyword(verses, query).size(), expected ? 1u : 0u);
}

QTEST_GUILESS_MAIN(TestPassageSearch)
#include "test_passage_search.moc"
