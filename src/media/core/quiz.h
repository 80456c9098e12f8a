#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace orvane {

// One question of quiz.xml: the question, its right answer and its wrong answers in file order.
struct QuizQuestion
{
    QString text;
    QString correct;
    QStringList wrong;
};

// How many questions one round asks at most.
inline constexpr int QUIZ_ROUND_SIZE = 20;
inline constexpr int QUIZ_SECONDS_PER_QUESTION = 180;
// A question file larger than this is refused unread; the shipped one is far smaller.
inline constexpr qint64 MAX_QUIZ_FILE_SIZE = 16 * 1024 * 1024;

// Every usable question of a quiz file: the root's "que" children in document order, each with
// a non-empty "text" and "correct" and at least two non-empty "wrong" answers (an empty "wrong"
// is dropped, since no button could show it). An element's value is its leading text, trimmed.
// Throws std::runtime_error for a missing or unreadable file, one larger than MAX_QUIZ_FILE_SIZE,
// XML that is not well-formed, or a "que" without a "text" or "correct" element.
std::vector<QuizQuestion> read_quiz_questions(const QString &path);
// The same over bytes already read; `name` is used in error texts.
std::vector<QuizQuestion> parse_quiz_questions(const QByteArray &xml, const QString &name);

// A round's draw: min(n, QUIZ_ROUND_SIZE) of the questions, none twice, in random order.
std::vector<QuizQuestion> select_quiz_round(std::vector<QuizQuestion> questions,
                                            QRandomGenerator &random);

// What one question puts on screen: its numbered text and the three answer buttons.
struct ShownQuestion
{
    int number = 0;
    QString text;                   // "3. Who ...?"
    std::array<QString, 3> answers; // "A. ...", "B. ...", "C. ..."
    int correct_button = -1;        // which of the three holds the right answer
};

// The state of one round without its window: the questions not yet asked, the score and the
// countdown of the question on screen. The window drives it from its timers.
//
// Between an answer (or a time-out) and the next question the round waits: further answers
// and ticks are ignored, so a question is judged once.
class QuizRound
{
public:
    enum class Outcome { Correct, Wrong, Ignored };

    QuizRound(std::vector<QuizQuestion> selection, QRandomGenerator random);

    bool has_next() const { return !questions.empty(); }
    // Draws one of the remaining questions at random. Its buttons show the right answer and two
    // wrong ones drawn at random, in random order, so the right answer is always offered.
    // Precondition: has_next().
    ShownQuestion start_next_question();

    // Judges the answer on `button` (-1: none chosen). The right answer is the button that holds
    // it, not any text that merely ends like it.
    Outcome check_answer(int button);
    // One second of the countdown; true when this tick ran it out (the time-out is not counted).
    bool tick();

    bool awaiting_answer() const { return waiting; }
    const QuizQuestion &current_question() const { return current; }
    const ShownQuestion &shown() const { return on_screen; }

    int score = 0;
    int correct_answers = 0;
    int total_questions = 0;
    int current_question_number = 0;
    int time_remaining = QUIZ_SECONDS_PER_QUESTION;
    std::vector<QuizQuestion> questions;

private:
    QRandomGenerator random;
    QuizQuestion current;
    ShownQuestion on_screen;
    bool waiting = false;
};

} // namespace orvane
