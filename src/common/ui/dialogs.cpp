#include "common/ui/dialogs.h"

#include "themes/theme_manager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace orvane {

namespace {
Dialogs *installed = nullptr;

// What a window's title bar takes beside its title: the icon, the buttons and their margins.
constexpr int title_bar_controls = 160;

void show_box(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    make_message_box(icon, parent, title, text, QMessageBox::Ok)->exec();
}

// A file dialog in the program's colours whatever window it opens over: one that styles only its
// own controls (the random verse generator) would leave it in Qt's, whose selected entry and
// greyed places do not read. It follows a theme chosen while it is open, as the windows do.
QString run_file_dialog(QWidget *parent,
                        const QString &caption,
                        const QString &directory,
                        const QString &filter,
                        QFileDialog::AcceptMode accept,
                        QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    const auto style = [&dialog](const QString &theme_key) {
        dialog.setStyleSheet(theme_manager().get_stylesheet(theme_key, 12));
    };
    style(theme_manager().get_current_theme());
    QObject::connect(&theme_manager(), &ThemeManager::theme_changed, &dialog, style);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
} // namespace

int message_box_title_width(const QString &title)
{
    // Title bars mostly show their title in bold, a little larger than the window's text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 6 / 5);
    return QFontMetrics(font).horizontalAdvance(title) + title_bar_controls;
}

std::unique_ptr<QMessageBox> make_message_box(QMessageBox::Icon icon,
                                              QWidget *parent,
                                              const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    // Plain text: titles and texts may carry names from data files or typed input.
    box->setTextFormat(Qt::PlainText);
    // A message box sizes itself to its text, and the window's title bar then cuts a longer
    // title down to a few letters. A minimum width is not kept (the box fixes its own size
    // when shown), but a spacer across the layout is part of that size.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const QRect screen = box->screen() ? box->screen()->availableGeometry() : QRect();
        int width = message_box_title_width(title);
        if (screen.isValid())
            width = std::min(width, screen.width() - 100);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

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
    return make_message_box(QMessageBox::Question, parent, title, text,
                            QMessageBox::Yes | QMessageBox::No)
               ->exec() == QMessageBox::Yes;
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
    return run_file_dialog(parent, caption, directory, filter, QFileDialog::AcceptSave,
                           QFileDialog::AnyFile);
}

QString QtDialogs::open_file_name(QWidget *parent,
                                  const QString &caption,
                                  const QString &directory,
                                  const QString &filter)
{
    return run_file_dialog(parent, caption, directory, filter, QFileDialog::AcceptOpen,
                           QFileDialog::ExistingFile);
}

QString
QtDialogs::existing_directory(QWidget *parent, const QString &caption, const QString &directory)
{
    return run_file_dialog(parent, caption, directory, {}, QFileDialog::AcceptOpen,
                           QFileDialog::Directory);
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
