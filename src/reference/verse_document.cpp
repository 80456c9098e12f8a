#include "reference/verse_document.h"

#include "common/rich_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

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
    bool has_long_word = false;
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
    qsizetype word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20 || (markup && (u == u'<' || u == u'&')) ||
            (c.isSpace() && (u != u' ' || text[i + 1].isSpace())))
            return {false, false};
        traits.needs_no_shaping = traits.needs_no_shaping && is_unshaped(u);
        word = u == u' ' ? 0 : word + 1;
        traits.has_long_word = traits.has_long_word || word > LONG_WORD;
    }
    return traits;
}

// Adds a zero-width space after every LONG_WORD characters without a break: the layout looks
// for a break opportunity from each line's start to the end of the word, so one long word costs
// the square of its length. `word` carries the length of the word so far from one run to the
// next.
void break_long_words(QString &text, qsizetype &word)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool breaks = c.isSpace() || c == QChar::LineSeparator || c.unicode() == 0x200B;
        word = breaks ? 0 : word + 1;
        if (word > LONG_WORD) {
            if (out.isEmpty())
                out = text.left(i);
            out += QChar(0x200B);
            word = 1;
        }
        if (!out.isEmpty())
            out += c;
    }
    if (!out.isEmpty())
        text = std::move(out);
}

// The inline styles a verse's markup may give its text.
QTextCharFormat kept_style(const QTextCharFormat &format)
{
    QTextCharFormat kept;
    if (format.hasProperty(QTextFormat::FontWeight))
        kept.setFontWeight(format.fontWeight());
    if (format.fontItalic())
        kept.setFontItalic(true);
    // A link's text is shown as text, without the look of a link.
    const bool link = format.isAnchor();
    if (format.fontUnderline() && !link)
        kept.setFontUnderline(true);
    if (format.fontStrikeOut())
        kept.setFontStrikeOut(true);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
        format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        kept.setVerticalAlignment(format.verticalAlignment());
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() == Qt::SolidPattern && !link)
        kept.setForeground(QColor(format.foreground().color()));
    return kept;
}

// One scratch document per thread for reading verse markup: parsing it alone is what confines
// it, and the document never loads what the markup names.
VerseDocument &scratch_document()
{
    thread_local VerseDocument document;
    return document;
}

// A reference whose book name holds white space HTML collapses, as the verse block's HTML shows
// it: read by the same parser, so the two agree to the character.
QString reference_as_html_shows(const QString &reference)
{
    VerseDocument &scratch = scratch_document();
    scratch.setHtml(QStringLiteral("<b>") + escape_rich_text(reference) + QStringLiteral("</b>"));
    QString shown = scratch.begin().text();
    scratch.clear();
    return shown;
}

QString css_of(const QTextCharFormat &format)
{
    QString css;
    if (format.hasProperty(QTextFormat::FontWeight))
        css += QStringLiteral("font-weight:%1;").arg(format.fontWeight());
    if (format.fontItalic())
        css += QStringLiteral("font-style:italic;");
    if (format.fontUnderline() || format.fontStrikeOut())
        css += QStringLiteral("text-decoration:%1%2;")
                   .arg(format.fontUnderline() ? QStringLiteral(" underline") : QString(),
                        format.fontStrikeOut() ? QStringLiteral(" line-through") : QString());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        css += QStringLiteral("vertical-align:super;");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        css += QStringLiteral("vertical-align:sub;");
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        css += QStringLiteral("color:%1;").arg(format.foreground().color().name());
    return css;
}

