#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace orvane {

// Every message box, file dialog, print dialog and request to the desktop (open a file with its
// program, open a URL) goes through this seam. Tests install a recorder instead of the real one,
// so they can check titles and texts without a modal loop.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void critical(QWidget *parent, const QString &title, const QString &text) = 0;
    // A Yes/No question; true means Yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text) = 0;
    // A one-line text input; none means the user cancelled.
    virtual std::optional<QString>
    get_text(QWidget *parent, const QString &title, const QString &label) = 0;

    // Empty result: the user cancelled.
    virtual QString save_file_name(QWidget *parent,
                                   const QString &caption,
                                   const QString &directory,
                                   const QString &filter) = 0;
    virtual QString open_file_name(QWidget *parent,
                                   const QString &caption,
                                   const QString &directory,
                                   const QString &filter) = 0;
    // A folder chosen by the user; empty when cancelled.
    virtual QString
    existing_directory(QWidget *parent, const QString &caption, const QString &directory) = 0;
    // Shows the print dialog titled `title` for `printer`; true when the user accepted it.
    virtual bool print_dialog(QWidget *parent, QPrinter *printer, const QString &title) = 0;

    // Opens a file with its associated program or a URL in the browser; false on failure.
    virtual bool open_url(const QUrl &url) = 0;
};

// The seam in use: the real dialogs unless a test installed another one.
Dialogs &dialogs();

// Installs `replacement` (not owned); nullptr restores the real dialogs.
void set_dialogs(Dialogs *replacement);

// The message box the real seam runs, built but not shown: plain text, and at least as wide as
// message_box_title_width(title), so the title bar shows the whole title.
std::unique_ptr<QMessageBox> make_message_box(QMessageBox::Icon icon,
                                              QWidget *parent,
                                              const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons);

// The width a window needs for its title bar to show `title` whole, with its icon and buttons.
int message_box_title_width(const QString &title);

// The real implementation, exposed so a recorder can fall back on parts of it.
class QtDialogs : public Dialogs
{
public:
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void information(QWidget *parent, const QString &title, const QString &text) override;
    void critical(QWidget *parent, const QString &title, const QString &text) override;
    bool question(QWidget *parent, const QString &title, const QString &text) override;
    std::optional<QString>
    get_text(QWidget *parent, const QString &title, const QString &label) override;
    QString save_file_name(QWidget *parent,
                           const QString &caption,
                           const QString &directory,
                           const QString &filter) override;
    QString open_file_name(QWidget *parent,
                           const QString &caption,
                           const QString &directory,
                           const QString &filter) override;
    QString
    existing_directory(QWidget *parent, const QString &caption, const QString &directory) override;
    bool print_dialog(QWidget *parent, QPrinter *printer, const QString &title) override;
    bool open_url(const QUrl &url) override;
};

} // namespace orvane
