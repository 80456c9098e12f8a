#include "reference/verse_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace orvane {

namespace {

// Scripts whose letters look right without OpenType shaping: shaping there only adds kerning
// and ligatures. Arabic, Hebrew and the Indic scripts need it to be readable.
bool is_unshaped(char16_t u)
{
    return u < 0x0300 || (u >= 0x0370 && u < 0x0530) || (u >= 0x1E00 && u < 0x2070);
}

bool needs_no_shaping(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return is_unshaped(c.unicode()); });
}

struct TextTraits
{
    bool reads_same_as_html = true;
    bool needs_no_shaping = true;
};

// One pass over a text, since a big search asks this of millions of characters. It reads the
// same as HTML when HTML would collapse none of its white space (none at either end, no control
// character, no run of spaces, no space other than U+0020) and, with `markup` set, when it holds
// no '<' and no '&'.
TextTraits text_traits(const QString &text, bool markup)
{
    TextTraits traits;
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        return {false, false};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20 || (markup && (u == u'<' || u == u'&')) ||
            (c.isSpace() && (u != u' ' || text[i + 1].isSpace())))
            return {false, false};
        traits.needs_no_shaping = traits.needs_no_shaping && is_unshaped(u);
    }
    return traits;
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
        // Line breaks show no glyph, so shaping them only costs time.
        breaks.setFontStyleStrategy(QFont::PreferNoShaping);
    }

    struct Pair
    {
        QTextCharFormat reference;
        QTextCharFormat text;
    };

    const Pair &get(bool reference_unshaped, bool text_unshaped, bool bookmarked) const
    {
        return pairs[(bookmarked ? 1 : 0) | (reference_unshaped ? 2 : 0) | (text_unshaped ? 4 : 0)];
    }

    const QTextCharFormat plain;
    QTextCharFormat breaks;

private:
    Pair pairs[8];
};

} // namespace

bool reads_same_as_html(const QString &text)
{
    return text_traits(text, true).reads_same_as_html;
}

bool append_reader_verse_paragraphs(QTextDocument &document,
                                    const std::vector<const Verse *> &verses,
                                    const QSet<QString> &bookmarks,
                                    const HighlightColors &colors,
                                    bool after_heading)
{
    // Every text is checked before the document is touched; what the check learns about
    // shaping is kept for the second pass.
    std::vector<bool> text_unshaped(verses.size());
    for (size_t i = 0; i < verses.size(); ++i) {
        const Verse &verse = *verses[i];
        const TextTraits traits = text_traits(verse.text, true);
        if (!traits.reads_same_as_html || !text_traits(verse.book_name, false).reads_same_as_html)
            return false;
        text_unshaped[i] = traits.needs_no_shaping;
    }

    const QChar line_break = QChar::LineSeparator;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool new_paragraph = !cursor.block().text().isEmpty();
    const BlockFormats formats(colors);
    // One run per format: each insertion is a step in the document's fragment tree, and each
    // run a separate item for the layout to shape.
    QString reference;
    QString run;
    for (size_t i = 0; i < verses.size(); ++i) {
        const Verse &verse = *verses[i];
        reference.resize(0);
        append_verse_reference(reference, verse);
        const bool bookmarked = bookmarks.contains(reference);
        const BlockFormats::Pair &block =
            formats.get(needs_no_shaping(reference), text_unshaped[i], bookmarked);
        if (new_paragraph)
            cursor.insertBlock(QTextBlockFormat(), formats.plain);
        new_paragraph = true;
        if (after_heading) {
            cursor.insertText(QString(line_break), formats.breaks);
            after_heading = false;
        }
        cursor.insertText(reference, block.reference);
        run.resize(0);
        run += line_break;
        run += verse.text;
        // The closing breaks carry no highlight, so they share the text's run only when it has
        // none: they look alike either way.
        if (bookmarked) {
            cursor.insertText(run, block.text);
            run.resize(0);
        }
        run += line_break;
        run += line_break;
        cursor.insertText(run, bookmarked ? formats.breaks : block.text);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace orvane