// The formats of one verse block. Built once per kind and reused, since a format that is used
// again keeps its hash and is found at once in the document's format table.
class BlockFormats
{
public:
    BlockFormats(const HighlightColors &colors, const VerseDisplay &display, const QFont &font)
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
        found.setFontWeight(QFont::Bold);
        found.setBackground(QColor(colors.background));
        found.setForeground(QColor(colors.foreground));
        raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        raised.setProperty(RAISED_NUMBERS_PROPERTY, true);
        jesus.setForeground(display.words_of_jesus);
        added.setFontItalic(true);
        divine.setFontCapitalization(QFont::SmallCaps);
        // Small capitals make only lower-case letters small; a name printed in capitals
        // ("LORD") gets its letters after the first drawn at the small letters' height.
        divine_capital = divine;
        if (font.pointSizeF() > 0)
            divine_capital.setFontPointSize(font.pointSizeF() * SMALL_CAPITAL_SCALE);
        else if (font.pixelSize() > 0)
            divine_capital.setProperty(QTextFormat::FontPixelSize,
                                       qRound(font.pixelSize() * SMALL_CAPITAL_SCALE));
        note = raised;
        note.setFontWeight(QFont::Bold);
        title.setFontItalic(true);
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

    // The style a mark's kind lays over the verse's text format. A bookmarked verse keeps the
    // highlight's text colour, which is the one chosen to read on the highlight.
    const QTextCharFormat *style(TextMark::Kind kind, bool bookmarked) const
    {
        switch (kind) {
        case TextMark::Kind::Found:
            return &found;
        case TextMark::Kind::WordsOfJesus:
            return bookmarked ? nullptr : &jesus;
        case TextMark::Kind::Added:
            return &added;
        case TextMark::Kind::DivineName:
            return &divine;
        case TextMark::Kind::StrongsWord:
        case TextMark::Kind::NoteMarker:
        case TextMark::Kind::Title:
            return nullptr;
        }
        return nullptr;
    }

    static constexpr double SMALL_CAPITAL_SCALE = 0.78;

    const QTextCharFormat plain;
    QTextCharFormat breaks;
    QTextCharFormat found;  // merged over a found word
    QTextCharFormat raised; // merged over the numbers after a word
    QTextCharFormat jesus;
    QTextCharFormat added;
    QTextCharFormat divine;
    QTextCharFormat divine_capital; // a capital after the first letter of the divine name
    QTextCharFormat note;           // a note's marker
    QTextCharFormat title;

private:
    Pair pairs[8];
};

// Appends text to an insertion in progress, cutting it where its format changes: pieces that
// look alike go in as one insertion.
class PendingText
{
public:
    PendingText(QTextCursor &target, const QTextCharFormat &first_format)
        : cursor(target), format(first_format)
    {
    }
    ~PendingText() { flush(); }

    void add(QStringView text, const QTextCharFormat &piece_format)
    {
        if (piece_format != format) {
            flush();
            format = piece_format;
        }
        pending += text;
    }
    void flush()
    {
        if (!pending.isEmpty())
            cursor.insertText(pending, format);
        pending.resize(0);
    }
    int size() const { return int(pending.size()); }

private:
    QTextCursor &cursor;
    QTextCharFormat format;
    QString pending;
};

// Adds text[from, to) in `format`; inside a divine name (whose first letter is at `divine_start`,
// or -1 for none) the capitals after its first letter are drawn small.
void add_piece(PendingText &out,
               const QString &text,
               qsizetype from,
               qsizetype to,
               const QTextCharFormat &format,
               qsizetype divine_start,
               const BlockFormats &formats)
{
    if (divine_start < 0) {
        out.add(QStringView(text).sliced(from, to - from), format);
        return;
    }
    QTextCharFormat capital = format;
    capital.merge(formats.divine_capital);
    qsizetype run = from;
    for (qsizetype i = from; i <= to; ++i) {
        const bool small = i < to && i > divine_start && text[i].isUpper();
        const bool run_small = run < to && run > divine_start && text[run].isUpper();
        if (i == to || small != run_small) {
            if (i > run)
                out.add(QStringView(text).sliced(run, i - run), run_small ? capital : format);
            run = i;
        }
    }
}

