/*
 * Holds the loaded verses, the reading position and the page on show, without any widgets. The
 * display and search methods collect pointers into bible_data, show_verses wraps them in a
 * ReaderPage, and page_changed tells the view to fetch it through page(). Those pointers hold only
 * until the next successful load_version, which announces the replacement with one signal before
 * it and one after. Displays set the position and searches leave it alone, so redisplay_position
 * can go back to the last passage or book after a search or a change of version.
 */
#include "reader/core/reader_model.h"

#include "common/rich_text.h"
#include "records/bookmark_store.h"
#include "scripture/bible_reference.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace orvane {

ReaderModel::ReaderModel(QObject *parent) : QObject(parent) {}

bool ReaderModel::load_version(const QString &version, QString *error)
{
    // Read into a local first, so a failed load leaves the verses, the version name and the page
    // as they were.
    LoadResult<VerseList> loaded = read_version_file(version);
    if (!loaded) {
        if (error)
            *error = loaded.error_message();
        return false;
    }
    // Emitted while the old verses still exist, so a listener can finish with its pointers into
    // them.
    Q_EMIT verses_replacing();
    bible_data = std::move(loaded).value();
    shown_version = version;
    // The page pointed into the verses just replaced.
    shown.verses.clear();
    // The list and its name agree by now, so a listener may read both. The page is left without
    // verses and page_changed is not emitted: the caller brings the text back with
    // redisplay_position or another display.
    Q_EMIT verses_replaced();
    return true;
}

// Without verses the page stays Kind::Html: empty, or for a whole book what reader_book_html makes
// of the book alone.
void ReaderModel::show_verses(std::vector<const Verse *> verses,
                              const std::optional<QString> &book,
                              MarkSource marks)
{
    ReaderPage page;
    if (verses.empty()) {
        page.html = book ? reader_book_html(*book, {}, {}, {}) : QString();
    } else {
        page.kind = ReaderPage::Kind::Verses;
        page.verses = std::move(verses);
        page.book = book;
        page.bookmarks = get_bookmark_refs();
        page.colors = page_colors.highlight;
        // An empty source is not added, so each entry in the list can be called.
        if (marks)
            page.mark_sources.push_back(std::move(marks));
    }
    shown = std::move(page);
    Q_EMIT page_changed();
}

void ReaderModel::show_html(const QString &html)
{
    ReaderPage page;
    page.html = html;
    shown = std::move(page);
    Q_EMIT page_changed();
}

// The position is stored before the search and kept even when nothing matches. A passage lacking
// in one version can thus reappear through redisplay_position once another is loaded.
void ReaderModel::display_passage(const QString &book, int chapter, std::optional<int> verse)
{
    current_book = book;
    current_chapter = chapter;
    current_verse = verse;

    std::vector<const Verse *> found;
    for (const Verse &record : bible_data) {
        if (record.book_name != book || record.chapter != chapter)
            continue;
        if (verse && record.verse != *verse)
            continue;
        found.push_back(&record);
        // One verse was asked for, so the first match ends the scan.
        if (verse)
            break;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Verse *a, const Verse *b) { return a->verse < b->verse; });
    show_verses(std::move(found));
}

void ReaderModel::display_book(const QString &book)
{
    current_book = book;
    current_chapter = WHOLE_BOOK;
    current_verse.reset();

    std::vector<const Verse *> found;
    for (const Verse &record : bible_data) {
        if (record.book_name == book)
            found.push_back(&record);
    }
    // The chapter is compared before the verse, so 1:31 comes before 2:1. Records with equal
    // numbers keep their order in the list.
    std::stable_sort(found.begin(), found.end(), [](const Verse *a, const Verse *b) {
        return std::pair(a->chapter, a->verse) < std::pair(b->chapter, b->verse);
    });
    show_verses(std::move(found), book);
}

