/*
 * Runs the search box's text through search_passages on bible_data and shows the outcome. An empty
 * query only warns and leaves the view alone; every other outcome fills the view first, even when
 * there is a message to show.
 */
#include "app/main_window.h"

#include "common/ui/dialogs.h"
#include "scripture/passage_search.h"

#include <QLineEdit>

namespace orvane {

void BibleReaderApp::search_bible()
{
    const PassageSearchResult result = search_passages(search_input->text(), bible_data);
    using Outcome = PassageSearchResult::Outcome;
    if (result.outcome == Outcome::EmptyQuery) {
        dialogs().warning(this, result.message.title, result.message.text);
        return;
    }

    // The position stays as it was: a search only fills the view.
    show_verse_blocks(result.verses);

    if (result.outcome == Outcome::Invalid)
        dialogs().warning(this, result.message.title, result.message.text);
    else if (result.outcome == Outcome::NotFound)
        dialogs().information(this, result.message.title, result.message.text);
}

} // namespace orvane