// The format of text[from, to) under the marks of `marks` over it, merged in their order, and
// where the divine name over it starts (-1 for none).
std::pair<QTextCharFormat, qsizetype> piece_format(const std::vector<const TextMark *> &marks,
                                                   qsizetype from,
                                                   qsizetype to,
                                                   const QTextCharFormat &text_format,
                                                   const BlockFormats &formats,
                                                   bool bookmarked)
{
    QTextCharFormat format = text_format;
    qsizetype divine_start = -1;
    for (const TextMark *mark : marks) {
        if (mark->start <= from && to <= mark->start + mark->length) {
            if (const QTextCharFormat *style = formats.style(mark->kind, bookmarked))
                format.merge(*style);
            if (mark->kind == TextMark::Kind::DivineName)
                divine_start = mark->start;
        }
    }
    return {format, divine_start};
}

// A walk over a text's cuts in order with the marks over each piece. The marks, ordered by start,
// come in as the walk reaches them and leave at their end, so a verse of n marks costs steps in
// proportion to n rather than n for each of its pieces (a tagged chapter has a mark a word).
class MarkWalk
{
public:
    explicit MarkWalk(const std::vector<TextMark> &all) : marks(all) {}

    // Moves to the next cut; over() still holds the marks over the piece before it.
    void reach(qsizetype at)
    {
        first = next;
        while (next < marks.size() && marks[next].start <= at)
            ++next;
    }
    // The marks starting at the cut reached.
    std::span<const TextMark> starting() const { return {marks.data() + first, next - first}; }
    // Starts the piece after the cut reached at `at`.
    void enter(qsizetype at)
    {
        std::erase_if(covering,
                      [at](const TextMark *mark) { return mark->start + mark->length <= at; });
        for (const TextMark &mark : starting())
            if (mark.length > 0)
                covering.push_back(&mark);
    }
    const std::vector<const TextMark *> &over() const { return covering; }
    size_t index_of(const TextMark &mark) const { return size_t(&mark - marks.data()); }

private:
    const std::vector<TextMark> &marks;
    size_t first = 0;
    size_t next = 0;
    std::vector<const TextMark *> covering; // in the marks' order, which is their merging order
};

// A title's line: its text in the title's style with the spans within it.
void append_title(QTextCursor &cursor,
                  const TextMark &title,
                  const QTextCharFormat &text_format,
                  const BlockFormats &formats,
                  bool bookmarked)
{
    QTextCharFormat base = text_format;
    base.merge(formats.title);
    PendingText out(cursor, base);
    const std::vector<qsizetype> cuts = mark_cuts(title.inner, title.text.size());
    // A title holds a few spans, in no promised order: each piece looks at all of them.
    std::vector<const TextMark *> inner;
    for (const TextMark &span : title.inner)
        inner.push_back(&span);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const auto [format, divine_start] =
            piece_format(inner, cuts[c], cuts[c + 1], base, formats, bookmarked);
        add_piece(out, title.text, cuts[c], cuts[c + 1], format, divine_start, formats);
    }
}

bool is_heading_title(const TextMark &mark)
{
    return mark.kind == TextMark::Kind::Title && mark.start == 0;
}

