#include "importer/commentary.h"

#include "importer/book_names.h"
#include "importer/markup.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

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

} // namespace

std::vector<CommentaryPage> commentary_pages(const std::vector<VerseEntry> &entries)
{
    // Keyed by book and chapter, so that a chapter whose entries do not follow each other
    // still makes one page.
    std::vector<std::pair<int, int>> order;
    QHash<std::pair<int, int>, QString> bodies;
    for (const VerseEntry &entry : entries) {
        const int book = canonical_book_index(entry.book);
        if (book < 0)
            continue;
        const QString html = entry_html(entry);
        if (html.isEmpty())
            continue;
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
