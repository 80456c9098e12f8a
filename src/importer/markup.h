#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace orvane {

// Parses the markup of one module entry (OSIS or TEI, UTF-8) below a wrapper element, which
// is doc.first_child(). Entries are cut out of a longer document, so a tag can be opened in one
// entry and closed in the next, and some modules carry stray conversion codes ("\nd", "\+nd*");
// such tags are closed or dropped and the codes removed, so the rest of the entry still reads.
// Returns false only when even the repaired markup does not parse.
bool parse_entry_markup(const QByteArray &markup, pugi::xml_document &doc);

// The element of a parsed dictionary entry: its TEI "entryFree", else the wrapper.
pugi::xml_node entry_element(const pugi::xml_document &doc);

// One verse as the program shows it: single spaces, no pilcrows, no notes, headings or speaker
// labels. The second form keeps the Strong's numbers of each tagged word right after it
// ("beginning{H7225}"), without the leading zeros modules pad them with. A canonical title
// before the verse (a psalm's superscription) and a speaker label are no part of the verse's
// text, but their words carry numbers as the verse's do; they are kept apart in the same form.
//
// What the module marks in the verse beyond its words is kept beside the plain text: spans of it
// (the words of Jesus, words the translators added, the divine name) as offsets into `plain`, in
// UTF-16 units, start inclusive and end exclusive; titles and notes, whose words are no part of
// `plain`, with the offset they stand at. A span never reaches beyond its verse: one the entry
// opens and does not close ends with the verse.
struct MarkSpan
{
    int start = 0;
    int end = 0;
    bool operator==(const MarkSpan &) const = default;
};

// The spans of one text: a verse's, a title's or a note's.
struct MarkSpans
{
    QList<MarkSpan> jesus;
    QList<MarkSpan> added;
    QList<MarkSpan> divine_name;

    bool empty() const { return jesus.isEmpty() && added.isEmpty() && divine_name.isEmpty(); }
};

struct VerseNote
{
    int at = 0;
    QString text;          // the note's words, without the verse label some modules put first
    MarkSpans spans{};     // within `text`
    QStringList targets{}; // what its references point at, as the module spells them
    bool cross_reference = false;
};

struct VerseTitle
{
    int at = 0; // 0 for a title before the verse, the text's length for one after it
    QString text;
    MarkSpans spans{}; // within `text`
};

struct VerseMarks
{
    MarkSpans spans;
    QList<VerseTitle> titles;
    QList<VerseNote> notes;

    bool empty() const { return spans.empty() && titles.isEmpty() && notes.isEmpty(); }
};

struct VerseTexts
{
    QString plain;
    QString with_strongs;
    QString title_with_strongs{};
    QStringList unusable_numbers{}; // numbers beyond any lexicon, left out: "G11537"
    VerseMarks marks{};
};
VerseTexts verse_texts(const pugi::xml_node &entry);

// The plain text of any markup subtree, cleaned as verse text is.
QString markup_text(const pugi::xml_node &node);

// Collapses every run of white space to one space, drops pilcrows and byte-order marks and trims
// both ends. A text of nothing but zero-width and direction characters becomes empty.
QString clean_text(const QString &text);

// Renders an entry as HTML for commentary pages and rich-text definitions: headings,
// paragraphs, line breaks, lists and tables kept, notes dropped, references kept as their text.
// Every block ends with a line break, so a viewer that shows only the text content still shows
// one paragraph per line.
QString markup_html(const pugi::xml_node &entry);

} // namespace orvane
