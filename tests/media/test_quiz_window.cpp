// The quiz window and the high-score dialog, opened through the registry as the reader opens
// them; the countdown and the pause are shortened through their timers.

#include "media/core/audio_mixer.h"
#include "media/widgets/quiz_app.h"

#include "quiz_xml_fixture.h"
#include "tool_window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the open quiz and finds its widgets by object name, so renaming a widget in the window
// breaks these helpers. They use the pointer unchecked and may be called only after open_quiz has
// succeeded.
struct QuizFixture : ToolWindowFixture
{
    QuizApp *quiz = nullptr;

    // Opens a quiz as the reader does: the tool reads its round from quiz.xml beside the program.
    QuizApp *open_quiz(int questions, bool quick = true)
    {
        // The file must be there before the window opens, because the round is drawn from it at
        // that point.
        dir.write(u"quiz.xml"_s, question_xml(questions));
        quiz = open_as<QuizApp>(u"QuizApp"_s);
        // A pause of zero lets the next question appear as soon as the event loop runs. Tests that
        // check the screen during the pause pass quick as false.
        if (quiz && quick)
            quiz->findChild<QTimer *>(u"advance_timer"_s)->setInterval(0);
        return quiz;
    }

    QString text(const QString &name) const { return quiz->findChild<QLabel *>(name)->text(); }
    QRadioButton *answer(int i) const
    {
        return quiz->findChild<QRadioButton *>(u"answer_%1"_s.arg(i));
    }
    // The button showing the right answer of the question on screen.
    QRadioButton *right_answer() const
    {
        // Compares the text after the three-character letter prefix, and compares it whole, so a
        // longer answer with the same ending does not match.
        for (int i = 0; i < 3; ++i) {
            if (answer(i)->text().mid(3) == quiz->round().current_question().correct)
                return answer(i);
        }
        // No button matches; callers use the result unchecked, so this would stop the test with a
        // crash.
        return nullptr;
    }
    void send() const { quiz->findChild<QPushButton *>(u"send_button"_s)->click(); }
};

} // namespace

// Each test builds its own fixture, so rounds and windows do not carry over. The audio mixer does:
// it belongs to the whole process.
class TestQuizWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void round_of_twenty_from_twenty_five();
    void right_answer_scores_and_ending_alike_does_not();
    void send_during_pause_is_ignored();
    void time_out_moves_on_without_counting();
    void closing_stops_the_round();
    void last_answer_ends_the_quiz_and_records_it();
    void high_scores_data();
    void high_scores();
};

void TestQuizWindow::round_of_twenty_from_twenty_five()
{
    QuizFixture fx;
    fx.dir.write(u"quiz.xml"_s, question_xml(25));
    // Calls the reading function directly: 25 questions in the file give a round of 20.
    QCOMPARE(parse_xml(fx.dir.file(u"quiz.xml"_s)).size(), std::size_t(20));
    QuizApp *quiz = fx.open_quiz(25);
    QVERIFY(quiz);
    QCOMPARE(quiz->windowTitle(), u"Bible Quiz Bee"_s);
    QVERIFY(fx.text(u"question_label"_s).startsWith(u"1. Question "_s));
    QCOMPARE(fx.text(u"timer_label"_s), u"Timer: 180"_s);
    QCOMPARE(fx.text(u"correct_label"_s), u"Correct: 0/0"_s);
    // Starting a question takes it out of the list, so with the first one on screen 19 of the 20
    // remain.
    QCOMPARE(quiz->round().questions.size(), std::size_t(19));
    QVERIFY(audio_mixer().is_open()); // the quiz keeps the mixer for the process
    QVERIFY(!quiz->findChild<QLabel *>(u"sound_off_label"_s)); // only when there is no sound

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, parse_xml(fx.dir.file(u"missing.xml"_s)));
}