// Inserts a verse's shown words with its marks: the text cut where a mark starts or ends, each
// piece in the text's format merged with the styles of the marks over it, the raised numbers
// after their words, the notes' markers where they stand and a title after the verse on a line
// of its own. Pieces that look alike go in as one insertion, so numbers hidden cost what the
// untagged text costs. The block keeps where its Strong's words and notes stand.
void append_marked_text(QTextCursor &cursor,
                        const MarkedVerse &shown,
                        const QTextCharFormat &text_format,
                        const BlockFormats &formats,
                        const VerseDisplay &display,
                        bool bookmarked)
{
    const QString &text = shown.text;
    const std::vector<qsizetype> cuts = mark_cuts(shown.marks, text.size());

    auto data = std::make_unique<VerseBlockData>();
    const int block_start = cursor.block().position();
    // Each Strong's word's shown start, filled in as the text reaches it.
    std::vector<int> word_start(shown.marks.size(), -1);
    PendingText pending(cursor, text_format);
    const auto here = [&] { return cursor.position() - block_start + pending.size(); };
    MarkWalk walk(shown.marks);
    const auto end_word = [&](const TextMark &mark, qsizetype at) {
        if (mark.kind != TextMark::Kind::StrongsWord || mark.start + mark.length != at)
            return;
        const size_t m = walk.index_of(mark);
        if (word_start[m] < 0)
            word_start[m] = here();
        if (display.strongs_numbers && !mark.numbers.empty()) {
            pending.flush();
            QTextCharFormat format = text_format;
            format.merge(formats.raised);
            cursor.insertText(raised_numbers_text(mark.numbers), format);
        }
        // A marker whose numbers are hidden shows nothing to point at.
        if (here() > word_start[m])
            data->words.push_back({word_start[m], here(), mark.numbers});
    };
    // At a cut the walk has reached: the words that end there (those over the piece before it,
    // then the untranslated markers standing there, in the marks' order), then the notes and
    // titles standing there.
    const auto end_marks_at = [&](qsizetype at) {
        for (const TextMark *mark : walk.over())
            end_word(*mark, at);
        for (const TextMark &mark : walk.starting())
            if (mark.length == 0)
                end_word(mark, at);
        for (const TextMark &mark : walk.starting()) {
            if (mark.kind != TextMark::Kind::NoteMarker)
                continue;
            pending.flush();
            QTextCharFormat format = text_format;
            format.merge(formats.note);
            const int start = here();
            cursor.insertText(QString(NOTE_MARKER), format);
            data->notes.push_back({start, here(), mark.text, mark.references});
        }
        for (const TextMark &mark : walk.starting()) {
            if (mark.kind != TextMark::Kind::Title || is_heading_title(mark))
                continue;
            pending.flush();
            cursor.insertText(QString(QChar::LineSeparator), text_format);
            append_title(cursor, mark, text_format, formats, bookmarked);
        }
    };
    // An untranslated marker or a note at the very start has no piece before it.
    walk.reach(0);
    end_marks_at(0);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const qsizetype from = cuts[c];
        const qsizetype to = cuts[c + 1];
        walk.enter(from);
        for (const TextMark &mark : walk.starting()) {
            const size_t m = walk.index_of(mark);
            if (word_start[m] < 0 && mark.kind == TextMark::Kind::StrongsWord)
                word_start[m] = here();
        }
        const auto [format, divine_start] =
            piece_format(walk.over(), from, to, text_format, formats, bookmarked);
        add_piece(pending, text, from, to, format, divine_start, formats);
        walk.reach(to);
        end_marks_at(to);
    }
    pending.flush();
    if (!data->words.empty() || !data->notes.empty())
        cursor.block().setUserData(data.release());
}

} // namespace

bool reads_same_as_html(const QString &text)
{
    return text_traits(text, true).reads_same_as_html;
}

VerseDocument::VerseDocument(QObject *parent) : QTextDocument(parent)
{
    // A provider set for the whole process would otherwise be asked first.
    setResourceProvider([](const QUrl &) { return QVariant(); });
}

QVariant VerseDocument::loadResource(int, const QUrl &)
{
    return {};
}

