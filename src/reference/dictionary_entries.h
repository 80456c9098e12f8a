#pragma once

#include "scripture/verse.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// A dictionary entry's search terms: its "verse" attribute split at every "|", each part
// trimmed, empty parts dropped.
QStringList split_verse_terms(const QString &verse_attribute);

// One verse shown under an entry: "{reference} {text}".
struct VerseLine
{
    QString reference;
    QString text;

    QString line() const { return reference + u' ' + text; }
    bool operator==(const VerseLine &) const = default;
};

class WordIndex;

// The verses holding each term as a whole word, ignoring case: the first term's in verse-list
// order, then the next's; a verse that two terms find is listed once. No limit. `index`, when
// given, only spares the scan.
std::vector<VerseLine> find_verse_lines(const VerseList &verses,
                                        const QStringList &terms,
                                        const WordIndex *index = nullptr);

// What the view shows for an entry: the headword as a heading, the definition (rich text, as
// the file gives it), the heading "KJV Bible verses mentioning {headword}:" and `shown`, one
// paragraph each. The headword and references are escaped; definitions and verse texts are
// markup by format.
QString dictionary_entry_html(const QString &headword,
                              const QString &definition,
                              const std::vector<VerseLine> &shown,
                              const QString &family,
                              const QString &heading_color = QStringLiteral("#2d3640"));

// The colour of the headings and the definition: "#2d3640", readable on the light views; on a
// dark view background it would all but vanish, so there the view's own text colour.
QString dictionary_heading_color(const QString &view_background, const QString &view_text);

} // namespace orvane