void TestQuizWindow::right_answer_scores_and_ending_alike_does_not()
{
    QuizFixture fx;
    fx.open_quiz(5, false);
    // The wrong answer "1NN" ends with the right one "NN".
    const QString correct = fx.quiz->round().current_question().correct;
    // With a right answer of 12 this ticks the button that reads "112", which a comparison by
    // ending would accept.
    for (int i = 0; i < 3; ++i) {
        if (fx.answer(i)->text().mid(3) == u"1"_s + correct)
            fx.answer(i)->setChecked(true);
    }
    fx.send();
    QCOMPARE(fx.text(u"result_label"_s), u"Incorrect. The correct answer is "_s + correct + u"."_s);
    QCOMPARE(fx.text(u"score_label"_s), u"Score: 0"_s);
    QCOMPARE(fx.text(u"correct_label"_s), u"Correct: 0/1"_s);

    // Moves on directly instead of waiting for the pause to end.
    fx.quiz->start_next_question();
    fx.right_answer()->setChecked(true);
    fx.send();
    QCOMPARE(fx.text(u"result_label"_s), u"Great! Your answer is correct."_s);
    QCOMPARE(fx.text(u"score_label"_s), u"Score: 1000"_s);
    // The label shows right answers over answered questions: one wrong and one right give 1/2.
    QCOMPARE(fx.text(u"correct_label"_s), u"Correct: 1/2"_s);
}

void TestQuizWindow::send_during_pause_is_ignored()
{
    QuizFixture fx;
    fx.open_quiz(5, false);
    fx.right_answer()->setChecked(true);
    fx.send();
    // The round ignores a second press for the same question. Without that, three presses would
    // give a score of 3000 and 3/3.
    fx.send();
    fx.send();
    QCOMPARE(fx.text(u"score_label"_s), u"Score: 1000"_s);
    QCOMPARE(fx.text(u"correct_label"_s), u"Correct: 1/1"_s);
    QCOMPARE(fx.quiz->round().current_question_number, 1); // no question skipped
    auto *advance = fx.quiz->findChild<QTimer *>(u"advance_timer"_s);
    QVERIFY(advance->isActive());
    // Checks the real pause first; only then is it cut to zero and the timer restarted.
    QCOMPARE(advance->interval(), 3000);
    advance->setInterval(0);
    advance->start();
    // Keeps the event loop running until the timer has fired. A plain comparison would run before
    // the next question is up.
    QTRY_COMPARE(fx.quiz->round().current_question_number, 2);
    QVERIFY(fx.text(u"question_label"_s).startsWith(u"2. "_s));
    QCOMPARE(fx.text(u"result_label"_s), QString());
    // The old choice must not carry over. Radio buttons are exclusive by default, and Qt then
    // refuses to clear the checked one with setChecked(false) alone, so this reset is easily lost.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!fx.answer(i)->isChecked());
}

void TestQuizWindow::time_out_moves_on_without_counting()
{
    QuizFixture fx;
    fx.open_quiz(5, false);
    auto *countdown = fx.quiz->findChild<QTimer *>(u"countdown_timer"_s);
    QCOMPARE(countdown->interval(), 1000);
    // At one millisecond per tick the 180 seconds pass in a fraction of a second, well within the
    // time QTRY_COMPARE waits.
    countdown->setInterval(1);
    countdown->start();
    QTRY_COMPARE(fx.text(u"result_label"_s), u"Time's up! Moving to next question."_s);
    QCOMPARE(fx.text(u"timer_label"_s), u"Timer: 0"_s);
    // The countdown has to stop at zero, or it would go on ticking during the pause.
    QVERIFY(!countdown->isActive());
    fx.send(); // too late for this question
    QCOMPARE(fx.text(u"correct_label"_s), u"Correct: 0/0"_s);
    QCOMPARE(fx.text(u"score_label"_s), u"Score: 0"_s);
}

