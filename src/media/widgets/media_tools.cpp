#include "media/widgets/media_tools.h"

#include "common/app_paths.h"
#include "media/widgets/bible_media_player.h"
#include "media/widgets/quiz_app.h"
#include "media/widgets/random_bible_generator.h"

namespace orvane {

QWidget *open_media_player(const ToolContext &)
{
    return new BibleMediaPlayer;
}

std::any read_quiz_round(const QString &path, qsizetype *count)
{
    std::vector<QuizQuestion> round = parse_xml(path);
    if (count)
        *count = qsizetype(round.size());
    return round;
}

QWidget *open_quiz(const ToolContext &context)
{
    const auto *round = std::any_cast<std::vector<QuizQuestion>>(&context.input);
    return new QuizApp(round ? *round : parse_xml(app_file(QStringLiteral("quiz.xml"))));
}

QWidget *open_random_generator(const ToolContext &)
{
    return new RandomBibleGenerator;
}

} // namespace orvane
