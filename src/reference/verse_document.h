#pragma once

#include "reference/verse_block_html.h"
#include "scripture/verse_marks.h"

#include <QSet>
#include <QString>
#include <QTextCharFormat>
#include <QTextBlockUserData>
#include <QTextDocument>

#include <optional>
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

// How a view shows the marks over its verses.
struct VerseDisplay
{
    bool strongs_numbers = false;    // raised after their words, else hidden
    std::vector<MarkSource> sources; // further marks, such as the words a search found
    QColor words_of_jesus = QColor(0xb0, 0x00, 0x00); // the theme's words_of_jesus_color()
};

// The raised numbers and the notes' markers carry this property, so that copying, saving,
// printing and reading aloud can leave them out: they are a view of the words, not the words.
inline constexpr int RAISED_NUMBERS_PROPERTY = QTextFormat::UserProperty + 1;

// The marker a note stands behind, raised after the word it follows.
inline constexpr QChar NOTE_MARKER = QChar(0x2020);

// A marked word of a verse block as shown, in positions of its block; `end` includes the raised
// numbers after it.
struct ShownWord
{
    int start = 0;
    int end = 0;
    std::vector<StrongsNumber> numbers;
};

// A note's marker as shown, in positions of its block, with what the note says.
struct ShownNote
{
    int start = 0;
    int end = 0;
    QString text;
    QStringList references;
};

// What a verse block knows of its Strong's words and notes, for the pointer and the caret.
class VerseBlockData : public QTextBlockUserData
{
public:
    std::vector<ShownWord> words;
    std::vector<ShownNote> notes;
};

// The note whose marker is at `position` of the document (the marker or the position after it),
// or null.
const ShownNote *note_at(const QTextDocument &document, int position);

// The Strong's word at `position` of the document (a word's last character counts as the
// position after it too), or null.
const ShownWord *strongs_word_at(const QTextDocument &document, int position);

// The text from `from` to `to` as plain text without the raised numbers, line and paragraph
// breaks as line feeds; none when the range holds no raised numbers, so a caller keeps its own
// reading of the text.
std::optional<QString> words_only(const QTextDocument &document, int from, int to);
// Removes the raised numbers from a document (a copy about to be printed).
void remove_raised_numbers(QTextDocument &document);

// Appends the reader's verse blocks to `document`, each a paragraph of its own, as the HTML of
// reader_verse_paragraphs() would show them, without parsing HTML: a view of thousands of verses
// is built in a fraction of the time. The first block goes into the document's last paragraph
// when that is empty, else into a new one. `after_heading` starts the first block with the line
// break that follows a book's heading.
//
// A verse's marks (its Strong's tags read, and what `display.sources` add) are drawn over its
// words: the raised numbers after their words when `display.strongs_numbers` is set, found words
// highlighted. A verse whose words carry markup is shown through its runs without marks.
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
                                    bool after_heading = false,
                                    const VerseDisplay &display = {});

} // namespace orvane
