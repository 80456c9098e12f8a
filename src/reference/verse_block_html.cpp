/*
 * Turns verses, and references with their text, into HTML strings for rich-text views, in several
 * layouts. The functions keep no state: bookmarks, colours, fonts and study settings come in as
 * arguments. verse_reference() gives the text that heads a verse's block and is also the key
 * looked up in the bookmarks, so the two change together. Study text takes a longer path:
 * marked_verse() yields words and marks, and marked_html() draws the words piece by piece, giving
 * each piece the tags of the marks that cover it. References are escaped; the concordance, subject
 * index and topical blocks take their text as ready markup.
 */
#include "reference/verse_block_html.h"

#include "reference/verse_document.h"
#include "themes/contrast.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>

namespace orvane {

namespace {

void append_number(QString &out, int number)
{
    // Sixteen characters hold any 32-bit int, whose longest form, -2147483648, takes 11, so the
    // error code needs no check. No terminator is written: for 119 `end` lies 3 past the start,
    // and that length is what gets appended.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out.append(QLatin1StringView(digits, end - digits));
}

} // namespace

QString verse_reference(const Verse &verse)
{
    QString reference;
    append_verse_reference(reference, verse);
    return reference;
}

void append_verse_reference(QString &out, const Verse &verse)
{
    // The 12 is room for the space, the colon and the digits, " 3:16" needing 5; a longer
    // reference would only cost a reallocation. Nothing is cleared here, so a caller that reuses
    // the string empties it first.
    out.reserve(out.size() + verse.book_name.size() + 12);
    out += verse.book_name;
    out += u' ';
    append_number(out, verse.chapter);
    out += u':';
    append_number(out, verse.verse);
}

HighlightColors highlight_colors(const Theme &theme)
{
    // Settled before the text colour, whose legibility is judged against this background, fallback
    // included.
    const QString background =
        theme.accent_color.isEmpty() ? QStringLiteral("#4a4a2a") : theme.accent_color;
    const QString text = theme.text_fg.isEmpty() ? QStringLiteral("white") : theme.text_fg;
    // Several themes' text colour vanishes on their accent colour.
    return {background, legible_text_color(text, background, theme)};
}

// The bookmark test is an exact string match on the unescaped reference. In a bookmarked verse the
// two closing line breaks stay outside the span, so the gap below is not highlighted.
QString reader_verse_block(const Verse &verse,
                           const QSet<QString> &bookmarks,
                           const HighlightColors &colors)
{
    const QString reference = verse_reference(verse);
    const QString body = QStringLiteral("<b>") + escape_rich_text(reference) +
                         QStringLiteral("</b><br>") + confined_verse_html(verse.text);
    if (!bookmarks.contains(reference))
        return body + QStringLiteral("<br><br>");
    return QStringLiteral("<span style=\"background-color: ") + colors.background +
           QStringLiteral("; color: ") + colors.foreground + QStringLiteral("; padding: 2px;\">") +
           body + QStringLiteral("</span><br><br>");
}

QString as_paragraph(const QString &block_html)
{
    return QStringLiteral("<div>") + block_html + QStringLiteral("</div>");
}

QString reader_verse_paragraphs(const std::vector<const Verse *> &verses,
                                const QSet<QString> &bookmarks,
                                const HighlightColors &colors)
{
    QString html;
    html.reserve(qsizetype(verses.size()) * 256);
    for (const Verse *verse : verses)
        html += as_paragraph(reader_verse_block(*verse, bookmarks, colors));
    return html;
}

QString book_heading_html(const QString &book)
{
    return QStringLiteral("<h2>") + escape_rich_text(book) + QStringLiteral("</h2>");
}

QString reader_book_html(const QString &book,
                         const std::vector<const Verse *> &verses,
                         const QSet<QString> &bookmarks,
                         const HighlightColors &colors)
{
    // Returning here keeps front() and begin() + 1 below valid. With a single verse the remaining
    // range is empty and adds nothing.
    if (verses.empty())
        return book_heading_html(book) + QStringLiteral("<br>");
    return book_heading_html(book) +
           as_paragraph(QStringLiteral("<br>") +
                        reader_verse_block(*verses.front(), bookmarks, colors)) +
           reader_verse_paragraphs({verses.begin() + 1, verses.end()}, bookmarks, colors);
}

} // namespace orvane

