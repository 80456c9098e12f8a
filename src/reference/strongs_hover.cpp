/*
 * Follows the pointer over a text view and maps each point to the tagged word beneath it,
 * identified by the word's start position in the document. Mouse moves compare that position with
 * the last one and show or hide the tooltip when it changes; a press remembers it and a release on
 * the same word reports a click. The hooks for tooltip, theme, first hover and click can be
 * replaced by the owner.
 */
#include "reference/strongs_hover.h"

#include "reference/strongs_lookup.h"
#include "reference/verse_document.h"
#include "themes/stylesheet.h"
#include "themes/theme_manager.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextBlock>
#include <QToolTip>
#include <QWidget>

#include <cstdlib>

namespace orvane {

StrongsHover::StrongsHover(QWidget *viewport_widget, CursorAt cursor, RectOf rect)
    : QObject(viewport_widget)
    , tooltip([](const std::vector<StrongsNumber> &numbers) {
        // The lexicons are fetched when a tooltip is built, not at construction, so creating the
        // view reads no files.
        return strongs_tooltip_html(numbers, strongs_lexicons());
    })
    , before_first_hover(read_strongs_lexicons_soon)
    , theme_key([] { return theme_manager().get_current_theme(); })
    , viewport(viewport_widget)
    , cursor_at(std::move(cursor))
    , rect_of(std::move(rect))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
}

std::optional<int> StrongsHover::word_start(const QPoint &point) const
{
    const QTextCursor cursor = cursor_at(point);
    if (cursor.isNull())
        return std::nullopt;
    // The nearest position is found for a point far right of a line's end or between lines too.
    const QRect caret = rect_of(cursor);
    // With an average character width of 8 and the caret centred at x = 100, a point at 108 still
    // counts and one at 109 does not.
    if (point.y() < caret.top() || point.y() > caret.bottom() ||
        std::abs(caret.center().x() - point.x()) > viewport->fontMetrics().averageCharWidth())
        return std::nullopt;
    const ShownWord *word = strongs_word_at(*cursor.document(), cursor.position());
    if (!word)
        return std::nullopt;
    // The word's start counts from its block, so the block's position is added: block 200 and
    // start 12 give 212. Words at the same offset in different verses thus stay distinct.
    return cursor.block().position() + word->start;
}

std::vector<StrongsNumber> StrongsHover::numbers_at(const QPoint &point) const
{
    const std::optional<int> start = word_start(point);
    if (!start)
        return {};
    QTextCursor cursor = cursor_at(point);
    cursor.setPosition(*start);
    return strongs_numbers_at(cursor);
}

void StrongsHover::move(const QPoint &point, const QPoint &global)
{
    const std::optional<int> word = word_start(point);
    if (!prepared && word) {
        // Set before the hook runs and even when there is none, so the first word is the only
        // trigger.
        prepared = true;
        if (before_first_hover)
            before_first_hover();
    }
    // Moving within one word leaves its tooltip alone, and moving over empty space does not hide
    // it again and again.
    if (word == hovered_word)
        return;
    hovered_word = word;
    // At once rather than after the tooltip delay: the entry is what the pointer asks for.
    if (word && tooltip) {
        // The platform's tooltip palette ignores the theme: a dark page would get a pale tip.
        const QString theme = theme_key ? theme_key() : QString();
        // Setting a style sheet makes Qt restyle the widget, so it is done only when the theme
        // differs from the last one applied.
        if (theme != styled_theme) {
            styled_theme = theme;
            viewport->setStyleSheet(text_tooltip_rule(theme));
        }
        QToolTip::showText(global, tooltip(numbers_at(point)), viewport);
    } else
        QToolTip::hideText();
}

bool StrongsHover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        move(mouse->position().toPoint(), mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::Leave:
        // Forgetting the word lets the tooltip show again when the pointer comes back to the same
        // one.
        hovered_word.reset();
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        pressed_word = mouse->button() == Qt::LeftButton
                           ? word_start(mouse->position().toPoint())
                           : std::nullopt;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const std::optional<int> pressed = pressed_word;
        // Cleared before any early exit, so a press is used for one release at most.
        pressed_word.reset();
        if (mouse->button() != Qt::LeftButton || !pressed ||
            word_start(mouse->position().toPoint()) != pressed)
            break;
        QTextCursor cursor = cursor_at(mouse->position().toPoint());
        cursor.setPosition(*pressed);
        const std::vector<StrongsNumber> numbers = strongs_numbers_at(cursor);
        if (!numbers.empty() && clicked) {
            QToolTip::hideText();
            clicked(numbers);
        }
        break;
    }
    default:
        break;
    }
    // False lets the view handle the event as well, which keeps selection and links working.
    return false;
}

std::vector<StrongsNumber> strongs_numbers_at(const QTextCursor &cursor)
{
    if (cursor.isNull())
        return {};
    const ShownWord *word = strongs_word_at(*cursor.document(), cursor.position());
    return word ? word->numbers : std::vector<StrongsNumber>{};
}

} // namespace orvane
