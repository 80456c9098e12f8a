#include "common/ui/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace orvane {

namespace {
Dialogs *installed = nullptr;

void show_box(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    // Plain text: titles and texts may carry names from data files or typed input.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

Dialogs &dialogs()
{
    static QtDialogs real;
    return installed ? *installed : real;
}

void set_dialogs(Dialogs *replacement)
{
    installed = replacement;
}

void QtDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    show_box(QMessageBox::Warning, parent, title, text);
}

void QtDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    show_box(QMessageBox::Information, parent, title, text);
}

void QtDialogs::critical(QWidget *parent, const QString &title, const QString &text)
{
    show_box(QMessageBox::Critical, parent, title, text);
}

bool QtDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString>
QtDialogs::get_text(QWidget *parent, const QString &title, const QString &label)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, {}, &accepted);
    return accepted ? std::optional<QString>(text) : std::nullopt;
}

QString QtDialogs::save_file_name(QWidget *parent,
                                  const QString &caption,
                                  const QString &directory,
                                  const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString QtDialogs::open_file_name(QWidget *parent,
                                  const QString &caption,
                                  const QString &directory,
                                  const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString
QtDialogs::existing_directory(QWidget *parent, const QString &caption, const QString &directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

bool QtDialogs::print_dialog(QWidget *parent, QPrinter *printer, const QString &title)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::open_url(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace orvane