void ReaderModel::display_book_list()
{
    current_book.reset();
    current_chapter.reset();
    current_verse.reset();

    QString html = QStringLiteral("<h1>Books of the Bible</h1>");
    for (const Testament &testament : normal_book_order()) {
        html += QStringLiteral("<h2>") + testament.name.toString() + QStringLiteral("</h2>");
        for (const QStringView view : testament.books) {
            const QString name = view.toString();
            // The colour is written into the HTML, so a later set_colors does not alter a page
            // already made.
            html += QStringLiteral("<a href='book:") + name + QStringLiteral("' style='color: ") +
                    page_colors.home_link + QStringLiteral(";'>") + name +
                    QStringLiteral("</a><br>");
        }
        html += QStringLiteral("<br>");
    }
    ReaderPage page;
    page.html = std::move(html);
    page.home_page = true;
    shown = std::move(page);
    Q_EMIT page_changed();
}

bool ReaderModel::redisplay_position()
{
    if (!current_book || !current_chapter)
        return false;
    // Tested first, because display_passage would take WHOLE_BOOK for a chapter number.
    if (*current_chapter == WHOLE_BOOK)
        display_book(*current_book);
    else
        display_passage(*current_book, *current_chapter, current_verse);
    return true;
}

PassageSearchResult ReaderModel::search(const QString &query)
{
    if (const std::optional<StrongsNumber> number = strongs_query(query))
        return search_strongs(*number);
    PassageSearchResult result = search_passages(query, bible_data);
    // Every outcome but an empty query replaces the page, so a failed search blanks it. The verses
    // are copied, as the result goes back to the caller with its own list.
    if (result.outcome != PassageSearchResult::Outcome::EmptyQuery)
        show_verses(result.verses);
    return result;
}

PassageSearchResult ReaderModel::search_strongs(const StrongsNumber &number)
{
    const StrongsSearchResult found = search_by_strongs(bible_data, shown_version, number);
    PassageSearchResult result;
    result.message = found.message;
    using Outcome = PassageSearchResult::Outcome;
    switch (found.outcome) {
    case StrongsSearchResult::Outcome::NoNumbers:
        // Like a query the version cannot answer: the page empties and the window warns.
        result.outcome = Outcome::Invalid;
        show_verses({});
        return result;
    case StrongsSearchResult::Outcome::NotFound:
        result.outcome = Outcome::NotFound;
        show_verses({});
        return result;
    case StrongsSearchResult::Outcome::Found:
        break;
    }
    result.outcome = Outcome::Found;
    // The words that carry the number are what the reader asked for, so they, not the whole
    // verse, are drawn found.
    auto hits = std::make_shared<QHash<const Verse *, std::vector<TextMark>>>();
    std::vector<const Verse *> verses;
    verses.reserve(found.verses.size());
    for (const StrongsVerseMatch &match : found.verses) {
        // Keyed by the verse's address, the same pointer the page holds, so the marks can be found
        // when the verse is drawn.
        hits->insert(match.verse, found_marks(match.hits));
        verses.push_back(match.verse);
        result.verses.push_back(match.verse);
    }
    // The lambda shares ownership of the marks, which therefore live as long as the page that uses
    // them.
    show_verses(std::move(verses), {}, [hits](const Verse &verse, MarkedVerse &shown) {
        const auto it = hits->constFind(&verse);
        if (it != hits->cend())
            shown.marks.insert(shown.marks.end(), it->begin(), it->end());
    });
    return result;
}

void ReaderModel::show_found_verses(const std::vector<const Verse *> &verses,
                                    const QString &none_found)
{
    // The line is plain text and show_html takes markup, hence the escaping.
    if (verses.empty())
        show_html(escape_rich_text(none_found));
    else
        show_verses(verses);
}

namespace {

// What is quoted, read aloud or learnt of a tagged version is its words: the numbers are a view.
std::optional<QString> words_of(std::optional<QString> text)
{
    // Only text with a brace is parsed; other text, and a missing verse, pass through unchanged.
    if (text && text->contains(u'{'))
        return read_tagged_verse(*text).plain;
    return text;
}

} // namespace

std::optional<QString> ReaderModel::verse_text(const QString &reference) const
{
    return words_of(verse_text_for_reference(bible_data, reference));
}

std::optional<QString> ReaderModel::verse_text(const QString &book, int chapter, int verse) const
{
    return words_of(get_verse_text(bible_data, book, chapter, verse));
}

} // namespace orvane
