#pragma once

#include "common/rich_text.h"
#include "scripture/verse.h"
#include "scripture/verse_marks.h"
#include "themes/theme.h"

#include <QSet>
#include <QString>

#include <vector>

namespace orvane {

// "{book_name} {chapter}:{verse}": the reference that heads every verse block, and the text that
// bookmarks.json stores for the verse.
QString verse_reference(const Verse &verse);
// Appends verse_reference() to `out`, so a loop over thousands of verses can reuse one string.
void append_verse_reference(QString &out, const Verse &verse);

// The colours of a bookmarked verse: the theme's accent_color behind its text_fg. A theme that
// lacks either role gives "#4a4a2a" or "white" for it. A text colour below MIN_TEXT_CONTRAST on
// that background gives way to legible_text_color().
struct HighlightColors
{
    QString background;
    QString foreground;
};
// Windows give it the theme in use; nothing here asks the theme manager.
HighlightColors highlight_colors(const Theme &theme);

// The reader's verse block: the bold reference, a line break, the text and a blank line; the
// whole block on the highlight colours when its reference is in `bookmarks`.
QString reader_verse_block(const Verse &verse,
                           const QSet<QString> &bookmarks,
                           const HighlightColors &colors);

// Makes a block a paragraph of its own, as QTextEdit::append() would, so a text view holds one
// text block per verse (what the reference-at-cursor rule reads).
QString as_paragraph(const QString &block_html);

// Reader blocks for `verses`, each a paragraph of its own, in one string: a view filled with
// setHtml() once is far faster than one append() per verse and looks the same.
QString reader_verse_paragraphs(const std::vector<const Verse *> &verses,
                                const QSet<QString> &bookmarks,
                                const HighlightColors &colors);

// A whole book: its name as a heading, then the reader blocks of `verses`, each a paragraph of
// its own. The line break under the heading opens the first block, so a click there finds the
// book's first verse.
QString reader_book_html(const QString &book,
                         const std::vector<const Verse *> &verses,
                         const QSet<QString> &bookmarks,
                         const HighlightColors &colors);

// The heading of a whole book.
QString book_heading_html(const QString &book);

} // namespace orvane

namespace orvane {

// How a view filled with HTML draws a version's study text (study_mark_source()): the words of
// Jesus in `words_of_jesus`, added words in italics, the divine name in small capitals (its
// capitals after the first at the small letters' height of `pixel_size`), titles in italics on a
// line of their own and notes as a raised marker whose tooltip is the note and its references.
struct StudyTextHtml
{
    MarkSource source;
    QString words_of_jesus = QStringLiteral("#b00000");
    int pixel_size = 0;
};

// A verse's text for a view filled with HTML: a tagged verse shows its words, with its Strong's
// numbers raised after them when `strongs_numbers` is set; any other text is returned as it is.
QString verse_words_html(const Verse &verse, bool strongs_numbers);
// The same with the study text `study` gives. A verse whose words carry markup of their own shows
// them as before, without study text. `bookmarked` keeps the highlight's text colour.
QString verse_words_html(const Verse &verse,
                         bool strongs_numbers,
                         const StudyTextHtml &study,
                         bool bookmarked,
                         QString *heading = nullptr);

// The parallel Bible's verse block: a paragraph with the reference in bold in the text's colour,
// a line break and the text (verse_words_html()); inside a block on the highlight colours with
// 4px of padding when the reference is in `bookmarks`.
// A title before the verse heads the block, in italics, on a line of its own.
QString parallel_verse_block(const Verse &verse,
                             const QSet<QString> &bookmarks,
                             const HighlightColors &colors,
                             bool strongs_numbers = false,
                             const StudyTextHtml &study = {});

// The concordance's verse block: the reference as a bold heading paragraph (4px below it), the
// text as a paragraph without margins, together in one block with 12px below, then a line break.
// A bookmarked reference puts the block on the highlight colours with 4px of padding.
QString concordance_verse_block(const QString &reference,
                                const QString &text,
                                int heading_size,
                                int body_size,
                                bool bookmarked,
                                const HighlightColors &colors,
                                const QString &family);

// The subject index's verse block: heading and text paragraphs with 5px below each, a thin rule
// in `rule_color`, a line break; wrapped in one highlighted block (4px padding, 12px below) only
// when bookmarked.
QString subject_index_verse_block(const QString &reference,
                                  const QString &text,
                                  int heading_size,
                                  int body_size,
                                  bool bookmarked,
                                  const HighlightColors &colors,
                                  const QString &rule_color,
                                  const QString &family);

// The topical Bible's verse block: one paragraph (15px below) with the reference in bold
// "#4682B4", a line break inside the paragraph and the text, so a click anywhere on the verse
// finds its reference. Bookmarked: the reference in the highlight's text colour and the
// paragraph inside a block on the highlight colours with 4px of padding.
QString topical_verse_block(const QString &reference,
                            const QString &text,
                            int body_size,
                            bool bookmarked,
                            const HighlightColors &colors,
                            const QString &family);

// The heading above a term's verses: the term, escaped, in bold at `size` pixels; with the
// concordance's margins (8px below, then two line breaks) or with none (one line break).
QString term_title_html(const QString &term, const QString &family, int size, bool with_margins);

} // namespace orvane
