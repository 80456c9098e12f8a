#pragma once

#include "scripture/strongs_tags.h"

#include <QPlainTextEdit>
#include <QUrl>

#include <functional>
#include <vector>

namespace orvane {

class StrongsHover;

// The reader's text view. It lays out only the blocks it shows, so a search of thousands of
// verses costs what one screen costs, while selection, copying, printing and the document stay
// Qt's own. Its links (the home page's books) are followed by whoever listens to
// anchorClicked(), never by the view: a click or Enter on a link, Tab and Shift+Tab move
// between links as in a text browser, and the mouse shows a pointing hand over them.
class NotePopup;

class ReaderView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReaderView(QWidget *parent = nullptr);

    // Runs before the view handles a key or a mouse press: the reader completes a document that
    // is still being filled, so what the user does acts on the whole result.
    std::function<void()> before_user_action;

    // The selection and the whole text as words: raised Strong's numbers are a view of the
    // words and are left out of what is copied, saved, printed or read aloud.
    QString selected_words() const;
    QString all_words() const;

    // The entry of the tagged word under the pointer, and what a click on it does.
    StrongsHover &strongs_hover() { return *hover; }
    // The numbers of the tagged word under a viewport point, or, off the words, at the text
    // cursor (where the keyboard's context menu opens).
    std::vector<StrongsNumber> strongs_numbers_for_menu(const QPoint &point) const;
    // A note's marker shows the note under the pointer and keeps it open when clicked; a
    // reference the note gives is shown through this (reader_view_notes.cpp).
    std::function<void(const QString &reference)> open_note_reference;
    // The popup, once a note has been shown.
    NotePopup *note_popup_window() const { return note_popup; }

Q_SIGNALS:
    void anchorClicked(const QUrl &link);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void prepare_for_user();
    // The link of the selection when it is exactly one link's text, else empty.
    QString selected_anchor() const;

    // The note whose marker is under `position` (viewport coordinates): its popup shown, or
    // the hover's popup hidden when there is none. True when a note is there.
    bool show_note_at(const QPoint &position, bool pinned);

    QString pressed_anchor;
    StrongsHover *hover = nullptr;
    NotePopup *note_popup = nullptr;
};

} // namespace orvane