namespace orvane {

QString verse_words_html(const Verse &verse, bool strongs_numbers)
{
    if (!verse.text.contains(u'{'))
        return verse.text;
    const MarkedVerse shown = marked_verse(verse);
    if (!strongs_numbers)
        return shown.text;
    QString html;
    html.reserve(shown.text.size() * 2);
    qsizetype done = 0;
    for (const TextMark &mark : shown.marks) {
        const qsizetype end = mark.start + mark.length;
        // A mark without numbers has nothing to raise, and one that ends before `done` would ask
        // for a slice of negative length. For "God made" with numbered words at 0 (length 3) and 4
        // (length 4), `done` goes 0, 3, 8: "God", its numbers, " made", its numbers, and an empty
        // tail.
        if (mark.kind != TextMark::Kind::StrongsWord || mark.numbers.empty() || end < done)
            continue;
        html += QStringView(shown.text).sliced(done, end - done);
        html += QStringLiteral("<sup>") + raised_numbers_text(mark.numbers) + QStringLiteral("</sup>");
        done = end;
    }
    html += QStringView(shown.text).sliced(done);
    return html;
}

namespace {

// Opens the HTML of the styles `mark` lays over text.
QString study_style_open(const TextMark &mark, const StudyTextHtml &study, bool bookmarked)
{
    switch (mark.kind) {
    case TextMark::Kind::WordsOfJesus:
        // The highlight's text colour has to hold on a bookmarked verse, so no colour is laid over
        // it there.
        return bookmarked ? QString()
                          : QStringLiteral("<span style=\"color: %1;\">").arg(study.words_of_jesus);
    case TextMark::Kind::Added:
        return QStringLiteral("<i>");
    case TextMark::Kind::DivineName:
        return QStringLiteral("<span style=\"font-variant: small-caps;\">");
    default:
        return {};
    }
}

// Has to match study_style_open() kind for kind, with the same test of `bookmarked`, or tags would
// be left unbalanced.
QString study_style_close(const TextMark &mark, bool bookmarked)
{
    switch (mark.kind) {
    case TextMark::Kind::WordsOfJesus:
        return bookmarked ? QString() : QStringLiteral("</span>");
    case TextMark::Kind::Added:
        return QStringLiteral("</i>");
    case TextMark::Kind::DivineName:
        return QStringLiteral("</span>");
    default:
        return {};
    }
}

// text[from, to) escaped; inside a divine name starting at `divine_start` (else -1) its
// capitals after the first letter drawn small.
QString piece_html(const QString &text,
                   qsizetype from,
                   qsizetype to,
                   qsizetype divine_start,
                   const StudyTextHtml &study)
{
    // Without a divine name, or with no pixel size set (the default is 0), the piece is escaped in
    // one go.
    if (divine_start < 0 || study.pixel_size <= 0)
        return escape_rich_text(text.mid(from, to - from));
    QString html;
    // At a pixel size of 20 this gives 15.6, rounded to 16.
    const QString small = QStringLiteral("<span style=\"font-size: %1px;\">")
                              .arg(qRound(study.pixel_size * 0.78));
    bool in_small = false;
    for (qsizetype i = from; i < to; ++i) {
        // Compares with the start of the name, not of the piece: when another mark cuts a name in
        // two, the second piece gets no large first letter. With "LORD" starting at 10, L keeps
        // its size and 11 to 13 go into one small span.
        const bool wanted = i > divine_start && text[i].isUpper();
        if (wanted != in_small)
            html += wanted ? small : QStringLiteral("</span>");
        in_small = wanted;
        html += escape_rich_text(QString(text[i]));
    }
    if (in_small)
        html += QStringLiteral("</span>");
    return html;
}

// A text with the span kinds of `marks` drawn over it (a title's or a verse's), and what stands
// at each cut: `at_cut(position)` gives the HTML to put there.
QString marked_html(const QString &text,
                    const std::vector<TextMark> &marks,
                    const StudyTextHtml &study,
                    bool bookmarked,
                    const std::function<QString(qsizetype)> &at_cut = {})
{
    const std::vector<qsizetype> cuts = mark_cuts(marks, text.size());
    QString html;
    // The loop asks only for what stands at the end of a piece, so the start of the text is asked
    // for here.
    if (at_cut)
        html += at_cut(0);
    // Each piece opens and closes its own tags, so overlapping marks do not produce crossed tags.
    // With cuts 0, 5, 10 and 20, an added passage over 0 to 10 and words of Jesus over 5 to 20,
    // the piece 5 to 10 carries both styles and its neighbours one each.
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const qsizetype from = cuts[c];
        const qsizetype to = cuts[c + 1];
        QString open;
        QString close;
        qsizetype divine_start = -1;
        for (const TextMark &mark : marks) {
            // Keeps only the marks that cover the whole piece; a mark of length 0 is a point and
            // styles nothing.
            if (mark.length == 0 || mark.start > from || to > mark.start + mark.length)
                continue;
            open += study_style_open(mark, study, bookmarked);
            // Prepending closes the tags in the reverse order of their opening.
            close.prepend(study_style_close(mark, bookmarked));
            if (mark.kind == TextMark::Kind::DivineName)
                divine_start = mark.start;
        }
        html += open + piece_html(text, from, to, divine_start, study) + close;
        if (at_cut)
            html += at_cut(to);
    }
    return html;
}

QString title_html(const TextMark &title, const StudyTextHtml &study, bool bookmarked)
{
    // The marks in `inner` count their offsets from the start of the title, not of the verse. No
    // at_cut is passed, so number and note marks in a title add no HTML.
    return QStringLiteral("<i>") + marked_html(title.text, title.inner, study, bookmarked) +
           QStringLiteral("</i>");
}

} // namespace

