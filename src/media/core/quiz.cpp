/*
 * Reads quiz questions from XML, draws a round from them and runs that round one question at a
 * time. Parsing drops questions that could not fill three buttons, and the draw cuts the shuffled
 * rest to the round's size. In a round, start_next_question() opens a question, and either
 * check_answer() or the tick() that reaches zero closes it. The waiting flag carries that state,
 * so whichever of the two comes second has no effect.
 */
#include "media/core/quiz.h"

#include "common/xml_read.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

namespace orvane {

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

std::vector<QuizQuestion> parse_quiz_questions(const QByteArray &xml, const QString &name)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.constData(), std::size_t(xml.size()));
    if (!parsed)
        throw failure(QStringLiteral("%1 is not well-formed XML: %2 at offset %3")
                          .arg(name, QString::fromUtf8(parsed.description()))
                          .arg(parsed.offset));
    std::vector<QuizQuestion> questions;
    int position = 0;
    for (const pugi::xml_node &que : document.document_element().children("que")) {
        // Counted before the checks, so the number in an error text is the element's place in the
        // file, with dropped questions included.
        ++position;
        const pugi::xml_node text = que.child("text");
        const pugi::xml_node correct = que.child("correct");
        if (!text || !correct)
            throw failure(
                QStringLiteral("question %1 in %2 has no \"%3\" element")
                    .arg(position)
                    .arg(name, text ? QStringLiteral("correct") : QStringLiteral("text")));
        QuizQuestion question{leading_text(text).trimmed(), leading_text(correct).trimmed(), {}};
        for (const pugi::xml_node &wrong : que.children("wrong")) {
            QString answer = leading_text(wrong).trimmed();
            if (!answer.isEmpty())
                question.wrong.append(std::move(answer));
        }
        // An element that is present but empty drops the question quietly, whereas a missing one
        // has already thrown above.
        if (!question.text.isEmpty() && !question.correct.isEmpty() && question.wrong.size() >= 2)
            questions.push_back(std::move(question));
    }
    return questions;
}

std::vector<QuizQuestion> read_quiz_questions(const QString &path)
{
    QByteArray bytes;
    if (const QString error = read_data_file(path, MAX_QUIZ_FILE_SIZE, bytes); !error.isEmpty())
        throw failure(error);
    return parse_quiz_questions(bytes, QFileInfo(path).fileName());
}

std::vector<QuizQuestion> select_quiz_round(std::vector<QuizQuestion> questions,
                                            QRandomGenerator &random)
{
    // The whole list is shuffled before the cut, so a question late in the file has the same
    // chance as an early one.
    std::shuffle(questions.begin(), questions.end(), random);
    if (questions.size() > std::size_t(QUIZ_ROUND_SIZE))
        questions.resize(QUIZ_ROUND_SIZE);
    return questions;
}

QuizRound::QuizRound(std::vector<QuizQuestion> selection, QRandomGenerator generator)
    : questions(std::move(selection)), random(generator)
{}

ShownQuestion QuizRound::start_next_question()
{
    time_remaining = QUIZ_SECONDS_PER_QUESTION;
    ++current_question_number;
    // The draw needs at least one question left, hence the has_next() precondition. Erasing the
    // drawn question below keeps it from coming up twice.
    const auto picked = questions.begin() + random.bounded(int(questions.size()));
    current = std::move(*picked);
    questions.erase(picked);

    QStringList wrong = current.wrong;
    std::shuffle(wrong.begin(), wrong.end(), random);
    std::array<QString, 3> answers = {current.correct, wrong.value(0), wrong.value(1)};
    std::array<int, 3> order = {0, 1, 2};
    // Index 0 of answers is the right one. With the order 2, 0, 1 button B shows it and
    // correct_button becomes 1.
    std::shuffle(order.begin(), order.end(), random);

    on_screen = {};
    on_screen.number = current_question_number;
    on_screen.text = QString::number(current_question_number) + QStringLiteral(". ") + current.text;
    static constexpr std::array<QStringView, 3> letters = {u"A", u"B", u"C"};
    for (int i = 0; i < 3; ++i) {
        on_screen.answers[i] = letters[i].toString() + QStringLiteral(". ") + answers[order[i]];
        if (order[i] == 0)
            on_screen.correct_button = i;
    }
    waiting = true;
    return on_screen;
}

QuizRound::Outcome QuizRound::check_answer(int button)
{
    if (!waiting)
        return Outcome::Ignored;
    waiting = false;
    ++total_questions;
    // A button of -1 falls through to Wrong and still counts in total_questions.
    if (button >= 0 && button == on_screen.correct_button) {
        score += 1000;
        ++correct_answers;
        return Outcome::Correct;
    }
    return Outcome::Wrong;
}

bool QuizRound::tick()
{
    if (!waiting || time_remaining <= 0)
        return false;
    // Starting from 180, the 180th tick brings the count to 0 and returns true.
    if (--time_remaining > 0)
        return false;
    waiting = false;
    return true;
}

} // namespace orvane
