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
struct VerseTexts
{
    QString plain;
    QString with_strongs;
    QString title_with_strongs{};
    QStringList unusable_numbers{}; // numbers beyond any lexicon, left out: "G11537"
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
