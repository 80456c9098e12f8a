// Related verses by shared keywords: the words, the score, the snippet and the ranking, on a
// small verse list and on the imported KJV.

#include "reference/cross_reference.h"
#include "scripture/bible_reference.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// The test table has a column of keyword sets, and the values of a column pass through Qt's
// meta-type system between the data function and QFETCH.
Q_DECLARE_METATYPE(QSet<QString>)

namespace {

Verse verse(const QString &book, int chapter, int number, const QString &text)
{
    return Verse{book, chapter, number, text};
}

// Reduces the results to their references in the order found, so that a comparison checks
// membership and ranking at once.
QStringList references(const std::vector<RelatedVerse> &related)
{
    QStringList result;
    for (const RelatedVerse &found : related)
        result.append(found.reference);
    return result;
}

} // namespace

class TestCrossReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keywords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSet<QString>>("keywords");
        // "And" and "the" are too short, "unto", "this", "shall", "they" and "have" are stop
        // words, and the second Moses adds nothing to a set. What is left is in lower case.
        QTest::newRow("short and stop words left out, each word once")
            << u"And the LORD said unto Moses, Moses, this shall they have"_s
            << QSet<QString>{u"lord"_s, u"said"_s, u"moses"_s};
        QTest::newRow("the apostrophe belongs to the word")
            << u"the Lord's house"_s << QSet<QString>{u"lord's"_s, u"house"_s};
        // The letters outside a to z cut the words into "se", "orita", "na" and "ve", and only
        // "orita" is long enough to stay.
        QTest::newRow("an accented letter ends a word")
            << u"señorita naïve"_s << QSet<QString>{u"orita"_s};
        QTest::newRow("digits and hyphens split")
            << u"well-known 1234abcd"_s << QSet<QString>{u"well"_s, u"known"_s, u"abcd"_s};
        // Four letters are enough, as "wept" shows; "sad" with three is dropped.
        QTest::newRow("nothing long enough")
            << u"Jesus wept... and they were sad"_s << QSet<QString>{u"jesus"_s, u"wept"_s};
        QTest::newRow("only stop words and short words")
            << u"for they were with them, and so"_s << QSet<QString>{};
    }

    void keywords()
    {
        QFETCH(QString, text);
        QFETCH(QSet<QString>, keywords);
        QCOMPARE(extract_keywords(text), keywords);
    }

    void score_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("score");
        QTest::newRow("each keyword once, however often") << u"Love, love, LOVE and light"_s << 2;
        // Each of these words contains "love" as part of a longer word, so a plain substring
        // search would score here and a whole-word one gives 0.
        QTest::newRow("whole words, not parts") << u"beloved lovely gloves"_s << 0;
        QTest::newRow("short words count in the candidate")
            << u"the world is light"_s << 2; // "world", "light"
    }

    void score()
    {
        QFETCH(QString, text);
        QFETCH(int, score);
        // The keywords are fixed for all rows, so a score can be at most 3. In the first row
        // "love" counts once for its three spellings and "light" once, which makes 2.
        const QSet<QString> keywords{u"love"_s, u"light"_s, u"world"_s};
        QCOMPARE(score_match(text, keywords), score);
    }

    void snippet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("snippet");
        const QString exact = QString(120, u'a');
        QTest::newRow("120 characters stay whole") << exact << exact;
        // The limit applies to the text without the dots, so a cut snippet can be 123 characters
        // long.
        QTest::newRow("121 are cut to 120 and marked") << exact + u"b"_s << exact + u"..."_s;
        // The cut at 120 falls just after the first space behind the 119 letters. That space is
        // removed before the dots are added, so they follow the last letter directly.
        QTest::newRow("white space before the cut is dropped")
            << QString(119, u'a') + u"  b c"_s << QString(119, u'a') + u"..."_s;
        QTest::newRow("runs of white space made single, ends trimmed")
            << u"  In the\n\tbeginning  "_s << u"In the beginning"_s;
    }

    void snippet()
    {
        QFETCH(QString, text);
        QFETCH(QString, snippet);
        QCOMPARE(trim_snippet(text), snippet);
    }

    void ranking_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QStringList>("expected");
        // Chapter 3 sees 1 to 5; ties go by chapter, then verse, whatever the list order.
        QTest::newRow("middle of the book")
            << 3 << QStringList{u"Mark 1:1"_s, u"Mark 3:2"_s, u"Mark 1:4"_s,
                                u"Mark 2:1"_s, u"Mark 5:1"_s, u"Mark 5:9"_s};
        // The range is two chapters to either side and simply ends at the edge of the book. The
        // named verse Mark 1:1 is left out; 3:1 and 3:2 share both words and lead, then 1:4 and
        // 2:1 with one word each.
        QTest::newRow("start of the book: chapters 1 to 3 only")
            << 1 << QStringList{u"Mark 3:1"_s, u"Mark 3:2"_s, u"Mark 1:4"_s, u"Mark 2:1"_s};
        QTest::newRow("end of the book: chapters 4 to 6 only")
            << 6 << QStringList{u"Mark 5:1"_s, u"Mark 5:9"_s, u"Mark 6:2"_s};
    }

    void ranking()
    {
        QFETCH(int, chapter);
        QFETCH(QStringList, expected);
        // The named verse is always "chapter:1" and holds the keywords "bread" and "fish".
        const VerseList verses = {
            verse(u"Mark"_s, 1, 1, u"bread fish"_s),     verse(u"Mark"_s, 1, 4, u"fish"_s),
            verse(u"Mark"_s, 2, 1, u"Bread"_s),          verse(u"Mark"_s, 3, 1, u"bread fish"_s),
            verse(u"Mark"_s, 3, 2, u"bread and fish"_s), verse(u"Mark"_s, 3, 3, u"stone"_s),
            verse(u"Mark"_s, 5, 9, u"fish"_s),           verse(u"Mark"_s, 5, 1, u"fish"_s),
            verse(u"Mark"_s, 6, 1, u"bread fish"_s),     verse(u"Mark"_s, 6, 2, u"fish"_s),
            verse(u"Luke"_s, 3, 4, u"bread fish"_s),
        };
        // The book is given in lower case on purpose: it still matches "Mark", and the results
        // carry the spelling of the verse list.
        const std::vector<RelatedVerse> related =
            find_related_verses(verses, u"mark"_s, chapter, 1, extract_keywords(u"bread fish"_s));
        QCOMPARE(references(related), expected);
    }

    void at_most_twenty_and_none_without_keywords()
    {
        VerseList verses;
        // All thirty verses have the same words and so the same score. With the named verse 1:1
        // left out, 29 remain, and the limit of twenty keeps 1:2 to 1:21.
        for (int i = 1; i <= 30; ++i)
            verses.push_back(verse(u"Ruth"_s, 1, i, u"famine in the land"_s));
        const QSet<QString> keywords = extract_keywords(verses.front().text);
        const std::vector<RelatedVerse> related =
            find_related_verses(verses, u"Ruth"_s, 1, 1, keywords);
        QCOMPARE(related.size(), std::size_t(20));
        QCOMPARE(related.front().reference, u"Ruth 1:2"_s);
        QCOMPARE(related.front().text, u"famine in the land"_s);
        QCOMPARE(related.back().reference, u"Ruth 1:21"_s);
        // Without keywords no verse can share one, so the result is empty and not the first twenty
        // verses of the book.
        QVERIFY(find_related_verses(verses, u"Ruth"_s, 1, 1, {}).empty());
    }

    void john_3_16_on_the_kjv()
    {
        // The imported KJV is not part of the test; its folder comes from this environment
        // variable, and the check on the load result reports why if it cannot be read.
        const QString folder = qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
        const LoadResult<SharedVerseList> kjv = load_bible_data(u"KJV"_s, folder);
        QVERIFY2(kjv, qPrintable(kjv.error_message()));
        // The first star takes the shared list out of the load result and the second reaches the
        // verses themselves, so this is valid only after the check above.
        const std::optional<QString> text = get_verse_text(**kjv, u"John"_s, 3, 16);
        QVERIFY(text);
        const std::vector<RelatedVerse> related =
            find_related_verses(**kjv, u"John"_s, 3, 16, extract_keywords(*text));
        // 3:15 shares five keywords; 3:18 and 3:36 three each, so they follow in verse order.
        const QStringList expected = {
            u"John 3:15"_s, u"John 3:18"_s, u"John 3:36"_s, u"John 4:14"_s, u"John 5:24"_s,
            u"John 1:14"_s, u"John 1:18"_s, u"John 3:19"_s, u"John 1:4"_s,  u"John 1:9"_s,
            u"John 1:10"_s, u"John 1:12"_s, u"John 1:29"_s, u"John 1:31"_s, u"John 2:25"_s,
            u"John 3:17"_s, u"John 3:20"_s, u"John 4:5"_s,  u"John 4:12"_s, u"John 4:13"_s,
        };
        QCOMPARE(references(related), expected);
        QCOMPARE(related.front().score, 5);
    }
};

QTEST_GUILESS_MAIN(TestCrossReference)
#include "test_cross_reference.moc"
