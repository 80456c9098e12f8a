#include "reference/verse_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace orvane {

namespace {

// Scripts whose letters look right without OpenType shaping: shaping there only adds kerning
// and ligatures. Arabic, Hebrew and the Indic scripts need it to be readable.
bool needs_no_shaping(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x0300 || (u >= 0x0370 && u < 0x0530) || (u >= 0x1E00 && u < 0x2070);
    });
}

bool collapses_no_space(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20)
            return false;
        if (c.isSpace() && (c != u' ' || text[i + 1].isSpace()))
            return false;
    }
    return true;
}

// The formats of one verse block. Built once per kind and reused, since a format that is used
// again keeps its hash and is found at once in the document's format table.
class BlockFormats
{
public:
    explicit BlockFormats(const HighlightColors &colors)
    {
        for (int kind = 0; kind < 8; ++kind) {
            const bool bookmarked = kind & 1;
            Pair &pair = pairs[kind];
            pair.reference.setFontWeight(QFont::Bold);
            if (bookmarked) {
                for (QTextCharFormat *format : {&pair.reference, &pair.text}) {
                    format->setBackground(QColor(colors.background));
                    format->setForeground(QColor(colors.foreground));
                }
            }
            if (kind & 2)
                pair.reference.setFontStyleStrategy(QFont::PreferNoShaping);
            if (kind & 4)
                pair.text.setFontStyleStrategy(QFont::PreferNoShaping);
        }
    }

    struct Pair
    {
        QTextCharFormat reference;
        QTextCharFormat text;
    };

    const Pair &get(const QString &reference, const QString &text, bool bookmarked) const
    {
        return pairs[(bookmarked ? 1 : 0) | (needs_no_shaping(reference) ? 2 : 0) |
                     (needs_no_shaping(text) ? 4 : 0)];
    }

    const QTextCharFormat plain;

private:
    Pair pairs[8];
};

} // namespace

bool reads_same_as_html(const QString &text)
{
    return !text.contains(u'<') && !text.contains(u'&') && collapses_no_space(text);
}

bool append_reader_verse_paragraphs(QTextDocument &document,
                                    const std::vector<const Verse *> &verses,
                                    const QSet<QString> &bookmarks,
                                    const HighlightColors &colors,
                                    bool after_heading)
{
    for (const Verse *verse : verses) {
        if (!reads_same_as_html(verse->text) || !collapses_no_space(verse->book_name))
            return false;
    }

    const QString line_break(QChar::LineSeparator);
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool new_paragraph = !cursor.block().text().isEmpty();
    const BlockFormats formats(colors);
    for (const Verse *verse : verses) {
        const QString reference = verse_reference(*verse);
        const BlockFormats::Pair &block =
            formats.get(reference, verse->text, bookmarks.contains(reference));
        if (new_paragraph)
            cursor.insertBlock(QTextBlockFormat(), formats.plain);
        new_paragraph = true;
        if (after_heading) {
            cursor.insertText(line_break, formats.plain);
            after_heading = false;
        }
        cursor.insertText(reference, block.reference);
        cursor.insertText(line_break + verse->text, block.text);
        cursor.insertText(line_break + line_break, formats.plain);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace orvane
