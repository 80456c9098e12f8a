/*
 * Checks the store of memorization cards: adding, reading, rating and rewriting a deck kept as
 * JSON. Tests that need the file create a TempAppDir first and then compare either the bytes in it
 * or the cards read back; the rest work on a Card in memory. Changes to a stored deck go through
 * modify_cards, whose callback rates cards in place before the deck is written. Qt Test runs a
 * function ending in _data before the test of the same name and feeds it the rows.
 */
#include "records/card_store.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <limits>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed day instead of the current date, so that literals such as 2024-03-07 for a two-day
// interval hold whenever the tests run.
const QDate today(2024, 3, 5);

// Builds a card straight from JSON text, without the file. The parse result is dereferenced at
// once, so the text must be valid JSON, though it may be something other than an object.
Card card_from(const QByteArray &json)
{
    return Card::from_json(*parse_json(json));
}

} // namespace

class TestCardStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_bytes();
    void empty_deck_is_written_as_brackets();
    void adding_skips_duplicates_and_missing_text();
    void reading_tolerates_missing_and_odd_members_data();
    void reading_tolerates_missing_and_odd_members();
    void rewrite_keeps_cards_as_stored();
    void rating_data();
    void rating();
    void repeated_ratings();
    void huge_interval_is_saturated();
    void due_test();
    void damaged_files();
};

void TestCardStore::written_bytes()
{
    // Must exist before the first store call, since the deck is then read back from this folder;
    // it stays until the test ends.
    test::TempAppDir dir;
    const QString greek =
        u"\u1f18\u03bd \u1f00\u03c1\u03c7\u1fc7 \u1f26\u03bd \u1f41 \u03bb\u03cc\u03b3\u03bf\u03c2"_s;
    const StoreResult added =
        add_memorization_cards({make_card(u"John 1:1"_s, greek, today),
                                make_card(u"Psalm 23:1"_s, u"The LORD is my shepherd"_s, today),
                                make_card(u"Mark 1:1"_s, u"The beginning"_s, today)});
    QVERIFY(added.ok());
    QCOMPARE(added.count, 3);
    QCOMPARE(added.file_name, u"memorization_cards.json"_s);

    const QDateTime eight(today, QTime(8, 0));
    // Cards start at one day. Good doubles that to 2, due 7 March; Easy triples it to 3, due 8
    // March. The extra 125 ms show that a fraction of a second is stored with six digits, while a
    // whole second has none.
    QVERIFY(modify_cards([&](std::vector<Card> &deck) {
                review_card(deck[1], CardRating::Good, eight);
                review_card(deck[2], CardRating::Easy, eight.addMSecs(125));
                return 2;
            }).ok());

    // Compares the whole file, which pins the member order, the two-space indent and the missing
    // line break at the end. The unrated first card is due on the day it was made and has an empty
    // last_review.
    QCOMPARE(dir.read(u"memorization_cards.json"_s),
             QByteArray("[\n"
                        "  {\n"
                        "    \"reference\": \"John 1:1\",\n"
                        "    \"text\": \"\\u1f18\\u03bd \\u1f00\\u03c1\\u03c7\\u1fc7 "
                        "\\u1f26\\u03bd \\u1f41 \\u03bb\\u03cc\\u03b3\\u03bf\\u03c2\",\n"
                        "    \"interval_days\": 1,\n"
                        "    \"next_due\": \"2024-03-05\",\n"
                        "    \"last_review\": \"\"\n"
                        "  },\n"
                        "  {\n"
                        "    \"reference\": \"Psalm 23:1\",\n"
                        "    \"text\": \"The LORD is my shepherd\",\n"
                        "    \"interval_days\": 2,\n"
                        "    \"next_due\": \"2024-03-07\",\n"
                        "    \"last_review\": \"2024-03-05T08:00:00\"\n"
                        "  },\n"
                        "  {\n"
                        "    \"reference\": \"Mark 1:1\",\n"
                        "    \"text\": \"The beginning\",\n"
                        "    \"interval_days\": 3,\n"
                        "    \"next_due\": \"2024-03-08\",\n"
                        "    \"last_review\": \"2024-03-05T08:00:00.125000\"\n"
                        "  }\n"
                        "]"));
    QCOMPARE(read_cards().front().text, greek);
}