std::vector<VerseRun> verse_text_runs(const QString &text)
{
    std::vector<VerseRun> runs;
    qsizetype word = 0;
    const TextTraits traits = text_traits(text, true);
    if (traits.reads_same_as_html) {
        runs.push_back({text, {}});
        if (traits.has_long_word)
            break_long_words(runs.back().text, word);
        return runs;
    }

    // Control characters show nothing, and a NUL would end the parser's reading early.
    QString source = text;
    source.removeIf(
        [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    VerseDocument &scratch = scratch_document();
    scratch.setHtml(source);
    bool pending_break = false;
    for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next()) {
        bool block_has_text = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            QString piece = fragment.text();
            if (piece.contains(QChar::ObjectReplacementCharacter)) {
                // A dropped picture leaves the spaces around it, which HTML would have joined.
                piece.remove(QChar::ObjectReplacementCharacter);
                while (piece.contains(QStringLiteral("  ")))
                    piece.replace(QStringLiteral("  "), QStringLiteral(" "));
            }
            // HTML shows no space after a line break, nor two in a row.
            const bool after_break =
                pending_break || (!runs.empty() && runs.back().text.endsWith(QChar::LineSeparator));
            if (after_break || (!runs.empty() && runs.back().text.endsWith(u' ')))
                while (piece.startsWith(u' '))
                    piece.remove(0, 1);
            if (piece.isEmpty())
                continue;
            if (pending_break) {
                piece.prepend(QChar::LineSeparator);
                pending_break = false;
            }
            break_long_words(piece, word);
            const QTextCharFormat style = kept_style(fragment.charFormat());
            if (!runs.empty() && runs.back().format == style)
                runs.back().text += piece;
            else
                runs.push_back({std::move(piece), style});
            block_has_text = true;
        }
        pending_break = pending_break || (block_has_text && !runs.empty());
    }
    scratch.clear();
    // White space next to a dropped picture may start or end the text; the view's HTML would
    // drop it there.
    while (!runs.empty()) {
        QString &first = runs.front().text;
        while (first.startsWith(u' '))
            first.remove(0, 1);
        if (!first.isEmpty())
            break;
        runs.erase(runs.begin());
    }
    while (!runs.empty()) {
        QString &last = runs.back().text;
        while (last.endsWith(u' '))
            last.chop(1);
        if (!last.isEmpty())
            break;
        runs.pop_back();
    }
    return runs;
}

QString confined_verse_html(const QString &text)
{
    const TextTraits traits = text_traits(text, true);
    if (traits.reads_same_as_html && !traits.has_long_word)
        return text;
    QString html;
    for (const VerseRun &run : verse_text_runs(text)) {
        QString escaped = run.text.toHtmlEscaped();
        escaped.replace(QChar::LineSeparator, QStringLiteral("<br>"));
        const QString css = css_of(run.format);
        if (css.isEmpty())
            html += escaped;
        else
            html += QStringLiteral("<span style=\"") + css + QStringLiteral("\">") + escaped +
                    QStringLiteral("</span>");
    }
    return html;
}

