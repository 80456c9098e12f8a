/*
 * Checks how typed search text becomes an index expression, which text is refused and with what
 * explanation, which verses a scope admits, and how a tagged verse splits into plain text and
 * numbers. The first three are driven by tables: a slot ending in _data adds the rows, and Qt Test
 * then runs the slot of the same name once per row. Expressions are compared whole, so even a
 * changed blank or parenthesis fails a row, while refusals are matched only by a fragment of their
 * wording.
 */
#include "search/search_query.h"
#include "search/search_scope.h"
#include "search/search_text.h"

#include <QElapsedTimer>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// Qt Test pairs the slots by name, so a test and its _data slot must be renamed together, or
// QFETCH finds no column to read.
class TestSearchQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_the_language_data();
    void reads_the_language();
    void explains_what_it_refuses_data();
    void explains_what_it_refuses();
    void scopes_data();
    void scopes();
    void tags_give_words_and_numbers();
};

void TestSearchQuery::reads_the_language_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fts");

    // The double blank yields no empty term, and words typed side by side are joined by AND.
    QTest::newRow("words all match") << u"love  world"_s
                                     << u"(words : \"love\" AND words : \"world\")"_s;
    QTest::newRow("case and accents folded") << u"JESÚS"_s << u"words : \"jesus\""_s;
    QTest::newRow("phrase") << u"\"in the beginning\""_s << u"words : \"in the beginning\""_s;
    // The star stays outside the closing quote in the output; inside it would be part of the
    // quoted text.
    QTest::newRow("phrase prefix") << u"\"the begin\"*"_s << u"words : \"the begin\" *"_s;
    QTest::newRow("prefix") << u"lov*"_s << u"words : \"lov\" *"_s;
    // The implied AND groups faith and hope before OR is applied. The output spells every grouping
    // out in parentheses, so it does not lean on the precedence rules of whatever reads it.
    QTest::newRow("or binds loosest") << u"faith hope OR charity"_s
                                      << u"((words : \"faith\" AND words : \"hope\") OR words : "
                                         "\"charity\")"_s;
    // NOT takes only its direct neighbours: hate is excluded, but world is still required, not
    // excluded along with it.
    QTest::newRow("not binds tightest") << u"love NOT hate world"_s
                                        << u"((words : \"love\" NOT words : \"hate\") AND words : "
                                           "\"world\")"_s;
    QTest::newRow("parentheses") << u"(faith OR hope) AND love"_s
                                 << u"((words : \"faith\" OR words : \"hope\") AND words : "
                                    "\"love\")"_s;
    QTest::newRow("lower-case operators are words") << u"or not"_s
                                                    << u"(words : \"or\" AND words : \"not\")"_s;
    // A phrase counts as one operand of NEAR, and the column name is written once, in front of the
    // whole group.
    QTest::newRow("near with distance") << u"NEAR(faith \"good works\", 5)"_s
                                        << u"words : NEAR(\"faith\" \"good works\", 5)"_s;
    QTest::newRow("near default distance") << u"NEAR(a b)"_s << u"words : NEAR(\"a\" \"b\", 10)"_s;
    QTest::newRow("near without parenthesis is a word") << u"near"_s << u"words : \"near\""_s;
    // A letter with digits goes to the numbers column with its zeros dropped, so g0026 and G26
    // give the same term, "g26".
    QTest::newRow("numbers any case, zeros dropped")
        << u"g0026 H157"_s << u"(numbers : \"g26\" AND numbers : \"h157\")"_s;
    QTest::newRow("numbers with a phrase") << u"\"in the beginning\" H7225"_s
                                           << u"(words : \"in the beginning\" AND numbers : "
                                              "\"h7225\")"_s;
    QTest::newRow("numbers near") << u"NEAR(G26 G25, 3)"_s
                                  << u"numbers : NEAR(\"g26\" \"g25\", 3)"_s;
    // Five digits are one too many: H7225 above is still a number, while G12345 falls back to the
    // words column.
    QTest::newRow("too long for a number is a word") << u"G12345"_s << u"words : \"g12345\""_s;
    // The apostrophe leaves two tokens in one quoted phrase, so they must stand side by side; two
    // terms joined by AND would match them anywhere.
    QTest::newRow("apostrophe splits as the index does") << u"don't"_s
                                                         << u"words : \"don t\""_s;
    // A typed quote ends the word before it, so this reads as a, the phrase b, and c. No typed
    // quote is copied into the expression, where it would close a string early.
    QTest::newRow("quote inside a word cannot escape") << u"a\"b\"c"_s
                                                       << u"(words : \"a\" AND words : \"b\" AND "
                                                          "words : \"c\")"_s;
    QTest::newRow("punctuation alone is a blank") << u"love - world ,"_s
                                                  << u"(words : \"love\" AND words : \"world\")"_s;
    // A typed column name or operator sign must not act as one. The colon only splits, giving the
    // phrase "words love", and the caret, minus and braces vanish.
    QTest::newRow("index syntax typed is only words") << u"words:love^ -x {a}"_s
                                                      << u"(words : \"words love\" AND words : "
                                                         "\"x\" AND words : \"a\")"_s;
}

