/*
 * Turns a dictionary entry into what its view shows. The entry's verse attribute is split into
 * search terms, the verses holding those terms are gathered without repeats, and headword,
 * definition and verses are joined as HTML for Qt's rich text. The functions share no state, so
 * each can be called by itself.
 */
#include "reference/dictionary_entries.h"

#include "common/rich_text.h"
#include "reference/term_list.h"
#include "reference/verse_block_html.h"
#include "reference/verse_document.h"

#include <QColor>
#include <QSet>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QStringList split_verse_terms(const QString &verse_attribute)
{
    QStringList terms;
    for (const QString &part : verse_attribute.split(u'|')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            terms.append(trimmed);
    }
    return terms;
}

std::vector<VerseLine>
find_verse_lines(const VerseList &verses, const QStringList &terms, const WordIndex *index)
{
    std::vector<VerseLine> lines;
    QSet<QString> seen;
    for (const Verse *verse :
         find_term_verses(verses, terms, std::numeric_limits<int>::max(), index)) {
        VerseLine line{verse_reference(*verse), verse->text};
        // Reference and text must both agree for a verse to be dropped. One found by two terms
        // stays where the first term put it; the same reference with another text is kept.
        if (seen.contains(line.line()))
            continue;
        seen.insert(line.line());
        lines.push_back(std::move(line));
    }
    return lines;
}

QString dictionary_entry_html(const QString &headword,
                              const QString &definition,
                              const std::vector<VerseLine> &shown,
                              const QString &family,
                              const QString &heading_color)
{
    // This string and the page below are each filled by one arg call with several values, so a
    // "%1" inside the definition is kept as text; chained calls would replace it.
    const QString font = u"color: %1; font-family: '%2';"_s.arg(heading_color, family);
    const QString word = escape_rich_text(headword);
    // The definition is a block of its own (it brings its own paragraphs), so the styles sit on
    // a div that its paragraphs inherit.
    // Heading styles sit on spans: Qt gives a heading's own style its fixed heading size.
    QString html = u"<h2><span style=\"%1 font-size: 24px; font-weight: bold;\">%2</span></h2>"
                   "<div style=\"%1 font-size: 16px; font-weight: bold; margin-bottom: 20px;\">"
                   "%3</div>"
                   "<h3><span style=\"%1 font-size: 14px;\">KJV Bible verses mentioning %2:"
                   "</span></h3>"_s.arg(font, word, definition);
    for (const VerseLine &line : shown)
        html += u"<p style=\"margin-bottom: 10px;\">"_s + escape_rich_text(line.reference) + u' ' +
                line.text + u"</p>"_s;
    return html;
}

QString dictionary_heading_color(const QString &view_background, const QString &view_text)
{
    const QColor background = QColor::fromString(view_background);
    // A background that cannot be read as a colour counts as light. Black has lightness 0 and
    // takes the view's text colour; white has 1 and gets "#2d3640".
    if (background.isValid() && background.lightnessF() < 0.5)
        return view_text;
    return u"#2d3640"_s;
}

} // namespace orvane
