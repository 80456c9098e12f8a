/*
 * Checks that an HTML file can be opened, then shows it in a text browser whose clicked links
 * either scroll within the page or go to the desktop.
 */
#include "common/ui/document_window.h"

#include "common/ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QWidget *
show_document_window(QWidget *parent, const QString &path, const QString &title, QString *error)
{
    // Opened only to learn whether and why reading fails; the browser loads the content itself in
    // setSource().
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    auto *window = new QWidget(parent, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setObjectName(u"document_window"_s);
    auto *browser = new QTextBrowser(window);
    browser->setObjectName(u"document_view"_s);
    // Otherwise the browser would follow links itself; anchorClicked is still emitted.
    browser->setOpenLinks(false);
    const QUrl source = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [browser, source](const QUrl &link) {
                         const QUrl target = source.resolved(link);
                         // With /doc/a.html as source, "#ch2" resolves to /doc/a.html#ch2, which
                         // equals the source without its fragment, so the view scrolls to ch2;
                         // "b.html" does not match.
                         if (target.adjusted(QUrl::RemoveFragment) == source)
                             browser->scrollToAnchor(target.fragment());
                         else
                             dialogs().open_url(target);
                     });
    // The source's folder resolves the pictures' relative paths.
    browser->setSource(source, QTextDocument::HtmlResource);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    window->resize(900, 720);
    window->show();
    return window;
}

} // namespace orvane
