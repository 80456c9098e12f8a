/*
 * Shows the credits page in a non-modal window: the constructor sets the window's properties, then
 * setup_ui() builds a header, a text browser filled from get_credits_html() and two buttons. The
 * buttons work through signals, one calling open_eula() and the other closing the dialog. A
 * failure to open the licence is collected as one text and printed to the console, so no message
 * box interrupts the reader.
 */
#include "help/credits_script.h"

#include "common/app_paths.h"
#include "common/console.h"
#include "common/ui/dialogs.h"
#include "help/credits_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orvane {

CreditsScript::CreditsScript(const ToolContext &context) : QDialog(context.parent)
{
    setObjectName(QStringLiteral("credits_dialog"));
    setWindowTitle(QStringLiteral("Credits"));
    setMinimumSize(600, 700);
    setModal(false);
    setup_ui();
}

// Must run once only, as the constructor does: a widget accepts a single top-level layout, and a
// second run would also point `page` at another browser.
void CreditsScript::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    const QString logo_path = app_file(QStringLiteral("orvane.png"));
    // The logo is optional; without the file the header simply starts with the title.
    if (QFileInfo::exists(logo_path)) {
        auto *logo = new QLabel(this);
        // The picture fits inside 48 by 48 without distortion: one of 96 by 48 becomes 48 by 24.
        logo->setPixmap(
            QPixmap(logo_path).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        header->addWidget(logo);
    }
    auto *title = new QLabel(QStringLiteral("Credits"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    header->addWidget(title);
    header->addStretch();
    layout->addLayout(header);

    page = new QTextBrowser(this);
    page->setObjectName(QStringLiteral("credits_browser"));
    page->setAccessibleName(QStringLiteral("Credits"));
    // The page's own colours (the dark slate of its copyright lines, its blues and reds) are made
    // for a light page: it keeps one, with dark text, whatever the theme's view colours.
    page->setStyleSheet(
        QStringLiteral("QTextBrowser { padding: 20px; background-color: white; color: #1e242b; }"));
    // Hands web links to the desktop's browser; otherwise the text browser would try to load them
    // as its own page.
    page->setOpenExternalLinks(true);
    page->setHtml(get_credits_html());
    layout->addWidget(page);

    auto *buttons = new QHBoxLayout;
    auto *eula = new QPushButton(QStringLiteral("Open EULA"), this);
    eula->setObjectName(QStringLiteral("eula_button"));
    connect(eula, &QPushButton::clicked, this, &CreditsScript::open_eula);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close_button"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(eula);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void CreditsScript::open_eula()
{
    const QString path = app_file(QStringLiteral("eula.pdf"));
    QString error;
    // Checked first so that a missing file gets its own message and the desktop is never asked for
    // it.
    if (!QFileInfo::exists(path))
        error = QStringLiteral("%1 does not exist").arg(path);
    else if (!dialogs().open_url(QUrl::fromLocalFile(path)))
        error = QStringLiteral("no program could open %1").arg(path);
    if (!error.isEmpty())
        console_line(QStringLiteral("Error opening EULA: ") + error);
}

} // namespace orvane
