#pragma once

#include "reference/verse_block_html.h"

#include <QSet>
#include <QString>

#include <vector>

class QTextDocument;

namespace orvane {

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
// Returns false, leaving the document as it was, when a verse text or reference does not read
// the same as HTML; the caller then shows the HTML.
bool append_reader_verse_paragraphs(QTextDocument &document,
                                    const std::vector<const Verse *> &verses,
                                    const QSet<QString> &bookmarks,
                                    const HighlightColors &colors,
                                    bool after_heading = false);

} // namespace orvane
