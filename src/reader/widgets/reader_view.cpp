/*
 * Adds links, Strong's numbers and notes to a read-only plain text view. The mouse handlers
 * remember the link a press began on and announce it at the release, while Tab selects links and
 * Enter announces the selected one. The text selection is thus the keyboard's only record of the
 * current link. Copying and the word getters pass through words_only(), so they agree on what
 * counts as text. Presses and keys first call prepare_for_user(), which lets the owner complete
 * the document.
 */
#include "reader/widgets/reader_view.h"

#include "reference/strongs_hover.h"
#include "reference/verse_document.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <optional>

namespace orvane {

namespace {

// Document positions of one link's text; `end` is the position just after its last character.
struct AnchorRange
{
    int start = 0;
    int end = 0;
};

// The first link starting at or after `from` (forward), or the last one ending at or before it.
std::optional<AnchorRange> adjacent_anchor(const QTextDocument *document, int from, bool forward)
{
    // Going forward, the first match ends the walk; going backward, each later match replaces
    // `found`, so the last one wins. With links at 10 to 15 and 20 to 26, forward from 15 gives
    // the second and backward from 20 gives the first.
    std::optional<AnchorRange> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        std::optional<AnchorRange> current;
        QString href;
        // Finishes the link being gathered, if there is one. True means a forward search has its
        // answer and the caller should return `found`; otherwise gathering starts afresh.
        const auto close = [&] {
            if (!current)
                return false;
            if (forward && current->start >= from) {
                found = current;
                return true;
            }
            if (!forward && current->end <= from)
                found = current;
            current.reset();
            return false;
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                // Pieces of one link in a row are one link.
                if (current && href == format.anchorHref() && current->end == start) {
                    current->end = end;
                    continue;
                }
                if (close())
                    return found;
                current = AnchorRange{start, end};
                href = format.anchorHref();
            } else if (close()) {
                return found;
            }
        }
        // A link that runs to the end of its block has no following fragment to finish it, so it
        // is finished here. Links are not joined across blocks.
        if (close())
            return found;
        // Blocks after this one start further on still, so none of their links can end at or
        // before `from`.
        if (!forward && block.position() > from)
            break;
    }
    return found;
}

} // namespace

ReaderView::ReaderView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // The pointing hand over links follows the mouse without a button held.
    viewport()->setMouseTracking(true);
    hover = new StrongsHover(this);
}

std::vector<StrongsNumber> ReaderView::strongs_numbers_for_menu(const QPoint &point) const
{
    std::vector<StrongsNumber> numbers = hover->numbers_at(point);
    return numbers.empty() ? strongs_numbers_at(textCursor()) : numbers;
}

void ReaderView::prepare_for_user()
{
    if (before_user_action)
        before_user_action();
}

void ReaderView::mousePressEvent(QMouseEvent *event)
{
    prepare_for_user();
    // Kept for the release to compare with. A press of another button stores an empty string, so
    // its release follows no link.
    pressed_anchor =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QPlainTextEdit::mousePressEvent(event);
}

void ReaderView::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    // With the left button held the user is dragging out a selection, and notes stay out of the
    // way.
    if (!(event->buttons() & Qt::LeftButton))
        show_note_at(event->position().toPoint(), false);
    if (anchorAt(event->position().toPoint()).isEmpty() && !hover->over_word())
        viewport()->setCursor(Qt::IBeamCursor);
    else
        viewport()->setCursor(Qt::PointingHandCursor);
}

void ReaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    // Taken and cleared before the signal goes out, so no slot or later release meets a link from
    // an earlier press.
    const QString anchor = pressed_anchor;
    pressed_anchor.clear();
    // A drag that selected text is a selection, not a click on the link it started on.
    if (event->button() == Qt::LeftButton && !anchor.isEmpty() &&
        anchorAt(event->position().toPoint()) == anchor && !textCursor().hasSelection())
        Q_EMIT anchorClicked(QUrl(anchor));
    else if (event->button() == Qt::LeftButton && !textCursor().hasSelection())
        show_note_at(event->position().toPoint(), true);
}

void ReaderView::keyPressEvent(QKeyEvent *event)
{
    // Must come before the jump to the end below, or the scroll bar's maximum would be that of a
    // half-filled document.
    prepare_for_user();
    // A view without a caret still goes to either end of the text with the usual keys.
    if (event == QKeySequence::MoveToStartOfDocument ||
        event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(event == QKeySequence::MoveToStartOfDocument
                                               ? QAbstractSlider::SliderToMinimum
                                               : QAbstractSlider::SliderToMaximum);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString anchor = selected_anchor();
        if (!anchor.isEmpty()) {
            Q_EMIT anchorClicked(QUrl(anchor));
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

QString ReaderView::selected_anchor() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return {};
    // A cursor's format is that of the character before it.
    QTextCursor first(document());
    // For a selection from 10 to 15, position 11 reads the format of character 10 and position 15
    // that of character 14. The selection counts as a link when both ends carry the same address.
    first.setPosition(selection.selectionStart() + 1);
    QTextCursor last(document());
    last.setPosition(selection.selectionEnd());
    const QString href = first.charFormat().anchorHref();
    return first.charFormat().isAnchor() && href == last.charFormat().anchorHref() ? href
                                                                                   : QString();
}

QString ReaderView::selected_words() const
{
    // When words_only() has no answer, Qt's own text is used, in which blocks are separated by
    // U+2029 instead of newlines.
    const QTextCursor selection = textCursor();
    return words_only(*document(), selection.selectionStart(), selection.selectionEnd())
        .value_or(selection.selectedText());
}

QString ReaderView::all_words() const
{
    return words_only(*document(), 0, document()->characterCount()).value_or(toPlainText());
}

QMimeData *ReaderView::createMimeDataFromSelection() const
{
    QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    if (const auto words =
            words_only(*document(), selection.selectionStart(), selection.selectionEnd())) {
        // The HTML form was made from the unfiltered selection, and a program that prefers rich
        // text would paste that instead of the words.
        data->removeFormat(QStringLiteral("text/html"));
        data->setText(*words);
    }
    return data;
}

bool ReaderView::focusNextPrevChild(bool next)
{
    const QTextCursor cursor = textCursor();
    // Starts on the far side of the selected link so that it is not found again: with 10 to 15
    // selected, Tab searches from 15 and Shift+Tab from 10.
    const int from = next ? cursor.selectionEnd() : cursor.selectionStart();
    if (hasFocus()) {
        if (const auto anchor = adjacent_anchor(document(), from, next)) {
            QTextCursor selection(document());
            // Anchor first, then the end: the selected link is what selected_anchor() reports to
            // Enter and where the next Tab sets out from.
            selection.setPosition(anchor->start);
            selection.setPosition(anchor->end, QTextCursor::KeepAnchor);
            setTextCursor(selection);
            ensureCursorVisible();
            return true;
        }
    }
    // Past the last link the focus moves on, and the next visit starts from the top again.
    if (cursor.hasSelection() && !selected_anchor().isEmpty()) {
        // Only a selected link is dropped; a passage the user selected survives the change of
        // focus.
        QTextCursor start(document());
        setTextCursor(start);
    }
    return QPlainTextEdit::focusNextPrevChild(next);
}

} // namespace orvane