void TestCardStore::empty_deck_is_written_as_brackets()
{
    test::TempAppDir dir;
    // Adding nothing still creates the file, as a bare pair of brackets that reads back as a deck.
    const StoreResult result = add_memorization_cards({});
    QVERIFY(result.ok());
    QCOMPARE(result.count, 0);
    QCOMPARE(dir.read(u"memorization_cards.json"_s), QByteArray("[]"));
}

void TestCardStore::adding_skips_duplicates_and_missing_text()
{
    test::TempAppDir dir;
    dir.write(u"memorization_cards.json"_s, R"([{"reference": "John 3:16", "text": "For God"}])");
    const StoreResult result = add_memorization_cards(
        {make_card(u"John 3:16"_s, u"again"_s, today), make_card(u"John 3:17"_s, QString(), today),
         make_card(u"John 3:18"_s, u"He that"_s, today),
         make_card(u"John 3:18"_s, u"twice"_s, today)});
    // One of four is added: John 3:16 is already stored, John 3:17 has no text, and the second
    // John 3:18 repeats a card of the same call. Duplicates are thus sought in the new cards as
    // well as in the file.
    QCOMPARE(result.count, 1);
    const std::vector<Card> deck = read_cards();
    QCOMPARE(deck.size(), std::size_t(2));
    // The stored text wins over the one offered later under the same reference.
    QCOMPARE(deck[0].text, u"For God"_s);
    QCOMPARE(deck[1].text, u"He that"_s);
    // The reference alone decides: a different text does not make it a new card.
    QCOMPARE(add_memorization_cards({make_card(u"John 3:18"_s, u"x"_s, today)}).count, 0);
}

void TestCardStore::reading_tolerates_missing_and_odd_members_data()
{
    // Intervals are held as int, so stored numbers beyond its range must end at these limits
    // instead of wrapping round.
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("interval");
    QTest::newRow("missing") << QByteArray("{}") << 1;
    QTest::newRow("whole number") << QByteArray(R"({"interval_days": 8})") << 8;
    QTest::newRow("fraction truncated") << QByteArray(R"({"interval_days": 5.9})") << 5;
    QTest::newRow("negative fraction toward zero")
        << QByteArray(R"({"interval_days": -2.7})") << -2;
    QTest::newRow("digits") << QByteArray(R"({"interval_days": "12"})") << 12;
    // A string counts as a number when it is digits throughout; otherwise the interval falls back
    // to 1, as for a missing member.
    QTest::newRow("not only digits") << QByteArray(R"({"interval_days": "12 days"})") << 1;
    QTest::newRow("empty text") << QByteArray(R"({"interval_days": ""})") << 1;
    QTest::newRow("boolean") << QByteArray(R"({"interval_days": true})") << 1;
    // This and the next row are the largest signed and unsigned 64-bit integers, which a JSON
    // parser may hold in different types; both must be cut to the same int.
    QTest::newRow("huge integer") << QByteArray(R"({"interval_days": 9223372036854775807})") << top;
    QTest::newRow("huge unsigned")
        << QByteArray(R"({"interval_days": 18446744073709551615})") << top;
    QTest::newRow("huge fraction") << QByteArray(R"({"interval_days": 1e300})") << top;
    QTest::newRow("huge negative") << QByteArray(R"({"interval_days": -1e300})") << bottom;
    QTest::newRow("huge digits") << QByteArray(R"({"interval_days": "99999999999999999999999999"})")
                                 << top;
    QTest::newRow("not an object") << QByteArray(R"("John 3:16")") << 1;
}

void TestCardStore::reading_tolerates_missing_and_odd_members()
{
    QFETCH(QByteArray, json);
    QFETCH(int, interval);
    const Card card = card_from(json);
    QCOMPARE(card.interval_days, interval);
    // No row supplies a reference, text or due date, so these come back empty; a null and an empty
    // QString compare equal.
    QCOMPARE(card.reference, QString());
    QCOMPARE(card.text, QString());
    QCOMPARE(card.next_due, QString());
    // A card without a due date counts as due, so an incomplete entry still comes up for review.
    QVERIFY(card.is_due(today));
}

