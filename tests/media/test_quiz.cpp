// The quiz without its window: reading quiz.xml, a round's draw, judging and the countdown, and
// the high-score table.

#include "media/core/high_scores.h"
#include "media/core/quiz.h"

#include "quiz_xml_fixture.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The seed fixes the shuffle: two rounds built from the same questions and seed lay their answers
// out alike. answer_judged_by_the_button_not_its_ending relies on that to replay a round.
QuizRound round_of(std::vector<QuizQuestion> questions, quint32 seed = 1)
{
    return QuizRound(std::move(questions), QRandomGenerator(seed));
}

} // namespace

// Qt Test runs the private slots in declaration order on one object, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending. A new test has to be
// declared here as a private slot, or it never runs.
class TestQuiz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_questions_data();
    void reads_questions();
    void refuses_broken_files_data();
    void refuses_broken_files();
    void round_draws_twenty_distinct_questions_data();
    void round_draws_twenty_distinct_questions();
    void answer_judged_by_the_button_not_its_ending();
    void right_answer_always_offered();
    void question_judged_once();
    void countdown_runs_out_without_counting();

    void high_scores_data();
    void high_scores();
    void best_fifteen_in_order();
    void score_file_states();
    void recorded_scores_read_back();

private:
    // Shared by the tests of this class and not emptied between them, so tests that need a file to
    // be absent must use a name no other test writes. That is why quiz.xml, quiz_scores.xml and
    // scores.xml are kept apart.
    test::TempAppDir dir;
};

void TestQuiz::reads_questions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("texts"); // "question|correct|wrong|wrong..." per kept question

    // The root's name does not matter, unknown elements such as note are passed over, and more
    // than two wrong answers are kept in file order.
    QTest::newRow("any root, questions in order")
        << QByteArray("<bank><que><text>A?</text><correct>a</correct><wrong>b</wrong>"
                      "<wrong>c</wrong></que><note/><que><text>B?</text><correct>x</correct>"
                      "<wrong>y</wrong><wrong>z</wrong><wrong>w</wrong></que></bank>")
        << QStringList{u"A?|a|b|c"_s, u"B?|x|y|z|w"_s};
    // A question fills three buttons, so it needs two wrong answers. One with fewer is dropped
    // without an error.
    QTest::newRow("one wrong answer is left out")
        << QByteArray("<q><que><text>A?</text><correct>a</correct><wrong>b</wrong></que></q>")
        << QStringList{};
    // A single space is trimmed to nothing, and the question is dropped although both wrong
    // answers are usable.
    QTest::newRow("empty correct answer is left out")
        << QByteArray("<q><que><text>A?</text><correct> </correct><wrong>b</wrong>"
                      "<wrong>c</wrong></que></q>")
        << QStringList{};
    // Two wrong elements are present but one is empty, which leaves one usable answer, and that is
    // too few.
    QTest::newRow("empty wrong answer does not count")
        << QByteArray("<q><que><text>A?</text><correct>a</correct><wrong>b</wrong>"
                      "<wrong/></que></q>")
        << QStringList{};
    // Text is read up to the first child element and trimmed, so " A? <i>x</i> tail" gives "A?".
    // The second text and the second correct are ignored, and &amp; comes back as a plain
    // ampersand.
    QTest::newRow("first text and correct count; leading text only")
        << QByteArray("<q><que><text> A? <i>x</i> tail</text><text>B?</text><correct>a"
                      "</correct><correct>z</correct><wrong>b</wrong><wrong>c &amp; d</wrong>"
                      "</que></q>")
        << QStringList{u"A?|a|b|c & d"_s};
}

void TestQuiz::reads_questions()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, texts);
    QStringList got;
    // Joins question, right answer and wrong answers with bars, so a single list comparison checks
    // content, grouping and order together.
    for (const QuizQuestion &q : parse_quiz_questions(xml, u"quiz.xml"_s))
        got << (QStringList{q.text, q.correct} + q.wrong).join(u'|');
    QCOMPARE(got, texts);
}

