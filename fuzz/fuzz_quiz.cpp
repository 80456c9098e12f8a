// quiz.xml: any bytes give questions or a refusal with its reason, the same whether parsed from
// bytes or read through the capped file reader; every question kept can be asked (a text, a
// right answer, at least two wrong ones, none empty), and a round drawn from them asks each at
// most once, offers the right answer on one of its three buttons and judges that one right.

#include "fuzz_support.h"
#include "media/core/quiz.h"

namespace {

using namespace orvane;

bool same(const QuizQuestion &a, const QuizQuestion &b)
{
    return a.text == b.text && a.correct == b.correct && a.wrong == b.wrong;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    dir.write(u"quiz.xml"_s, bytes);

    const auto parsed = fuzz::attempt([&] { return parse_quiz_questions(bytes, u"quiz.xml"_s); });
    const auto read = fuzz::attempt([&] { return read_quiz_questions(dir.file(u"quiz.xml"_s)); });
    FUZZ_CHECK(parsed.refusal.isEmpty() == read.refusal.isEmpty());
    FUZZ_CHECK(parsed.value.size() == read.value.size());
    for (std::size_t i = 0; i < parsed.value.size(); ++i)
        FUZZ_CHECK(same(parsed.value[i], read.value[i]));
    for (const QuizQuestion &question : parsed.value) {
        FUZZ_CHECK(!question.text.isEmpty() && !question.correct.isEmpty());
        FUZZ_CHECK(question.wrong.size() >= 2 && !question.wrong.contains(QString()));
    }

    QRandomGenerator draw{quint32(size)};
    std::vector<QuizQuestion> round = select_quiz_round(parsed.value, draw);
    FUZZ_CHECK(round.size() == std::min<std::size_t>(parsed.value.size(), QUIZ_ROUND_SIZE));
    QuizRound quiz(std::move(round), QRandomGenerator(quint32(size) + 1));
    std::size_t asked = 0;
    while (quiz.has_next()) {
        const ShownQuestion shown = quiz.start_next_question();
        ++asked;
        FUZZ_CHECK(shown.number == int(asked));
        FUZZ_CHECK(shown.correct_button >= 0 && shown.correct_button < 3);
        const QString right = quiz.current_question().correct;
        FUZZ_CHECK(shown.answers[std::size_t(shown.correct_button)].sliced(3) == right);
        // Odd questions are answered right, even ones run out of time or get a wrong button.
        const int button = asked % 2 ? shown.correct_button : (shown.correct_button + 1) % 3;
        const QuizRound::Outcome outcome = quiz.check_answer(button);
        FUZZ_CHECK(asked % 2 == 0 || outcome == QuizRound::Outcome::Correct);
        FUZZ_CHECK(quiz.check_answer(shown.correct_button) == QuizRound::Outcome::Ignored);
    }
    FUZZ_CHECK(asked == std::min<std::size_t>(parsed.value.size(), QUIZ_ROUND_SIZE));
    FUZZ_CHECK(quiz.total_questions == int(asked));
    FUZZ_CHECK(quiz.score == 1000 * quiz.correct_answers);
    return 0;
}
