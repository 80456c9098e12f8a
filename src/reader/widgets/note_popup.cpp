/*
 * Shows a study note in a small tooltip-style label over the reader view, with its references as
 * links. show_note stores the note, builds its HTML in the current theme's colours, then sizes and
 * places the label. A pinned note stays when the pointer leaves; an unpinned one hides. Following
 * a link hides the label and passes the reference to the open_reference callback.
 */
#include "reader/widgets/note_popup.h"

#include "common/rich_text.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString note_popup_html(const ShownNote &note, const QString &link_color)
{
    QString html = escape_rich_text(note.text);
    if (!note.references.isEmpty()) {
        QStringList links;
        for (const QString &reference : note.references)
            links << u"<a href=\"ref:%1\" style=\"color: %2;\">%3</a>"_s.arg(
                reference.toHtmlEscaped(), link_color, escape_rich_text(reference));
        // A note that is only its reference shows it once, as the link.
        html = note.references.join(u"; "_s) == note.text ? links.join(u"; "_s)
                                                          : html + u"<br>"_s + links.join(u"; "_s);
    }
    return html;
}

NotePopup::NotePopup(QWidget *reader_view)
    : QLabel(reader_view, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(u"note_popup"_s);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                            Qt::LinksAccessibleByKeyboard);
    setMargin(6);
    setMaximumWidth(420);
    connect(this, &QLabel::linkActivated, this, [this](const QString &link) {
        hide();
        // The prefix is four characters, so "ref:John 3:16" passes on "John 3:16"; with no
        // callback set, the click only hides the label.
        if (link.startsWith(u"ref:"_s) && open_reference)
            open_reference(link.mid(4));
    });
}

void NotePopup::show_note(const ShownNote &shown, const QPoint &global, bool pin)
{
    const bool same = isVisible() && note.start == shown.start && note.text == shown.text;
    // Hovering again over a visible pinned note keeps it pinned, while a different note takes its
    // pin state from this call alone.
    pinned = pin || (same && pinned);
    if (same)
        return;
    note = shown;
    const Theme theme = theme_colors(theme_manager().get_current_theme());
    const QString link = legible_text_color(theme.accent_color, theme.text_bg, theme);
    setStyleSheet(u"QLabel#note_popup { background-color: %1; color: %2; border: 1px solid %3; }"_s
                      .arg(theme.text_bg, legible_text_color(theme.text_fg, theme.text_bg, theme),
                           theme.border_color));
    setText(note_popup_html(note, link));
    // The size must be settled before placement, which reads width() and height().
    adjustSize();
    // Below and to the right of the pointer, kept on the screen.
    QPoint at = global + QPoint(8, 16);
    if (const QScreen *screen = QGuiApplication::screenAt(global)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::min(at.x(), area.right() - width()));
        // Flips above the pointer when the bottom would be cut off: pointer y 1000, height 100 and
        // area bottom 1079 give 1116 > 1079, so y becomes 892.
        if (at.y() + height() > area.bottom())
            at.setY(global.y() - height() - 8);
    }
    move(at);
    show();
}

void NotePopup::pointer_left()
{
    if (!pinned)
        hide();
}

void NotePopup::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    pointer_left();
}

void NotePopup::keyPressEvent(QKeyEvent *event)
{
    // Escape closes a pinned note too.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace orvane