void TestCardStore::rewrite_keeps_cards_as_stored()
{
    test::TempAppDir dir;
    // Odd in several ways: members in another order, an interval in quotes, a number for a date, a
    // member the store does not use, a huge interval, and an entry that is no card.
    const QByteArray old = R"([{"text": "For God", "reference": "John 3:16", "interval_days": "4",
                                "next_due": 20240101, "ease": 2.5},
                               {"reference": "Mark 1:1", "interval_days": 1e30},
                               42])";
    dir.write(u"memorization_cards.json"_s, old);
    QCOMPARE(add_memorization_cards({make_card(u"Luke 1:1"_s, u"Forasmuch"_s, today)}).count, 1);
    // The expectation is the old JSON with one card appended, so a value that was tidied,
    // converted or dropped on the way through would show up here.
    Json expected = *parse_json(old);
    expected.push_back(make_card(u"Luke 1:1"_s, u"Forasmuch"_s, today).to_json());
    QCOMPARE(dir.read(u"memorization_cards.json"_s), dump_user_json(expected));

    // A rating writes its own members and leaves the others as they were.
    QVERIFY(modify_cards([](std::vector<Card> &deck) {
                review_card(deck[0], CardRating::Good, QDateTime(today, QTime(9, 0)));
                return 1;
            }).ok());
    const Json first = (*parse_json(dir.read(u"memorization_cards.json"_s)))[0];
    // The interval "4" is read as 4 and doubled to 8, which leads from 5 to 13 March. Members
    // already present keep their place; last_review was missing and goes to the end, after the
    // untouched "ease".
    QCOMPARE(first.dump(), std::string(R"({"text":"For God","reference":"John 3:16",)"
                                       R"("interval_days":8,"next_due":"2024-03-13",)"
                                       R"("ease":2.5,"last_review":"2024-03-05T09:00:00"})"));
}

void TestCardStore::rating_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<int>("expected");
    QTest::newRow("new card, again") << 1 << u"again"_s << 1;
    QTest::newRow("new card, good") << 1 << u"good"_s << 2;
    QTest::newRow("new card, easy") << 1 << u"easy"_s << 3;
    // Intervals below one are treated as one before multiplying, so 0 and -40 both give 2 for
    // good; multiplying them directly would give a due date of today or earlier.
    QTest::newRow("zero, good") << 0 << u"good"_s << 2;
    QTest::newRow("zero, easy") << 0 << u"easy"_s << 3;
    QTest::newRow("negative, good") << -40 << u"good"_s << 2;
    QTest::newRow("long interval, again") << 512 << u"again"_s << 1;
    QTest::newRow("doubling") << 16 << u"good"_s << 32;
    QTest::newRow("tripling") << 27 << u"easy"_s << 81;
}

void TestCardStore::rating()
{
    QFETCH(int, interval);
    QFETCH(QString, rating);
    QFETCH(int, expected);
    const std::optional<CardRating> parsed = card_rating_from_name(rating);
    QVERIFY(parsed);
    Card card = make_card(u"John 3:16"_s, u"For God"_s, today);
    card.interval_days = interval;
    review_card(card, *parsed, QDateTime(today, QTime(10, 30)));
    QCOMPARE(card.interval_days, expected);
    // The new interval is also the number of days from the review to the next due date, so one
    // expected number serves both checks.
    QCOMPARE(card.next_due, iso_date(today.addDays(expected)));
    QCOMPARE(card.last_review, u"2024-03-05T10:30:00"_s);
    // Rating names are matched with their case: "Good" is not "good".
    QVERIFY(!card_rating_from_name(u"Good"_s));
}

