// The reader view's notes: a marker under the pointer shows its note, a click keeps it open.
#include "reader/widgets/note_popup.h"
#include "reader/widgets/reader_view.h"

#include "reference/verse_document.h"

#include <QTimer>

namespace orvane {

namespace {

// How far from a marker the pointer may be and still be on it: the marker is one small raised
// glyph, and the caret position nearest the pointer is found even far past a line's end.
constexpr int MARKER_REACH = 10;

} // namespace

bool ReaderView::show_note_at(const QPoint &position, bool pinned)
{
    const QTextCursor cursor = cursorForPosition(position);
    const ShownNote *note = note_at(*document(), cursor.position());
    if (note && std::abs(cursorRect(cursor).center().x() - position.x()) > MARKER_REACH)
        note = nullptr;
    if (!note) {
        if (note_popup)
            note_popup->pointer_left();
        return false;
    }
    if (!note_popup) {
        note_popup = new NotePopup(this);
        note_popup->open_reference = [this](const QString &reference) {
            if (open_note_reference)
                open_note_reference(reference);
        };
    }
    note_popup->show_note(*note, viewport()->mapToGlobal(position), pinned);
    return true;
}

void ReaderView::leaveEvent(QEvent *event)
{
    QPlainTextEdit::leaveEvent(event);
    if (!note_popup)
        return;
    // The pointer may be on its way into the popup to click a reference.
    QTimer::singleShot(400, note_popup, [popup = note_popup] {
        if (!popup->underMouse())
            popup->pointer_left();
    });
}

} // namespace orvane
