/*
 * Reads the highlights file into a tree plus a flat list, works out which entry a selection means,
 * and writes the tree back without it. read_highlights() numbers the "highlight" children of the
 * root; that number is what choose_highlight_to_delete() returns and what remove_highlight()
 * counts to again, so both have to work on the same reading of the file. decode_html_references()
 * stands apart and passes text through the Gumbo HTML parser.
 */
#include "records/highlights_store.h"

#include "common/safe_file.h"

#include <QSet>

#include <gumbo.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString highlight_name = u"highlight"_s;

const GumboNode *find_element(const GumboNode *node, GumboTag tag)
{
    // `v` is a union, so the node type has to be checked before v.element is read.
    if (node->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    if (node->v.element.tag == tag)
        return node;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found = find_element(static_cast<GumboNode *>(children.data[i]), tag))
            return found;
    }
    return nullptr;
}

// The selection with the view's paragraph and line separators as line feeds.
QString plain_selection(const QString &selection)
{
    QString text = selection;
    text.replace(QChar(0x2029), u'\n');
    text.replace(QChar(0x2028), u'\n');
    return text;
}

// `needle` occurs in `haystack` with a line boundary (or the selection's edge) on both sides.
bool is_whole_passage(const QString &haystack, const QString &needle)
{
    // Stepping by one, not by the needle's length, also tries overlapping occurrences. For "light"
    // in "the light\nlight" the one at 4 fails, as a space precedes it, and the one at 10 passes.
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        const bool starts = at == 0 || haystack[at - 1] == u'\n';
        const bool ends = end == haystack.size() || haystack[end] == u'\n';
        if (starts && ends)
            return true;
    }
    return false;
}

// The longest, then the first in file order.
std::optional<int> best_of(const std::vector<const Highlight *> &candidates)
{
    const Highlight *best = nullptr;
    for (const Highlight *candidate : candidates) {
        // Strictly greater: on equal length the earlier candidate stays.
        if (!best || candidate->text.size() > best->text.size())
            best = candidate;
    }
    return best ? std::optional<int>(best->position) : std::nullopt;
}

} // namespace

QString highlights_file_name()
{
    return u"highlights.xml"_s;
}

HighlightsFile read_highlights(const QString &path)
{
    HighlightsFile file;
    const UserFile raw = read_user_file(path);
    if (raw.status != UserFileStatus::Ok) {
        file.error =
            raw.status == UserFileStatus::Missing ? u"The file does not exist."_s : raw.error;
        return file;
    }
    XmlParseResult parsed = parse_xml_tree(raw.bytes);
    if (!parsed.root) {
        file.error = parsed.error;
        return file;
    }
    file.root = std::move(parsed.root);
    int position = 0;
    for (const XmlNode &child : file.root->children) {
        if (!child.is_element(highlight_name))
            continue;
        Highlight highlight;
        // Other children do not advance the count; remove_highlight() skips them the same way,
        // which keeps the two in step.
        highlight.position = position++;
        if (const QString *stamp = child.attribute(u"timestamp"_s)) {
            highlight.has_timestamp = true;
            highlight.timestamp = *stamp;
        }
        highlight.text = child.leading_text().trimmed();
        file.highlights.push_back(std::move(highlight));
    }
    return file;
}

std::vector<Highlight> listing_order(std::vector<Highlight> highlights)
{
    // The stamps compare as text, not as numbers or dates: "9" is listed before "10". Each entry
    // carries its `position` along, so it still names its place in the file after sorting.
    std::stable_sort(
        highlights.begin(), highlights.end(),
        [](const Highlight &a, const Highlight &b) { return a.timestamp > b.timestamp; });
    return highlights;
}

QString decode_html_references(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    // A title's content is text in which references are decoded and no tag is recognised; with
    // every "<" written as a reference the text cannot end it early.
    QString escaped = text;
    escaped.replace(u'<', u"&lt;"_s);
    // Gumbo's output holds pointers into this buffer, so `html` has to outlive `output`.
    const QByteArray html = "<title>" + escaped.toUtf8() + "</title>";
    GumboOutput *output =
        gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
    QString decoded;
    if (const GumboNode *title = find_element(output->root, GUMBO_TAG_TITLE)) {
        const GumboVector &children = title->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                decoded += QString::fromUtf8(child->v.text.text);
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return decoded;
}

std::optional<int> choose_highlight_to_delete(const std::vector<Highlight> &in_file,
                                              const QString &selection,
                                              const QList<int> &listed_in_selection)
{
    const QString selected = plain_selection(selection);
    // Three rounds follow, each tried when the one before finds nothing: passages listed as wholly
    // selected, then those filling whole lines of the selection, then any contained. For the
    // selection "a bright light\nshines" with nothing listed, "shines" beats the longer "bright
    // light" in the second round, since it fills a line.
    std::vector<const Highlight *> contained;
    for (const Highlight &highlight : in_file) {
        if (!highlight.text.isEmpty() && selected.contains(highlight.text))
            contained.push_back(&highlight);
    }

    const QSet<int> listed(listed_in_selection.cbegin(), listed_in_selection.cend());
    std::vector<const Highlight *> narrowed;
    for (const Highlight *highlight : contained) {
        if (listed.contains(highlight->position))
            narrowed.push_back(highlight);
    }
    if (!narrowed.empty())
        return best_of(narrowed);

    narrowed.clear();
    for (const Highlight *highlight : contained) {
        if (is_whole_passage(selected, highlight->text))
            narrowed.push_back(highlight);
    }
    if (!narrowed.empty())
        return best_of(narrowed);
    return best_of(contained);
}

QString remove_highlight(const QString &path, HighlightsFile &file, int position)
{
    if (!file.root)
        return u"The file could not be read."_s;
    std::vector<XmlNode> &children = file.root->children;
    int seen = 0;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (!it->is_element(highlight_name))
            continue;
        // `seen` is compared before it is raised, so the first highlight is 0. A negative or too
        // large `position` matches nothing and ends at the message below.
        if (seen++ != position)
            continue;
        // The text after the passage (its line break and indentation) goes with it.
        auto end = std::next(it);
        if (end != children.end() && end->kind == XmlNode::Kind::Text)
            ++end;
        // `file.highlights` is not updated, and later highlights move down by one in the tree:
        // after removing 1, the former 2 is 1. Read the file again before another removal. The
        // tree stays changed even if the write fails.
        children.erase(it, end);
        return save_file_atomically(path, write_xml_as_is(*file.root));
    }
    return u"The highlight is no longer in the file."_s;
}

} // namespace orvane