QString verse_words_html(const Verse &verse,
                         bool strongs_numbers,
                         const StudyTextHtml &study,
                         bool bookmarked,
                         QString *heading)
{
    // This return and the next leave `heading` as it was; parallel_verse_block() hands in an empty
    // one.
    if (!study.source)
        return verse_words_html(verse, strongs_numbers);
    const MarkedVerse shown = marked_verse(verse, {&study.source, 1});
    // Offsets into text with markup of its own would land inside its tags.
    if (!reads_same_as_html(shown.text))
        return verse_words_html(verse, strongs_numbers);
    // Order matters where several marks share a position: numbers belong to the word that ends
    // here and come first, then the notes, then a title that precedes the next words.
    const auto at_cut = [&](qsizetype at) {
        QString html;
        for (const TextMark &mark : shown.marks) {
            if (mark.start + mark.length == at && mark.kind == TextMark::Kind::StrongsWord &&
                strongs_numbers && !mark.numbers.empty())
                html += QStringLiteral("<sup>") + raised_numbers_text(mark.numbers) +
                        QStringLiteral("</sup>");
        }
        for (const TextMark &mark : shown.marks) {
            if (mark.start != at || mark.kind != TextMark::Kind::NoteMarker)
                continue;
            QString tip = mark.text;
            // References are added only when they differ from the note: "See" with two references
            // becomes "See (A 1:1; B 2:2)", while a note that itself reads "A 1:1; B 2:2" is left
            // alone.
            if (!mark.references.isEmpty() && mark.references.join(QStringLiteral("; ")) != mark.text)
                tip += QStringLiteral(" (") + mark.references.join(QStringLiteral("; ")) +
                       QStringLiteral(")");
            // Escaping covers double quotes as well, which would otherwise end the title
            // attribute.
            html += QStringLiteral("<sup><span title=\"") + tip.toHtmlEscaped() +
                    QStringLiteral("\"><b>") + QString(QChar(0x2020)) +
                    QStringLiteral("</b></span></sup>");
        }
        for (const TextMark &mark : shown.marks) {
            // A title at 0 stands before the verse and goes to `heading` instead; without a
            // `heading` it is not drawn.
            if (mark.start == at && mark.kind == TextMark::Kind::Title && at > 0)
                html += QStringLiteral("<br>") + title_html(mark, study, bookmarked);
        }
        return html;
    };
    if (heading) {
        heading->clear();
        for (const TextMark &mark : shown.marks) {
            if (mark.kind == TextMark::Kind::Title && mark.start == 0)
                *heading += title_html(mark, study, bookmarked) + QStringLiteral("<br>");
        }
    }
    return marked_html(shown.text, shown.marks, study, bookmarked, at_cut);
}

