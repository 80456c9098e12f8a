#pragma once

#include "scripture/strongs_tags.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTextCursor>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace orvane {

// The Strong's entry of the word under the pointer in a text view over verse blocks (the reader,
// Compare Versions): a tooltip shown at once over a tagged word, hidden off it, and a click on
// the word (not a drag that selected text) reported. It watches the view's viewport and never
// takes an event from the view, so the view's own selection and links work as before.
class StrongsHover : public QObject
{
    Q_OBJECT

public:
    using CursorAt = std::function<QTextCursor(const QPoint &)>;
    using RectOf = std::function<QRect(const QTextCursor &)>;

    // Works with any view that has QTextEdit's or QPlainTextEdit's cursorForPosition() and
    // cursorRect(); turns on the viewport's mouse tracking.
    template<typename View> explicit StrongsHover(View *view)
        : StrongsHover(
              view->viewport(),
              [view](const QPoint &point) { return view->cursorForPosition(point); },
              [view](const QTextCursor &cursor) { return view->cursorRect(cursor); })
    {
    }
    StrongsHover(QWidget *viewport, CursorAt cursor_at, RectOf rect_of);

    // The tooltip of a word's numbers, rich text. By default the lexicons' entries
    // (strongs_tooltip_html over strongs_lexicons()).
    std::function<QString(const std::vector<StrongsNumber> &)> tooltip;
    // Runs once, when the pointer first comes over a tagged verse: by default the lexicons start
    // being read on a worker, so the first word reached shows its entry without a wait.
    std::function<void()> before_first_hover;
    // The theme the tooltip is drawn in, asked at each word (a theme chosen meanwhile shows at
    // the next): by default the current one. The tip takes it through a rule set on the viewport,
    // which must have no style sheet of its own.
    std::function<QString()> theme_key;
    // A click on a tagged word.
    std::function<void(const std::vector<StrongsNumber> &)> clicked;

    // The numbers of the word under a viewport point; none off the words (past a line's end,
    // between lines).
    std::vector<StrongsNumber> numbers_at(const QPoint &point) const;
    // True while the pointer is over a tagged word.
    bool over_word() const { return hovered_word.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the word under a point starts in the document.
    std::optional<int> word_start(const QPoint &point) const;
    void move(const QPoint &point, const QPoint &global);

    QWidget *viewport;
    CursorAt cursor_at;
    RectOf rect_of;
    std::optional<int> hovered_word; // the word whose tooltip shows
    std::optional<int> pressed_word;
    bool prepared = false;
    QString styled_theme; // the theme of the viewport's tooltip rule
};

// The numbers of the tagged word at a position of a document over verse blocks (the text
// cursor's, for the keyboard's context menu); none elsewhere.
std::vector<StrongsNumber> strongs_numbers_at(const QTextCursor &cursor);

} // namespace orvane
