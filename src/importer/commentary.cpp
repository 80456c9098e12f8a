/*
 * Makes two things from the entries of a commentary: HTML pages, one per book and chapter, and a
 * list of the references in the text. Pages are gathered by appending each entry's HTML to the
 * body of its chapter and wrapping the bodies at the end. References are collected by a separate
 * walk over the same markup, which is parsed again for it.
 */
#include "importer/commentary.h"

#include "importer/book_names.h"
#include "importer/markup.h"

#include <QHash>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Returns an empty string for text that is blank once cleaned and for markup that cannot be
// parsed; commentary_pages() then passes over the entry. Plain text is escaped, as it may hold "<"
// or "&".
QString entry_html(const VerseEntry &entry)
{
    if (entry.markup.isEmpty()) {
        const QString text = clean_text(entry.plain);
        return text.isEmpty() ? QString() : u"<p>"_s + text.toHtmlEscaped() + u"</p>\n\n"_s;
    }
    pugi::xml_document doc;
    if (!parse_entry_markup(entry.markup, doc))
        return {};
    return markup_html(doc.first_child());
}

QByteArray page_html(const QString &title, const QString &body)
{
    // The head stays on one line: the viewer shows every text node, the title first.
    return (u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s +
            title.toHtmlEscaped() + u"</title></head>\n<body>\n"_s + body + u"</body>\n</html>\n"_s)
        .toUtf8();
}

// Goes through the tree depth first, so the notes come in reading order. It does not go down into
// a reference, so one nested in another gets no note of its own.
void collect_references(const pugi::xml_node &node, QList<VerseNote> &notes)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "reference") != 0) {
            collect_references(child, notes);
            continue;
        }
        const QString text = markup_text(child);
        QString target = QString::fromUtf8(child.attribute("osisRef").value()).trimmed();
        // A reference without an osisRef points at its own words; one that has neither is left
        // out.
        if (target.isEmpty())
            target = text;
        if (!target.isEmpty())
            notes.append({0, text, {}, {target}, true});
    }
}

} // namespace

std::vector<MarkedVerse> commentary_references(const std::vector<VerseEntry> &entries)
{
    std::vector<MarkedVerse> verses;
    for (const VerseEntry &entry : entries) {
        const int book = canonical_book_index(entry.book);
        // Chapter 0 is left out here, though its text does go onto a page. Verse 0 passes and is
        // stored as verse 1 below.
        if (book < 0 || entry.chapter < 1 || entry.markup.isEmpty())
            continue;
        pugi::xml_document doc;
        if (!parse_entry_markup(entry.markup, doc))
            continue;
        QList<VerseNote> notes;
        collect_references(doc.first_child(), notes);
        if (!notes.isEmpty())
            verses.push_back({canonical_book_name(book),
                              entry.chapter,
                              qMax(entry.verse, 1),
                              {{}, {}, std::move(notes)}});
    }
    return verses;
}

std::vector<CommentaryPage> commentary_pages(const std::vector<VerseEntry> &entries)
{
    // Keyed by book and chapter, so that a chapter whose entries do not follow each other
    // still makes one page.
    std::vector<std::pair<int, int>> order;
    // A hash has no useful order, so `order` remembers the chapters as they first appear.
    QHash<std::pair<int, int>, QString> bodies;
    for (const VerseEntry &entry : entries) {
        const int book = canonical_book_index(entry.book);
        if (book < 0)
            continue;
        const QString html = entry_html(entry);
        // Checked before the chapter is recorded, so a chapter with no readable text makes no
        // page.
        if (html.isEmpty())
            continue;
        // An introduction at chapter 0 shares the key of chapter 1, and their texts follow each
        // other in entry order.
        const std::pair<int, int> chapter{book, qMax(entry.chapter, 1)};
        if (!bodies.contains(chapter))
            order.push_back(chapter);
        bodies[chapter] += html;
    }
    std::vector<CommentaryPage> pages;
    pages.reserve(order.size());
    for (const auto &[book, chapter] : order) {
        const QString name = canonical_book_name(book);
        pages.push_back(
            {commentary_page_name(name, chapter),
             page_html(name + u' ' + QString::number(chapter), bodies.value({book, chapter}))});
    }
    return pages;
}

} // namespace orvane