void TestCardStore::repeated_ratings()
{
    Card card = make_card(u"John 3:16"_s, u"For God"_s, today);
    QList<int> intervals;
    for (int i = 0; i < 4; ++i) {
        review_card(card, CardRating::Good, QDateTime(today, QTime(10, 0)));
        intervals.append(card.interval_days);
    }
    // Each rating builds on the interval left by the one before: 1 becomes 2, then 4, 8 and 16.
    QCOMPARE(intervals, (QList<int>{2, 4, 8, 16}));

    // Pressing "Easy" without end stops at the last four-digit date instead of overflowing.
    for (int i = 0; i < 40; ++i)
        review_card(card, CardRating::Easy, QDateTime(today, QTime(10, 0)));
    QCOMPARE(card.next_due, u"9999-12-31"_s);
    // Tripling 16 forty times would far exceed an int. The interval is cut along with the date, so
    // the two still agree.
    QCOMPARE(card.interval_days, int(today.daysTo(QDate(9999, 12, 31))));
}

void TestCardStore::huge_interval_is_saturated()
{
    test::TempAppDir dir;
    // The interval has twenty digits, more than a 64-bit integer can hold, and stands in an
    // otherwise ordinary card.
    dir.write(
        u"memorization_cards.json"_s,
        R"([{"reference": "John 3:16", "text": "For God", "interval_days": 99999999999999999999,
                   "next_due": "2024-03-05", "last_review": ""}])");
    const std::vector<Card> deck = read_cards();
    QCOMPARE(deck.size(), std::size_t(1));
    QCOMPARE(deck[0].interval_days, std::numeric_limits<int>::max());

    // Doubling the largest int would overflow, so the rating has to limit the interval before or
    // while multiplying.
    QVERIFY(modify_cards([](std::vector<Card> &cards) {
                review_card(cards[0], CardRating::Good, QDateTime(today, QTime(10, 0)));
                return 1;
            }).ok());
    // Read from the file again, so the limited date and interval are known to have been stored.
    const Card rated = read_cards().front();
    QCOMPARE(rated.next_due, u"9999-12-31"_s);
    QCOMPARE(rated.interval_days, int(today.daysTo(QDate(9999, 12, 31))));
    QVERIFY(!rated.is_due(today));
}

void TestCardStore::due_test()
{
    Card card = make_card(u"John 3:16"_s, u"For God"_s, today);
    QVERIFY(card.is_due(today));
    // A card is due from its date onwards: with tomorrow's date it is not due today but is due
    // tomorrow.
    card.next_due = iso_date(today.addDays(1));
    QVERIFY(!card.is_due(today));
    QVERIFY(card.is_due(today.addDays(1)));
    // A due date that is not a string counts as none, which makes the card due.
    QVERIFY(card_from(R"({"reference": "John 3:16", "next_due": 5})").is_due(today));
}

void TestCardStore::damaged_files()
{
    test::TempAppDir dir;
    // Valid JSON, but an object where a list of cards belongs; it reads as an empty deck.
    dir.write(u"memorization_cards.json"_s, "{\"reference\": \"John 3:16\"}");
    QVERIFY(read_cards().empty());
    const StoreResult kept = add_memorization_cards({make_card(u"Mark 1:1"_s, u"x"_s, today)});
    QVERIFY(kept.ok());
    QCOMPARE(kept.count, 1);
    // Adding moves the unusable file aside and starts a new deck. The call still succeeds, and the
    // path it reports leads to the old bytes unchanged.
    QVERIFY(kept.was_set_aside());
    QFile aside(kept.set_aside_path);
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("{\"reference\": \"John 3:16\"}"));
    QCOMPARE(read_cards().size(), std::size_t(1));

    // A folder under the file's name cannot be replaced by a deck, so here the call must fail and
    // leave the folder standing.
    QVERIFY(QFile::remove(dir.file(u"memorization_cards.json"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"memorization_cards.json"_s));
    const StoreResult refused = add_memorization_cards({make_card(u"Mark 1:2"_s, u"x"_s, today)});
    QVERIFY(!refused.ok());
    QVERIFY(QFileInfo(dir.file(u"memorization_cards.json"_s)).isDir());
}

// Runs without a GUI application. The .moc file included below holds the meta-object code for the
// Q_OBJECT class, which is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCardStore)
#include "test_card_store.moc"