void TestQuiz::refuses_broken_files_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<qint64>("file_size"); // the file grown to this size; 0 leaves it
    QTest::addColumn<QString>("error_part");
    // A complete, valid question. The rows built on it can fail only through the cut or the size.
    const QByteArray good("<q><que><text>A?</text><correct>a</correct><wrong>b</wrong>"
                          "<wrong>c</wrong></que></q>");
    QTest::newRow("not well-formed") << QByteArray("<q><que>") << qint64(0) << u"not well-formed"_s;
    // Forty bytes end inside the closing tag of correct, just after "</corre".
    QTest::newRow("cut short") << good.first(40) << qint64(0) << u"not well-formed"_s;
    // The length is passed because the data holds zero bytes. Without it QByteArray would stop at
    // the first one and keep 8 of the 10 bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << qint64(0)
                            << u"not well-formed"_s;
    // A missing element is an error that names the element, unlike an empty one, which merely
    // drops the question. The missing wrong answers do not hide the error.
    QTest::newRow("no text") << QByteArray("<q><que><correct>a</correct></que></q>") << qint64(0)
                             << u"\"text\""_s;
    QTest::newRow("no correct") << QByteArray("<q><que><text>a</text></que></q>") << qint64(0)
                                << u"\"correct\""_s;
    // Refused by its size before anything is read, whatever it begins with.
    QTest::newRow("over the cap") << good << MAX_QUIZ_FILE_SIZE + 1 << u"too large"_s;
}

void TestQuiz::refuses_broken_files()
{
    QFETCH(QByteArray, xml);
    QFETCH(qint64, file_size);
    QFETCH(QString, error_part);
    dir.write(u"quiz.xml"_s, xml);
    // Growing the file on disk reaches the cap without building that much data in memory. The
    // start stays valid, so the "too large" message can come only from the size.
    if (file_size > 0)
        QVERIFY(QFile::resize(dir.file(u"quiz.xml"_s), file_size));
    try {
        read_quiz_questions(dir.file(u"quiz.xml"_s));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        QFAIL("a broken file must be refused");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(error_part), error.what());
    }
    // A file that does not exist is reported by the same exception type as a broken one.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, read_quiz_questions(dir.file(u"none.xml"_s)));
}

void TestQuiz::round_draws_twenty_distinct_questions_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("asked");
    // The first row checks the cap of 20, the second that a short bank is used whole instead of
    // being padded with repeats.
    QTest::newRow("25 give 20") << 25 << 20;
    QTest::newRow("3 give 3") << 3 << 3;
}

void TestQuiz::round_draws_twenty_distinct_questions()
{
    QFETCH(int, available);
    QFETCH(int, asked);
    QRandomGenerator random(7);
    QuizRound round =
        round_of(select_quiz_round(parse_quiz_questions(question_xml(available), u"q"_s), random));
    QSet<QString> seen;
    while (round.has_next()) {
        const ShownQuestion shown = round.start_next_question();
        // Numbers start at 1: before the first insert the set is empty, so 0 + 1 is expected. A
        // repeated question would leave the set one short, and the next number would no longer
        // match.
        QCOMPARE(shown.number, int(seen.size()) + 1);
        QVERIFY(shown.text.startsWith(QString::number(shown.number) + u". Q"_s));
        // Stores the question's own text, not shown.text, whose leading number would make a
        // repeated question look new.
        seen.insert(round.current_question().text);
        // Minus one stands for no button chosen. It is judged as a wrong answer and so counts
        // towards total_questions, which the last check compares with the number asked.
        round.check_answer(-1);
    }
    QCOMPARE(int(seen.size()), asked);
    QCOMPARE(round.total_questions, asked);
}

