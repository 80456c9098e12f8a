/*
 * Turns a module's verse entries into the parallel lists that the version, tagged, title and marks
 * files are written from. Each entry is checked, its plain text cleaned or its markup parsed, and
 * the results go into a bucket for its book. The buckets are then joined in index order, which
 * puts the books in canonical order whatever order the entries came in.
 */
#include "importer/bible_texts.h"

#include "importer/book_names.h"
#include "importer/markup.h"

namespace orvane {

BibleTexts bible_texts(const std::vector<VerseEntry> &entries)
{
    // One list per book, joined in canonical order: versifications that place a book
    // elsewhere still give the canonical order, and verses keep theirs within a book.
    std::vector<BibleTexts> books(66);
    BibleTexts result;
    int unreadable = 0;
    for (const VerseEntry &entry : entries) {
        const int book = canonical_book_index(entry.book);
        // Also drops entries with chapter or verse 0, which belong to no single verse.
        if (book < 0 || entry.chapter < 1 || entry.verse < 1)
            continue;
        VerseTexts texts;
        if (entry.markup.isEmpty()) {
            texts.plain = clean_text(entry.plain);
            texts.with_strongs = texts.plain;
        } else {
            pugi::xml_document doc;
            if (!parse_entry_markup(entry.markup, doc)) {
                // Counted only after the checks above, so unreadable entries outside the sixty-six
                // books are not reported.
                ++unreadable;
                continue;
            }
            texts = verse_texts(doc.first_child());
        }
        const QString name = canonical_book_name(book);
        // An entry without words must not become an empty verse; only its notes are kept, with the
        // other marks left empty.
        if (texts.plain.isEmpty()) {
            if (!texts.marks.notes.isEmpty())
                books[std::size_t(book)].marks.push_back(
                    {name, entry.chapter, entry.verse, {{}, {}, std::move(texts.marks.notes)}});
            continue;
        }
        // Appended to the result directly, so these follow the order of the entries and not that
        // of the books.
        for (const QString &number : texts.unusable_numbers)
            result.unusable_numbers.append(QStringLiteral("%1 (%2 %3:%4)")
                                               .arg(number, name)
                                               .arg(entry.chapter)
                                               .arg(entry.verse));
        // Both lists get a verse in the same pass, so they stay equal in length and match position
        // by position.
        books[std::size_t(book)].plain.push_back({name, entry.chapter, entry.verse, texts.plain});
        books[std::size_t(book)].with_strongs.push_back(
            {name, entry.chapter, entry.verse, texts.with_strongs});
        if (!texts.marks.empty())
            books[std::size_t(book)].marks.push_back(
                {name, entry.chapter, entry.verse, std::move(texts.marks)});
        if (!texts.title_with_strongs.isEmpty())
            books[std::size_t(book)].titles.push_back(
                {name, entry.chapter, entry.verse, texts.title_with_strongs});
    }
    result.unreadable = unreadable;
    for (BibleTexts &book : books) {
        result.plain.insert(result.plain.end(), book.plain.begin(), book.plain.end());
        result.with_strongs.insert(result.with_strongs.end(), book.with_strongs.begin(),
                                   book.with_strongs.end());
        result.titles.insert(result.titles.end(), book.titles.begin(), book.titles.end());
        result.marks.insert(result.marks.end(), std::make_move_iterator(book.marks.begin()),
                            std::make_move_iterator(book.marks.end()));
    }
    return result;
}

} // namespace orvane
