#pragma once

#include "reference/verse_block_html.h"

#include <QSet>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <vector>

namespace orvane {

// The document of every view that shows verse text. It never loads a resource: a picture, style
// sheet or background named in a verse's markup is neither read from the disk nor fetched, so a
// version file cannot make the program open other files.
class VerseDocument : public QTextDocument
{
public:
    explicit VerseDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// A piece of verse text with the inline style its markup gives it.
struct VerseRun
{
    QString text;
    QTextCharFormat format; // only weight, italics, underline, strike-out, raised or lowered
                            // text and text colour; never a link, picture, size or background
};

// What a view shows of one verse text. Its markup is read on its own, so an unclosed comment or
// tag, a closing tag or a paragraph in one verse ends with that verse and never reaches the
// next verse or the page around it; paragraphs and line breaks inside a verse become line
// breaks (U+2028), so the verse stays one paragraph of the view. Pictures are dropped, links
// keep only their text. A word longer than LONG_WORD characters gets invisible break
// opportunities (U+200B) every LONG_WORD characters, which keeps its layout linear; nothing is
// removed from it.
inline constexpr qsizetype LONG_WORD = 256;
std::vector<VerseRun> verse_text_runs(const QString &text);

// The same as HTML for views that are filled with HTML: the text itself when it reads the same
// as HTML and holds no long word, otherwise escaped runs with only the kept styles.
QString confined_verse_html(const QString &text);

// True when `text` shows the same as plain text and as rich text: no markup, no entities and no
// white space that HTML would collapse.
bool reads_same_as_html(const QString &text);

// Appends the reader's verse blocks to `document`, each a paragraph of its own, as the HTML of
// reader_verse_paragraphs() would show them, without parsing HTML: a view of thousands of verses
// is built in a fraction of the time. The first block goes into the document's last paragraph
// when that is empty, else into a new one. `after_heading` starts the first block with the line
// break that follows a book's heading.
//
// Texts in scripts whose shaping is only cosmetic (Latin, Greek, Cyrillic) are laid out without
// OpenType shaping, which is several times faster; other scripts are shaped as always.
//
// A verse text with markup or white space that HTML would collapse goes in through
// verse_text_runs(), confined to its own paragraph; a book name with such white space shows as
// the HTML shows it. Give it a VerseDocument, so no resource named in a verse is ever loaded.
void append_reader_verse_paragraphs(QTextDocument &document,
                                    const std::vector<const Verse *> &verses,
                                    const QSet<QString> &bookmarks,
                                    const HighlightColors &colors,
                                    bool after_heading = false);

} // namespace orvane