void TestQuiz::answer_judged_by_the_button_not_its_ending()
{
    // "B. 140" ends with "40" but is not the answer; "1 John" ends with "John".
    const std::vector<QuizQuestion> questions = {
        {u"How many days did the rain fall?"_s, u"40"_s, {u"140"_s, u"7"_s}},
        {u"Who wrote the fourth Gospel?"_s, u"John"_s, {u"1 John"_s, u"Luke"_s}}};
    // Different seeds place the answers differently, so the check does not hang on one lucky
    // layout.
    for (quint32 seed = 1; seed <= 30; ++seed) {
        for (std::size_t q = 0; q < questions.size(); ++q) {
            QuizRound round = round_of({questions[q]}, seed);
            const ShownQuestion shown = round.start_next_question();
            // Steps to the next button and wraps round, so 2 becomes 0; the result is never the
            // right button. With just two wrong answers both are on screen, and the one pressed
            // may be "140" or "7" depending on the seed.
            const int wrong = (shown.correct_button + 1) % 3;
            QCOMPARE(round.check_answer(wrong), QuizRound::Outcome::Wrong);
            QCOMPARE(round.score, 0);
            // The first round has already been judged and would ignore another press. A second
            // round with the same seed has the same layout, so correct_button from the first still
            // points at the right answer.
            QuizRound again = round_of({questions[q]}, seed);
            again.start_next_question();
            QCOMPARE(again.check_answer(shown.correct_button), QuizRound::Outcome::Correct);
            QCOMPARE(again.score, 1000);
            QCOMPARE(again.correct_answers, 1);
        }
    }
    // Sending without a choice is judged wrong and counted as answered, unlike running out of
    // time.
    QuizRound none = round_of({questions[0]});
    none.start_next_question();
    QCOMPARE(none.check_answer(-1), QuizRound::Outcome::Wrong);
    QCOMPARE(none.total_questions, 1);
}

void TestQuiz::right_answer_always_offered()
{
    // Five wrong answers for two free buttons, so a round has to pick among them.
    const QuizQuestion question{u"Q"_s, u"right"_s, {u"w1"_s, u"w2"_s, u"w3"_s, u"w4"_s, u"w5"_s}};
    QSet<QString> wrong_seen;
    QSet<int> positions;
    // The seeds are fixed, so the two coverage checks after the loop give the same result on each
    // run.
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QuizRound round = round_of({question}, seed);
        const ShownQuestion shown = round.start_next_question();
        // Skips the three characters of the letter prefix: "B. right" becomes "right".
        QCOMPARE(shown.answers[shown.correct_button].mid(3), u"right"_s);
        positions.insert(shown.correct_button);
        QSet<QString> shown_wrong;
        for (int i = 0; i < 3; ++i) {
            // The prefix follows the button's position, not the answer: button 1 starts with "B. "
            // whatever it holds.
            QCOMPARE(shown.answers[i].left(3), QString(QChar(u'A' + i)) + u". "_s);
            if (i != shown.correct_button)
                shown_wrong.insert(shown.answers[i].mid(3));
        }
        // A set drops duplicates, so two entries mean that the two wrong answers on screen differ.
        QCOMPARE(shown_wrong.size(), 2);
        wrong_seen += shown_wrong;
    }
    QCOMPARE(wrong_seen.size(), 5); // every wrong answer gets its turn
    QCOMPARE(positions.size(), 3);  // and the right one is on every button
}

void TestQuiz::question_judged_once()
{
    QuizRound round = round_of(parse_quiz_questions(question_xml(2), u"q"_s));
    const ShownQuestion shown = round.start_next_question();
    QCOMPARE(round.check_answer(shown.correct_button), QuizRound::Outcome::Correct);
    // Presses during the pause before the next question change nothing.
    QCOMPARE(round.check_answer(shown.correct_button), QuizRound::Outcome::Ignored);
    QCOMPARE(round.check_answer(-1), QuizRound::Outcome::Ignored);
    // Once the question is judged a tick does nothing: it reports no expiry and leaves
    // time_remaining at its full value, as checked below.
    QVERIFY(!round.tick());
    QCOMPARE(round.score, 1000);
    QCOMPARE(round.total_questions, 1);
    QCOMPARE(round.time_remaining, QUIZ_SECONDS_PER_QUESTION);
    // Judging does not move on by itself. The second question waits until start_next_question is
    // called.
    QVERIFY(round.has_next());
}

