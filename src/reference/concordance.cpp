/*
 * Sets up two windows that list terms with their verses, and opens them. Each kind() describes one
 * window as data plus callbacks that build its HTML, and the TermVersesWindow base class is
 * constructed from that description. The open functions test the data file named by the same
 * description first and construct the window only if it is usable.
 */
#include "reference/concordance.h"

#include "platform/tool_registry.h"
#include "scripture/version_catalog.h"
#include "themes/theme_manager.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Static because the description is needed before any window exists, both for the file test and as
// the base constructor's argument.
TermVersesWindow::Kind BibleConcordance::kind()
{
    Kind k;
    k.title = u"Talvo Bible Concordance"_s;
    k.banner = u"software_banner_bible_01.png"_s;
    k.data_file = u"bible_concordance.xml"_s;
    k.versions = {u"KJV"_s,       u"NET"_s,         u"WEB"_s,      u"BSB"_s,     u"MKJV"_s,
                  u"UKJV"_s,      u"AKJV"_s,        u"KJVPCE"_s,   u"LEB"_s,     u"BBE"_s,
                  u"NHEB"_s,      u"KJV_Strongs"_s, u"YLT"_s,      u"ASV"_s,     u"Tyndale"_s,
                  u"Tagalog"_s,   u"Cebuano"_s,     u"Tausug"_s,   u"Finnish"_s, u"Latvian"_s,
                  u"Norwegian"_s, u"Tok Pisin"_s,   u"Ukrainian"_s};
    k.preselected_version = u"NET"_s;
    k.built_in_terms = {u"God"_s,    u"Jesus"_s, u"Christ"_s, u"Lord"_s,  u"Spirit"_s,
                        u"Heaven"_s, u"Earth"_s, u"Love"_s,   u"Faith"_s, u"Hope"_s};
    // The heading is drawn eight above the size passed in: 14 gives 22.
    k.title_html = [](const QString &term, const QString &family, int size) {
        return term_title_html(term, family, size + 8, true);
    };
    k.verse_block_html = [](const QString &reference, const QString &text, int heading_size,
                            int body_size, const QSet<QString> &bookmarks, const QString &family) {
        // Theme colours are fetched on each call, so a block built after a theme change gets the
        // new ones.
        return concordance_verse_block(
            reference, text, heading_size, body_size, bookmarks.contains(reference),
            highlight_colors(theme_manager().get_theme_colors()), family);
    };
    return k;
}

BibleConcordance::BibleConcordance(const ToolContext &) : TermVersesWindow(kind()) {}

TermVersesWindow::Kind BibleSubjectIndex::kind()
{
    Kind k;
    k.title = u"Talvo Subject Index Bible"_s;
    k.banner = u"software_banner_bible_05.png"_s;
    k.data_file = u"bible_index.xml"_s;
    k.versions = reader_versions();
    k.preselected_version = u"KJV"_s;
    k.fill_while_building = true;
    k.style_search_field = false;
    k.title_html = [](const QString &term, const QString &family, int size) {
        return term_title_html(term, family, size + 8, false);
    };
    k.verse_block_html = [](const QString &reference, const QString &text, int heading_size,
                            int body_size, const QSet<QString> &bookmarks, const QString &family) {
        // One copy of the theme serves both the highlight and the rule, so the two match.
        const Theme colors = theme_manager().get_theme_colors();
        // A theme that leaves its border colour empty still gets a visible rule from the fixed
        // fallback.
        const QString rule = colors.border_color.isEmpty() ? u"#4a5568"_s : colors.border_color;
        return subject_index_verse_block(reference, text, heading_size, body_size,
                                         bookmarks.contains(reference), highlight_colors(colors),
                                         rule, family);
    };
    return k;
}

BibleSubjectIndex::BibleSubjectIndex(const ToolContext &) : TermVersesWindow(kind()) {}

QWidget *open_concordance(const ToolContext &context)
{
    if (!TermVersesWindow::data_file_usable(BibleConcordance::kind()))
        return refuse(context);
    return new BibleConcordance(context);
}

QWidget *open_subject_index(const ToolContext &context)
{
    // This must test the same kind the window is built from, or another window's file would decide
    // whether it opens.
    if (!TermVersesWindow::data_file_usable(BibleSubjectIndex::kind()))
        return refuse(context);
    return new BibleSubjectIndex(context);
}

} // namespace orvane
