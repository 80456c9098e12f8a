#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The one pattern by which every window finds "{book} {chapter}:{verse}" references in shown
// text. Group 1 is the book (an optional leading 1, 2 or 3, then words of ASCII letters separated
// by single white space), group 2 the chapter, group 3 the verse. \s matches any Unicode white
// space, including the line and paragraph separators U+2028 and U+2029 that text views report
// for line and paragraph breaks; \d matches decimal digits.
const QRegularExpression &reference_pattern();

// The reference text of one match: group 1 trimmed, a space, "{chapter}:{verse}".
QString reference_from_match(const QRegularExpressionMatch &match);

// The references in `text` (a selection, for example), in order of appearance, without repeats.
// Line and paragraph separators count as spaces. The book takes as many words as stand before
// the numbers with one space each, so "see John 3:16" gives "see John 3:16".
QStringList extract_references(const QString &text);

// The reference of the verse at `offset` within one paragraph of a text view.
//
// `block_text` is that paragraph as QTextBlock::text() gives it (line breaks inside it are
// U+2028; it holds no paragraph separator), and `offset` is the position within it
// (QTextCursor::positionInBlock()). A view caller does:
//     const QTextCursor cursor = view->cursorForPosition(point);
//     get_reference_at_cursor(cursor.block().text(), cursor.positionInBlock());
//
// The first match whose span holds the offset (start <= offset <= end) wins; else the last match
// that starts at or before it; else, when the offset lies before every match, the first match.
// An empty paragraph or one without matches gives none. Since each verse block puts its
// reference above its text, a click on a verse's text gives that verse.
std::optional<QString> get_reference_at_cursor(const QString &block_text, qsizetype offset);

} // namespace orvane