void TestQuiz::countdown_runs_out_without_counting()
{
    QuizRound round = round_of(parse_quiz_questions(question_xml(2), u"q"_s));
    round.start_next_question();
    // Runs one tick fewer than the time allowed, so with 180 seconds 179 ticks leave 1. None of
    // them may report expiry.
    for (int i = 1; i < QUIZ_SECONDS_PER_QUESTION; ++i)
        QVERIFY(!round.tick());
    QCOMPARE(round.time_remaining, 1);
    // The tick that brings the time to zero returns true, and the next one returns false, so a
    // caller learns of the expiry once.
    QVERIFY(round.tick());
    QCOMPARE(round.time_remaining, 0);
    QVERIFY(!round.tick());
    // Expiry closes the question: even the right button is now ignored, and neither counter moves.
    QCOMPARE(round.check_answer(round.shown().correct_button), QuizRound::Outcome::Ignored);
    QCOMPARE(round.total_questions, 0);
    QCOMPARE(round.correct_answers, 0);
    // The next question starts with the full time again, not with the zero left by the last one.
    round.start_next_question();
    QCOMPARE(round.time_remaining, QUIZ_SECONDS_PER_QUESTION);
}

void TestQuiz::high_scores_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown"); // empty: skipped

    // The score gets thousands separators, the date is written month first, and 14 becomes 02PM.
    // Seconds and their fraction are not shown.
    QTest::newRow("afternoon") << QByteArray("<s timestamp='2024-03-05T14:07:09.123456'>12000</s>")
                               << u"12,000 - 03/05/2024 02:07PM"_s;
    // The entry's element name does not matter, spaces around the score are trimmed, and a single
    // fraction digit is enough.
    QTest::newRow("millions, one fraction digit")
        << QByteArray("<x timestamp='2024-12-31T09:30:00.5'> 1234567 </x>")
        << u"1,234,567 - 12/31/2024 09:30AM"_s;
    // Hour 0 is written as 12AM, and a score of zero is a valid entry.
    QTest::newRow("midnight is 12 AM")
        << QByteArray("<s timestamp='2024-01-02T00:05:00.0'>0</s>") << u"0 - 01/02/2024 12:05AM"_s;
    // A leading plus sign is accepted but not shown, and 999 is too short for a separator.
    QTest::newRow("noon is 12 PM")
        << QByteArray("<s timestamp='2024-01-02T12:00:00.000001'>+999</s>")
        << u"999 - 01/02/2024 12:00PM"_s;
    QTest::newRow("negative") << QByteArray("<s timestamp='2024-01-02T13:00:00.1'>-1000</s>")
                              << u"-1,000 - 01/02/2024 01:00PM"_s;
    // The fraction of a second is required. An entry without one is skipped even though its time
    // is otherwise complete.
    QTest::newRow("no fraction") << QByteArray("<s timestamp='2024-03-05T14:07:09'>5</s>")
                                 << QString();
    // Six fraction digits are accepted in the first row, seven are not.
    QTest::newRow("seven fraction digits")
        << QByteArray("<s timestamp='2024-03-05T14:07:09.1234567'>5</s>") << QString();
    QTest::newRow("hour 24") << QByteArray("<s timestamp='2024-03-05T24:07:09.1'>5</s>")
                             << QString();
    QTest::newRow("no timestamp") << QByteArray("<s>5</s>") << QString();
    QTest::newRow("thousands separator")
        << QByteArray("<s timestamp='2024-03-05T14:07:09.1'>1,000</s>") << QString();
    QTest::newRow("no text") << QByteArray("<s timestamp='2024-03-05T14:07:09.1'/>") << QString();
    // Twenty digits do not fit a signed 64-bit number, whose maximum has nineteen. The entry is
    // skipped and not stored with a wrapped value.
    QTest::newRow("beyond 64 bits")
        << QByteArray("<s timestamp='2024-03-05T14:07:09.1'>99999999999999999999</s>") << QString();
}

