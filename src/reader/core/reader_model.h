#pragma once

#include "reference/verse_block_html.h"
#include "scripture/passage_search.h"
#include "scripture/verse.h"
#include "scripture/verse_marks.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace orvane {

// The colours the reader's pages are drawn in. The window gives them from the theme in use, so
// nothing here asks the theme manager.
struct ReaderColors
{
    HighlightColors highlight; // a bookmarked verse
    QString home_link = QStringLiteral("#006400"); // the home page's book links
};

// What the view is to show: verse blocks (under a book's heading for a whole book), or a page of
// HTML of its own (the home page, a line saying nothing was found, an empty result).
struct ReaderPage
{
    enum class Kind { Html, Verses };

    Kind kind = Kind::Html;
    QString html;                      // Kind::Html
    std::vector<const Verse *> verses; // Kind::Verses; they point into the loaded list
    std::optional<QString> book;       // Kind::Verses: the heading of a whole book
    QSet<QString> bookmarks;           // the references drawn highlighted, as bookmarks.json read
    HighlightColors colors;
    std::vector<MarkSource> mark_sources; // Kind::Verses: marks beyond the verses' own tags
    bool home_page = false; // its links follow the theme: the window recolours them in place
};

// The reader without its widgets: the loaded version, the position shown, the search and what
// the view shows, with the bookmarked verses marked. Every display reads bookmarks.json afresh,
// so a bookmark added anywhere shows at the next display. Interface thread only.
class ReaderModel : public QObject
{
    Q_OBJECT

public:
    // Marks the whole book in shown_chapter() (the view shows every chapter).
    static constexpr int WHOLE_BOOK = -1;

    explicit ReaderModel(QObject *parent = nullptr);

    // Replaces the verse list; on failure keeps it and returns false.
    bool load_version(const QString &version, QString *error = nullptr);
    const VerseList &verses() const { return bible_data; }
    // The version the verse list holds; empty before the first load.
    const QString &loaded_version() const { return shown_version; }

    // The position: a whole book (chapter WHOLE_BOOK), a chapter or a verse; none on the home
    // page and before the first display.
    const std::optional<QString> &shown_book() const { return current_book; }
    std::optional<int> shown_chapter() const { return current_chapter; }
    std::optional<int> shown_verse() const { return current_verse; }

    void display_passage(const QString &book, int chapter, std::optional<int> verse = {});
    void display_book(const QString &book);
    void display_book_list();
    // Shows the position again in the verses loaded now; false when there is none.
    bool redisplay_position();

    // The search box's grammar over the loaded verses. Unless the query is empty the view shows
    // what was found (nothing for a malformed query); the position stays. The message, if any,
    // is the window's to show.
    PassageSearchResult search(const QString &query);
    // `verses` as verse blocks, or `none_found` as a line when there are none; the position stays.
    void show_found_verses(const std::vector<const Verse *> &verses, const QString &none_found);
    // A page of `html` in place of verses (the loading failure's explanation).
    void show_html(const QString &html);

    void set_colors(const ReaderColors &colors) { page_colors = colors; }
    const ReaderColors &colors() const { return page_colors; }

    const ReaderPage &page() const { return shown; }

    // The text of the verse a reference names in the loaded version, or none; a tagged
    // version's words without their numbers.
    std::optional<QString> verse_text(const QString &reference) const;
    std::optional<QString> verse_text(const QString &book, int chapter, int verse) const;

Q_SIGNALS:
    // The verse list is about to be replaced: whatever points into it lets go first.
    void verses_replacing();
    // A new verse list is in (the tree is built from it).
    void verses_replaced();
    // page() changed.
    void page_changed();

private:
    void show_verses(std::vector<const Verse *> verses,
                     const std::optional<QString> &book = {},
                     MarkSource marks = {});
    // A number typed in the search box: the verses where the loaded version tags it.
    PassageSearchResult search_strongs(const StrongsNumber &number);

    VerseList bible_data;
    QString shown_version;
    std::optional<QString> current_book;
    std::optional<int> current_chapter;
    std::optional<int> current_verse;
    ReaderColors page_colors;
    ReaderPage shown;
};

} // namespace orvane