QString parallel_verse_block(const Verse &verse,
                             const QSet<QString> &bookmarks,
                             const HighlightColors &colors,
                             bool strongs_numbers,
                             const StudyTextHtml &study)
{
    const QString reference = verse_reference(verse);
    const bool bookmarked = bookmarks.contains(reference);
    QString heading;
    // Has to run before the paragraph is put together, since it also fills `heading`.
    const QString words = verse_words_html(verse, strongs_numbers, study, bookmarked, &heading);
    // No colour of its own: rich text reads "inherit" as no colour at all and draws black.
    const QString paragraph = QStringLiteral("<p>") + heading + QStringLiteral("<b>") +
                              escape_rich_text(reference) + QStringLiteral("</b><br>") + words +
                              QStringLiteral("</p>");
    if (!bookmarks.contains(reference))
        return paragraph;
    return QStringLiteral("<div style=\"background-color: ") + colors.background +
           QStringLiteral("; color: ") + colors.foreground + QStringLiteral("; padding: 4px;\">") +
           paragraph + QStringLiteral("</div>");
}

namespace {

QString font_style(const QString &family, int size)
{
    return QStringLiteral("font-family: '%1'; font-size: %2px;").arg(family).arg(size);
}

QString highlight_style(const HighlightColors &colors)
{
    return QStringLiteral("background-color: %1; color: %2; padding: 4px;")
        .arg(colors.background, colors.foreground);
}

} // namespace

QString concordance_verse_block(const QString &reference,
                                const QString &text,
                                int heading_size,
                                int body_size,
                                bool bookmarked,
                                const HighlightColors &colors,
                                const QString &family)
{
    const QString block_style =
        QStringLiteral("margin-bottom: 12px;") +
        (bookmarked ? QStringLiteral(" ") + highlight_style(colors) : QString());
    // One arg() call fills all five places in a single pass, so a "%1" in the verse text is not
    // taken for a placeholder.
    return QStringLiteral("<div style=\"%1\"><p style=\"margin: 0 0 4px 0; %2 font-weight: bold;\">"
                          "%3</p><p style=\"margin: 0; %4\">%5</p></div><br>")
        .arg(block_style, font_style(family, heading_size), escape_rich_text(reference),
             font_style(family, body_size), text);
}

QString subject_index_verse_block(const QString &reference,
                                  const QString &text,
                                  int heading_size,
                                  int body_size,
                                  bool bookmarked,
                                  const HighlightColors &colors,
                                  const QString &rule_color,
                                  const QString &family)
{
    // Qt draws a rule in the colour its block's background names and ignores a border: a
    // border colour alone leaves the rule in the view's faint default grey, lost on dark grounds.
    const QString inner =
        QStringLiteral("<p style=\"margin: 0 0 5px 0; %1 font-weight: bold;\">%2</p>"
                       "<p style=\"margin: 0 0 5px 0; %3\">%4</p>"
                       "<hr style=\"background-color: %5; margin: 8px 0;\">")
            .arg(font_style(family, heading_size), escape_rich_text(reference),
                 font_style(family, body_size), text, rule_color);
    // The rule is part of `inner` and so lies inside the highlighted block of a bookmarked verse,
    // while the line break stays outside it.
    if (!bookmarked)
        return inner + QStringLiteral("<br>");
    return QStringLiteral("<div style=\"%1 margin-bottom: 12px;\">%2</div><br>")
        .arg(highlight_style(colors), inner);
}

QString topical_verse_block(const QString &reference,
                            const QString &text,
                            int body_size,
                            bool bookmarked,
                            const HighlightColors &colors,
                            const QString &family)
{
    // The reference carries a colour of its own, which would win over the one on the block around
    // it, so a bookmarked verse has to name the highlight's text colour here.
    const QString paragraph =
        QStringLiteral("<p style=\"margin-bottom: 15px; %1\"><b style=\"color: %2;\">%3</b><br>"
                       "%4</p>")
            .arg(font_style(family, body_size),
                 bookmarked ? colors.foreground : QStringLiteral("#4682B4"),
                 escape_rich_text(reference), text);
    if (!bookmarked)
        return paragraph;
    return QStringLiteral("<div style=\"%1\">%2</div>").arg(highlight_style(colors), paragraph);
}

QString term_title_html(const QString &term, const QString &family, int size, bool with_margins)
{
    // Both forms escape the term, so an ampersand or angle bracket in it shows as typed.
    if (with_margins)
        return QStringLiteral("<p style=\"margin: 0 0 8px 0; %1 font-weight: bold;\">%2</p>"
                              "<br><br>")
            .arg(font_style(family, size), escape_rich_text(term));
    return QStringLiteral("<p style=\"%1 font-weight: bold;\">%2</p><br>")
        .arg(font_style(family, size), escape_rich_text(term));
}

} // namespace orvane
