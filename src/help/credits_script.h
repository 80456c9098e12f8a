#pragma once

#include "platform/tool_context.h"

#include <QDialog>

class QTextBrowser;

namespace orvane {

// The credits dialog: the acknowledgments page for every Bible version and resource, and a button
// that opens the licence agreement. Not modal.
class CreditsScript : public QDialog
{
    Q_OBJECT

public:
    explicit CreditsScript(const ToolContext &context);

    QTextBrowser *browser() const { return page; }

    void setup_ui();
    // Opens eula.pdf from the application directory; a failure goes to the console.
    void open_eula();

private:
    QTextBrowser *page = nullptr;
};

} // namespace orvane