void TestSearchQuery::reads_the_language()
{
    QFETCH(QString, text);
    QFETCH(QString, fts);
    const SearchQuery query = parse_search_query(text);
    // Checked before the expression is compared, so a refused query fails with the parser's own
    // explanation.
    QVERIFY2(query.ok(), qPrintable(query.error));
    QCOMPARE(fts_query(query.root), fts);
}

void TestSearchQuery::explains_what_it_refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("explanation"); // a part of the one-line error

    QTest::newRow("empty") << QString() << u"no word"_s;
    // Punctuation leaves no term, so it is refused with the same words as empty text.
    QTest::newRow("punctuation only") << u"-- ,, !"_s << u"no word"_s;
    QTest::newRow("unbalanced quote") << u"\"in the beginning"_s << u"quotation mark"_s;
    QTest::newRow("bare NOT") << u"NOT"_s << u"NOT needs"_s;
    // NOT needs an operand on both sides; this row and the next tell the missing side apart by the
    // wording.
    QTest::newRow("NOT first") << u"NOT love"_s << u"before it"_s;
    QTest::newRow("NOT last") << u"love NOT"_s << u"after it"_s;
    QTest::newRow("OR alone") << u"OR"_s << u"OR needs"_s;
    QTest::newRow("OR last") << u"love OR"_s << u"OR needs"_s;
    // Only "needs" is matched, so the row does not fix which of the operators the error names.
    QTest::newRow("only operators") << u"AND OR NOT NOT OR"_s << u"needs"_s;
    // An empty phrase refuses the whole query although love is valid, whereas lone punctuation
    // beside a word is skipped.
    QTest::newRow("empty phrase") << u"love \"\""_s << u"holds no word"_s;
    QTest::newRow("open parenthesis") << u"(love OR hate"_s << u"not closed"_s;
    QTest::newRow("stray closing parenthesis") << u"love)"_s << u"no opening"_s;
    QTest::newRow("empty parentheses") << u"()"_s << u"holds nothing"_s;
    QTest::newRow("near of one") << u"NEAR(love, 3)"_s << u"two or more"_s;
    QTest::newRow("near unclosed") << u"NEAR(a b"_s << u"not closed"_s;
    QTest::newRow("near distance not a number") << u"NEAR(a b, x)"_s << u"distance"_s;
    // The distance exceeds a 32-bit int, whose largest value is 2147483647, so it must be refused,
    // not wrapped into a small number.
    QTest::newRow("near distance too large") << u"NEAR(a b, 99999999999)"_s << u"distance"_s;
    // A NEAR group carries a single column name, so words and numbers cannot share one.
    QTest::newRow("near of words and numbers") << u"NEAR(love G26)"_s << u"not both"_s;
    QTest::newRow("number with a star") << u"G26*"_s << u"cannot end in *"_s;
    // This is a single word, so it is the length that is refused, not the number of words.
    QTest::newRow("ten thousand characters") << QString(10000, u'a') << u"too long"_s;
    QTest::newRow("control character") << u"love\u0007world"_s << u"control character"_s;
    // The two surrogate rows put the lone half at the end and at the start, where a check that
    // looks at a neighbour could run off the text.
    QTest::newRow("unpaired high surrogate") << (u"love "_s + QChar(0xD800)) << u"not valid"_s;
    QTest::newRow("unpaired low surrogate") << (QChar(0xDC00) + u"x"_s) << u"not valid"_s;
    // One word past the limit, and it follows the constant. Each word adds two characters, so a
    // much larger limit could meet the length refusal first.
    QTest::newRow("too many words") << u"a "_s.repeated(MAX_QUERY_TERMS + 1) << u"more than"_s;
    // The parentheses balance, so depth is the only reason to refuse.
    QTest::newRow("nesting too deep") << u"("_s.repeated(40) + u"a"_s + u")"_s.repeated(40)
                                      << u"too deeply"_s;
}

void TestSearchQuery::explains_what_it_refuses()
{
    QFETCH(QString, text);
    QFETCH(QString, explanation);
    QElapsedTimer timer;
    timer.start();
    const SearchQuery query = parse_search_query(text);
    // If the text is accepted after all, the failure shows the expression it produced.
    QVERIFY2(!query.ok(), qPrintable(fts_query(query.root)));
    QVERIFY2(query.error.contains(explanation), qPrintable(query.error));
    QVERIFY(!query.error.contains(u'\n'));
}

