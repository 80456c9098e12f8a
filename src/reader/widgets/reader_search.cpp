#include "reader/widgets/main_window.h"

#include "common/ui/dialogs.h"

#include <QLineEdit>

namespace orvane {

void BibleReaderApp::search_bible()
{
    // The position stays as it was: a search only fills the view.
    const PassageSearchResult result = reader_model->search(search_input->text());
    using Outcome = PassageSearchResult::Outcome;
    if (result.outcome == Outcome::EmptyQuery || result.outcome == Outcome::Invalid)
        dialogs().warning(this, result.message.title, result.message.text);
    else if (result.outcome == Outcome::NotFound)
        dialogs().information(this, result.message.title, result.message.text);
}

} // namespace orvane
