// The assistant's topic search: every verse holding one of the topic's words, drawn in the
// reader, as the user lives it (first screen, then the rest laid out by the event loop).

#include "reader/widgets/bible_assistant.h"
#include "reader/widgets/main_window.h"
#include "bench_rows.h"

using namespace Qt::StringLiterals;

namespace orvane::bench {

void add_assistant_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto topic = [&s](double Session::BackgroundFill::*moment) {
        return [&s, moment] {
            s.ensure_version(u"KJV"_s);
            s.fill_view(u"the home page"_s, [](BibleReaderApp &r) { r.model().display_book_list(); });
            const Session::BackgroundFill fill =
                s.fill_view_in_background(u"the topic search"_s, [](BibleReaderApp &r) {
                    BibleAssistantDialog assistant(ToolContext{.parent = &r}, r);
                    assistant.route_command(u"depression"_s);
                });
            return fill.*moment;
        };
    };
    registry.add({.key = u"assistant_topic_first_screen"_s,
                  .name = u"assistant topic \"depression\", first screen painted"_s,
                  .measure = topic(&Session::BackgroundFill::first_screen_ms),
                  .goal = Goal::absolute(300)});
    registry.add({.key = u"assistant_topic_laid_out"_s,
                  .name = u"assistant topic \"depression\", laid out"_s,
                  .measure = topic(&Session::BackgroundFill::laid_out_ms),
                  .goal = Goal::absolute(1500)});
}

} // namespace orvane::bench