void TestSearchQuery::scopes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("verse");   // book chapter:verse
    QTest::addColumn<int>("expected");    // 1 inside, 0 outside, -1 no scope

    // Empty text is a valid scope that admits everything, unlike an empty query, which is refused.
    QTest::newRow("whole bible") << QString() << u"Genesis 1:1"_s << 1;
    QTest::newRow("old testament") << u"Old Testament"_s << u"Malachi 4:6"_s << 1;
    QTest::newRow("old testament excludes the new") << u"OT"_s << u"Matthew 1:1"_s << 0;
    QTest::newRow("new testament") << u"new testament"_s << u"Matthew 1:1"_s << 1;
    QTest::newRow("book any case") << u"1 JOHN"_s << u"1 John 4:8"_s << 1;
    // A book matches by its whole name: John must not take in 1 John, though the name ends the
    // same way.
    QTest::newRow("book is whole name") << u"John"_s << u"1 John 4:8"_s << 0;
    QTest::newRow("alias book") << u"psalm"_s << u"Psalms 23:1"_s << 1;
    QTest::newRow("chapter") << u"John 3"_s << u"John 3:36"_s << 1;
    QTest::newRow("chapter excludes the next") << u"John 3"_s << u"John 4:1"_s << 0;
    QTest::newRow("range") << u"John 3:16-18"_s << u"John 3:17"_s << 1;
    // Verse 19 is the first one past the range, so an end taken one too far shows here.
    QTest::newRow("range end") << u"John 3:16-18"_s << u"John 3:19"_s << 0;
    QTest::newRow("list") << u"John 3:16,18"_s << u"John 3:18"_s << 1;
    // A comma lists single verses; 17 lies between 16 and 18 but was not named.
    QTest::newRow("list gap") << u"John 3:16,18"_s << u"John 3:17"_s << 0;
    QTest::newRow("aliased chapter") << u"Psalm 23"_s << u"Psalms 23:4"_s << 1;
    QTest::newRow("reader's invalid range") << u"John 3:16-18,20"_s << QString() << -1;
    QTest::newRow("not a book") << u"Hezekiah"_s << QString() << -1;
    QTest::newRow("passage of no book") << u"Hezekiah 4:2"_s << QString() << -1;
    QTest::newRow("verse number alone") << u"3"_s << QString() << -1;
}

void TestSearchQuery::scopes()
{
    QFETCH(QString, text);
    QFETCH(QString, verse);
    QFETCH(int, expected);
    const SearchScope scope = parse_search_scope(text);
    // These rows leave the verse empty, so the test must return before it splits one; numbers[1]
    // would not exist.
    if (expected < 0) {
        QVERIFY(!scope.ok());
        QVERIFY(!scope.error.isEmpty());
        return;
    }
    QVERIFY2(scope.ok(), qPrintable(scope.error));
    // Book names can hold blanks themselves, so the split is at the last one: "1 John 4:8" gives
    // the book "1 John" and the numbers 4 and 8.
    const qsizetype space = verse.lastIndexOf(u' ');
    const QString book = verse.left(space);
    const QStringList numbers = verse.mid(space + 1).split(u':');
    QCOMPARE(in_scope(scope, canonical_book_order(book), book, numbers[0].toInt(),
                      numbers[1].toInt()),
             expected == 1);
}

void TestSearchQuery::tags_give_words_and_numbers()
{
    const SearchableVerse verse =
        searchable_verse(u"In the beginning{H7225} God{H430} created{H1254}{H853} the heaven."_s);
    QCOMPARE(verse.plain, u"In the beginning God created the heaven."_s);
    QCOMPARE(verse.numbers, (QStringList{u"H7225"_s, u"H430"_s, u"H1254"_s, u"H853"_s}));
    // Spans and numbers run in parallel: entry i of one belongs to entry i of the other.
    QCOMPARE(verse.number_spans.size(), 4);
    // A span gives a position in the plain text, not in the tagged source, and covers the word
    // just before the tag.
    QCOMPARE(verse.plain.mid(verse.number_spans[0].start, verse.number_spans[0].length),
             u"beginning"_s);
    // Two tags in a row belong to the same word, here "created", so their spans are equal.
    QCOMPARE(verse.number_spans[3], verse.number_spans[2]);

    // A tag after a blank has no word of its own and gets a span of length 0. Removing it leaves
    // one blank, not two, the control character becomes a blank, and H0776 loses its zero.
    const SearchableVerse marker = searchable_verse(u"and {H853} the earth{H0776}\u0001"_s);
    QCOMPARE(marker.plain, u"and the earth "_s);
    QCOMPARE(marker.number_spans[0].length, 0);
    QCOMPARE(marker.numbers[1], u"H776"_s);

    // Folding drops both case and accents, the same result the query rows expect for JESÚS.
    QCOMPARE(fold_word(u"Jesús"_s), u"jesus"_s);
    QCOMPARE(fold_word(u"ÑANDÚ"_s), u"nandu"_s);
}

QTEST_GUILESS_MAIN(TestSearchQuery)
#include "test_search_query.moc"
