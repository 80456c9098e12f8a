#pragma once

#include "common/xml_tree.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace orvane {

// One "highlight" child of the highlights file's root.
struct Highlight
{
    int position = 0; // among the root's "highlight" children, in file order
    bool has_timestamp = false;
    QString timestamp; // empty when missing
    QString text;      // as parsed, surrounding white space removed

    QString stamp_label() const { return has_timestamp ? timestamp : QStringLiteral("Unknown"); }
};

QString highlights_file_name(); // "highlights.xml"

struct HighlightsFile
{
    std::optional<XmlNode> root; // none when the file is missing, unreadable or not well-formed
    std::vector<Highlight> highlights;
    QString error;
};

HighlightsFile read_highlights(const QString &path);

// Newest first: by stamp compared as text, greatest first; a missing stamp sorts as empty text;
// equal stamps keep their file order.
std::vector<Highlight> listing_order(std::vector<Highlight> highlights);

// Decodes HTML character references (named, decimal, hexadecimal), as a browser does in text.
QString decode_html_references(const QString &text);

// Which highlight a selection in the listing means, by file position. `selection` is the
// selected text (paragraph separators of the view count as line breaks); `listed_in_selection`
// holds the positions of the passages whose listed text lies wholly inside the selection.
// A passage whose text is empty never matches. A passage wholly selected wins; otherwise one
// whose text equals a whole line run of the selection, else the longest one contained in it,
// the first in file order on a tie. None when no passage is in the selection.
std::optional<int> choose_highlight_to_delete(const std::vector<Highlight> &in_file,
                                              const QString &selection,
                                              const QList<int> &listed_in_selection = {});

// Removes the "highlight" child at `position` and writes the file back whole. Returns the error
// text, or an empty string.
QString remove_highlight(const QString &path, HighlightsFile &file, int position);

} // namespace orvane