void append_reader_verse_paragraphs(QTextDocument &document,
                                    const std::vector<const Verse *> &verses,
                                    const QSet<QString> &bookmarks,
                                    const HighlightColors &colors,
                                    bool after_heading,
                                    const VerseDisplay &display)
{
    // Every text is checked before the document is touched; what the check learns about
    // shaping is kept for the second pass.
    // Verses whose text needs more than a plain insertion (markup, white space HTML would
    // collapse, a long word) are marked; their runs are made as they are inserted.
    std::vector<bool> text_unshaped(verses.size());
    std::vector<bool> text_as_runs(verses.size());
    std::vector<bool> book_collapses(verses.size());
    // The shown words of verses with marks; the others show their text as it is.
    std::vector<std::optional<MarkedVerse>> marked(verses.size());
    for (size_t i = 0; i < verses.size(); ++i) {
        const Verse &verse = *verses[i];
        book_collapses[i] = !text_traits(verse.book_name, false).reads_same_as_html;
        if (!display.sources.empty() || verse.text.contains(u'{')) {
            MarkedVerse shown = marked_verse(verse, display.sources);
            if (!shown.marks.empty())
                marked[i] = std::move(shown);
        }
        const TextTraits traits = text_traits(marked[i] ? marked[i]->text : verse.text, true);
        text_unshaped[i] = traits.needs_no_shaping;
        text_as_runs[i] = !traits.reads_same_as_html || traits.has_long_word;
    }

    const QChar line_break = QChar::LineSeparator;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool new_paragraph = !cursor.block().text().isEmpty();
    const BlockFormats formats(colors, display, document.defaultFont());
    // One run per format: each insertion is a step in the document's fragment tree, and each
    // run a separate item for the layout to shape.
    QString reference;
    QString run;
    for (size_t i = 0; i < verses.size(); ++i) {
        const Verse &verse = *verses[i];
        reference.resize(0);
        append_verse_reference(reference, verse);
        const bool bookmarked = bookmarks.contains(reference);
        if (book_collapses[i])
            reference = reference_as_html_shows(reference);
        const BlockFormats::Pair &block =
            formats.get(needs_no_shaping(reference), text_unshaped[i], bookmarked);
        if (new_paragraph)
            cursor.insertBlock(QTextBlockFormat(), formats.plain);
        new_paragraph = true;
        if (after_heading) {
            cursor.insertText(QString(line_break), formats.breaks);
            after_heading = false;
        }
        if (marked[i]) {
            // A psalm's title heads its first verse on a line of its own, inside the verse's
            // block, so a click on it still finds the verse.
            for (const TextMark &mark : marked[i]->marks) {
                if (!is_heading_title(mark))
                    continue;
                append_title(cursor, mark, block.text, formats, bookmarked);
                cursor.insertText(QString(line_break), bookmarked ? block.text : formats.breaks);
            }
        }
        cursor.insertText(reference, block.reference);
        run.resize(0);
        run += line_break;
        if (marked[i] && !text_as_runs[i]) {
            cursor.insertText(run, block.text);
            run.resize(0);
            append_marked_text(cursor, *marked[i], block.text, formats, display, bookmarked);
        } else if (text_as_runs[i]) {
            cursor.insertText(run, block.text);
            run.resize(0);
            for (const VerseRun &piece : verse_text_runs(marked[i] ? marked[i]->text : verse.text)) {
                QTextCharFormat format = block.text;
                format.merge(piece.format);
                // A bookmarked verse keeps the highlight's colours, so it stays readable.
                if (bookmarked)
                    format.setForeground(block.text.foreground());
                cursor.insertText(piece.text, format);
            }
        } else {
            run += verse.text;
        }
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
}

} // namespace orvane

namespace orvane {

const ShownWord *strongs_word_at(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const auto *data = dynamic_cast<const VerseBlockData *>(block.userData());
    if (!data)
        return nullptr;
    const int at = position - block.position();
    for (const ShownWord &word : data->words) {
        if (word.start <= at && at <= word.end)
            return &word;
    }
    return nullptr;
}

const ShownNote *note_at(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const auto *data = dynamic_cast<const VerseBlockData *>(block.userData());
    if (!data)
        return nullptr;
    const int at = position - block.position();
    for (const ShownNote &note : data->notes) {
        if (note.start <= at && at <= note.end)
            return &note;
    }
    return nullptr;
}

std::optional<QString> words_only(const QTextDocument &document, int from, int to)
{
    QString text;
    bool first = true;
    bool left_out = false;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (!first)
            text += u'\n';
        first = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end)
                continue;
            if (fragment.charFormat().hasProperty(RAISED_NUMBERS_PROPERTY))
                left_out = true;
            else
                text += fragment.text().mid(start - fragment.position(), end - start);
        }
    }
    if (!left_out)
        return std::nullopt;
    // As QTextDocument::toPlainText() gives them.
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text;
}

void remove_raised_numbers(QTextDocument &document)
{
    // Found first and removed from the end, so the positions still to remove stay valid.
    std::vector<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().hasProperty(RAISED_NUMBERS_PROPERTY))
                ranges.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

} // namespace orvane
