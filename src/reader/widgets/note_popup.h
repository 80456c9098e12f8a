#pragma once

#include "reference/verse_document.h"

#include <QLabel>

#include <functional>

namespace orvane {

// The words of a note as its popup shows them: the note escaped, then its references as links
// ("ref:Isaiah 7:14") on a line of their own. Colours from the reader's theme.
QString note_popup_html(const ShownNote &note, const QString &link_color);

// The small window a note's marker opens: on hover it follows the pointer and goes when the
// pointer leaves the marker; a click keeps it open, so its references can be clicked and its
// words selected and copied (the one way a note's text is copied). A reference clicked opens in
// the reader.
class NotePopup : public QLabel
{
    Q_OBJECT

public:
    explicit NotePopup(QWidget *reader_view);

    std::function<void(const QString &reference)> open_reference;

    // Shows `note` near `global`; `pinned` when the marker was clicked.
    void show_note(const ShownNote &note, const QPoint &global, bool pinned);
    // The pointer left the marker: a popup the hover opened goes, a pinned one stays.
    void pointer_left();
    bool is_pinned() const { return pinned; }
    const ShownNote *shown_note() const { return isVisible() ? &note : nullptr; }

protected:
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ShownNote note;
    bool pinned = false;
};

} // namespace orvane
