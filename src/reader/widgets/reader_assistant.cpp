// The reader's side of the Bible Assistant: what it lets the assistant do.
#include "reader/widgets/main_window.h"
#include "platform/tool_launcher.h"

#include <QComboBox>

namespace orvane {

void BibleReaderApp::select_version(const QString &version)
{
    // The selector's change loads the version and shows the position again.
    if (version_combo->currentText() != version)
        version_combo->setCurrentText(version);
}

void BibleReaderApp::show_found_verses(const std::vector<const Verse *> &verses,
                                       const QString &none_found)
{
    reader_model->show_found_verses(verses, none_found);
}

void BibleReaderApp::open_launch(const QString &key)
{
    if (key == u"open_help") {
        open_help();
    } else if (key == u"open_manual") {
        open_manual();
    } else {
        tool_launcher->open(key);
    }
}

} // namespace orvane