void TestQuiz::high_scores()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);
    const HighScoreTable table = parse_high_scores("<scores>" + entry + "</scores>");
    // A bad entry is left out on its own. The table stays Ok, since Malformed is for a file that
    // cannot be parsed.
    QCOMPARE(table.status, HighScoreTable::Status::Ok);
    if (shown.isEmpty()) {
        QCOMPARE(table.scores.size(), std::size_t(0));
    } else {
        QCOMPARE(table.scores.size(), std::size_t(1));
        QCOMPARE(format_high_score(table.scores[0]), shown);
    }
}

void TestQuiz::best_fifteen_in_order()
{
    QByteArray xml = "<scores>";
    for (int i = 0; i < 20; ++i) // 0, 1000, ... with two equal scores told apart by minute
        xml += QStringLiteral("<score timestamp='2024-01-01T10:%1:00.0'>%2</score>")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i == 19 ? 18000 : i * 1000)
                   .toUtf8();
    // Nineteen entries rise from 0 to 18000 and the last repeats 18000, so five of the twenty must
    // fall away.
    const HighScoreTable table = parse_high_scores(xml + "</scores>");
    QCOMPARE(table.scores.size(), std::size_t(15));
    QCOMPARE(format_high_score(table.scores[0]), u"18,000 - 01/01/2024 10:18AM"_s);
    // Equal scores keep the earlier one first: minute 18 comes before minute 19.
    QCOMPARE(format_high_score(table.scores[1]), u"18,000 - 01/01/2024 10:19AM"_s);
    // With 18000 taking the first two places, index 14 is thirteen steps of 1000 below it: 18000 -
    // 13000 = 5000.
    QCOMPARE(table.scores[14].score, 5000);
}

void TestQuiz::score_file_states()
{
    // Needs a directory where quiz_scores.xml was never written; a missing file is a state of its
    // own and not an error.
    QCOMPARE(read_high_scores(dir.file(u"quiz_scores.xml"_s)).status,
             HighScoreTable::Status::Missing);
    dir.write(u"quiz_scores.xml"_s, "<scores><score>");
    QCOMPARE(read_high_scores(dir.file(u"quiz_scores.xml"_s)).status,
             HighScoreTable::Status::Malformed);
    // An empty root is a sound table without scores, which a reader must be able to tell from
    // Missing and Malformed.
    dir.write(u"quiz_scores.xml"_s, "<scores/>");
    const HighScoreTable empty = read_high_scores(dir.file(u"quiz_scores.xml"_s));
    QCOMPARE(empty.status, HighScoreTable::Status::Ok);
    QVERIFY(empty.scores.empty());
}

void TestQuiz::recorded_scores_read_back()
{
    const QString path = dir.file(u"scores.xml"_s);
    const QDateTime when(QDate(2025, 6, 1), QTime(15, 4, 5, 250));
    // An empty string means success; the file does not exist yet and is created by this call.
    QCOMPARE(record_high_score(path, 7000, when), QString());
    QCOMPARE(record_high_score(path, 12000, when.addSecs(60)), QString());
    HighScoreTable table = read_high_scores(path);
    QCOMPARE(table.scores.size(), std::size_t(2));
    // The higher score was recorded second but is listed first. Sixty seconds after 15:04:05 gives
    // 03:05PM.
    QCOMPARE(format_high_score(table.scores[0]), u"12,000 - 06/01/2025 03:05PM"_s);
    // Compares down to the millisecond, so the 250 ms must survive being written and read.
    QCOMPARE(table.scores[1].timestamp, when);

    // A damaged file is kept aside, not overwritten.
    dir.write(u"scores.xml"_s, "<scores><score");
    // Recording still succeeds: the table starts afresh with just the new score, while the damaged
    // bytes move to a file whose name begins with scores.xml.corrupt-.
    QCOMPARE(record_high_score(path, 1000, when), QString());
    QCOMPARE(read_high_scores(path).scores.size(), std::size_t(1));
    const QStringList kept = QDir(dir.path()).entryList({u"scores.xml.corrupt-*"_s});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(dir.read(kept[0]), QByteArray("<scores><score"));
}

// These tests use no widgets, so an application object without a GUI is enough. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuiz)
#include "test_quiz.moc"