void TestQuizWindow::closing_stops_the_round()
{
    QuizFixture fx;
    fx.open_quiz(3, false);
    // Nothing is chosen, which still counts as an answer and starts the pause that closing must
    // cut off.
    fx.send();
    auto *advance = fx.quiz->findChild<QTimer *>(u"advance_timer"_s);
    QVERIFY(advance->isActive());
    // Where no sound is playing, the judged answer alone is enough to go on.
    QVERIFY(audio_mixer().is_playing() || fx.quiz->round().total_questions == 1);
    // The window object must outlive close(), since the checks below still read from it after the
    // event loop has run.
    fx.quiz->close();
    QVERIFY(!advance->isActive());
    QVERIFY(!fx.quiz->findChild<QTimer *>(u"countdown_timer"_s)->isActive());
    QVERIFY(!audio_mixer().is_playing());
    // Lets pending events run, so that a question or message already queued would show up in the
    // checks below.
    QTest::qWait(50);
    QCOMPARE(fx.quiz->round().current_question_number, 1);
    QVERIFY(fx.dialogs.messages.isEmpty()); // no "Quiz End" from a closed window
}

void TestQuizWindow::last_answer_ends_the_quiz_and_records_it()
{
    QuizFixture fx;
    fx.open_quiz(3);
    for (int asked = 1; asked <= 3; ++asked) {
        // Waits for the pause after the previous answer. Sending earlier would hit a question
        // already judged and be ignored.
        QTRY_COMPARE(fx.quiz->round().current_question_number, asked);
        // The second question is sent without a choice and judged wrong, so two right answers of
        // 1000 give the 2000 expected below.
        if (asked != 2)
            fx.right_answer()->setChecked(true);
        fx.send();
    }
    // The message appears only after the event loop has run again, so it has to be waited for.
    QTRY_COMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().title, u"Quiz End"_s);
    QCOMPARE(fx.dialogs.last().text, u"The quiz has ended. Your score is 2000."_s);
    QVERIFY(fx.text(u"question_label"_s).startsWith(u"3. "_s)); // the last question stays
    QVERIFY(fx.dir.read(u"quiz_scores.xml"_s).contains(">2000</score>"));
}

void TestQuizWindow::high_scores_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Scores rise with the minute, from 100,000 at 14:01 to 2,000,000 at 14:20. The best fifteen
    // are therefore numbers 20 down to 6, and the last line shows 600,000 at 02:06PM.
    QByteArray twenty = "<quiz_scores>";
    for (int i = 1; i <= 20; ++i)
        twenty += QStringLiteral("<score timestamp='2024-03-05T14:%1:09.5'>%2</score>")
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(i * 100000)
                      .toUtf8();
    // Best of all, but its time has no fraction of a second: not a valid entry.
    twenty += "<score timestamp='2024-03-05T14:07:09'>9999999</score></quiz_scores>";
    QTest::newRow("best fifteen, commas, 12-hour times")
        << twenty << 15 << u"2,000,000 - 03/05/2024 02:20PM"_s << u"600,000 - 03/05/2024 02:06PM"_s;
    QTest::newRow("no file") << QByteArray() << 1 << u"Quiz scores file not found."_s << QString();
    QTest::newRow("not XML") << QByteArray("<quiz_scores><score>") << 1
                             << u"Error reading quiz scores."_s << QString();
    // The file parses, but its one entry has no timestamp and is skipped. The dialog then invites
    // the user to play and reports no error.
    QTest::newRow("nothing valid")
        << QByteArray("<s><score>12</score></s>") << 1
        << u"No scores yet. Play the quiz to set a high score!"_s << QString();
}

void TestQuizWindow::high_scores()
{
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Must come before the dialog, which looks for its file in the directory this sets up.
    QuizFixture fx;
    if (!file.isEmpty())
        fx.dir.write(u"quiz_scores.xml"_s, file);
    HighScoreDialog dialog;
    QStringList texts;
    // Picks score lines and messages by object name, so other labels in the dialog do not upset
    // the count.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->objectName() == u"score_entry"_s || label->objectName() == u"scores_message"_s)
            texts << label->text();
    }
    QCOMPARE(texts.size(), count);
    QCOMPARE(texts.first(), first);
    // Rows with a single message leave this empty, as there is no separate last line to check.
    if (!last.isEmpty())
        QCOMPARE(texts.last(), last);
    QCOMPARE(dialog.size(), QSize(400, 600));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
}

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestQuizWindow)
#include "test_quiz_window.moc"
