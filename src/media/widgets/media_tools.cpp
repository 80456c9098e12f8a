#include "media/widgets/media_tools.h"

#include "common/app_paths.h"
#include "media/widgets/bible_media_player.h"
#include "media/widgets/quiz_app.h"
#include "media/widgets/random_bible_generator.h"
#include "platform/tool_registry.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The quiz reads its round from quiz.xml before anything of its window is built, and declines
// to open on a file that yields no question. The first quiz that opens the audio mixer keeps it
// for the process; without a sound device the quiz opens silent.
QWidget *open_quiz(const ToolContext &context)
{
    std::vector<QuizQuestion> round = parse_xml(app_file(u"quiz.xml"_s));
    if (round.empty())
        return refuse(context, {u"No Questions"_s, u"No valid questions found for the quiz."_s});
    return new QuizApp(context, std::move(round));
}

} // namespace

void register_media_tools(ToolRegistry &registry)
{
    registry.add({u"BibleMediaPlayer"_s,
                  u"Talvo MP3 Bible - Modern Media Player"_s,
                  {with_assistant(module_launch(u"mp3"_s, u"Bible MP3"_s, 8, u"mp3_window"_s),
                                  {u"mp3"_s, u"audio"_s, u"listen"_s})},
                  window_on_context<BibleMediaPlayer>()});
    LaunchRow quiz = module_launch(u"quiz"_s, u"Bible Quiz"_s, 9, u"quiz_window"_s);
    quiz.failure = u"Failed to load quiz: "_s;
    registry.add({u"QuizApp"_s,
                  u"Bible Quiz Bee"_s,
                  {with_assistant(quiz, {u"quiz"_s, u"test"_s})},
                  [] { return window_tool(open_quiz); }});
    registry.add({u"RandomBibleGenerator"_s,
                  u"Sortivo"_s,
                  {menu_launch(u"open_random_bible_generator"_s, u"Random Bible Generator"_s,
                               u"Open Sortivo"_s, LaunchPlace::ToolsMenu, 250,
                               u"random_bible_window"_s,
                               u"Failed to open random Bible generator: "_s)},
                  window_on_context<RandomBibleGenerator>()});
}

} // namespace orvane
