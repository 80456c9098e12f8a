/*
 * Turns a flat verse list into a three-level item model backed by three arrays: books, chapters
 * and verse numbers. set_verses() builds new arrays grouped by parent and swaps them in under a
 * model reset. An index carries one running id across the three arrays, which item() decodes into
 * a level and a position, and the accessors and Qt overrides start from that. Ids depend on the
 * array sizes, so an index is meaningful only until the next reset.
 */
#include "reader/core/book_tree_model.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

// Both label prefixes serve text(), which builds labels, and find_text(), which parses them, so
// the two directions stay in step. The trailing space belongs to the label.
constexpr QStringView chapter_label_prefix = u"Chapter ";
constexpr QStringView verse_label_prefix = u"Verse ";

// The number a label like "Verse 16" stands for. Only the number's own decimal form makes the
// label: "Verse 016" or "Verse +16" equals no item's text.
std::optional<int> label_number(const QString &text, QStringView prefix)
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QStringView digits = QStringView(text).sliced(prefix.size());
    bool ok = false;
    const int number = digits.toInt(&ok);
    // toInt() alone would accept "016" and "+16", so the number is printed again and compared. An
    // empty rest or a number too large for int already fails in toInt(), while "-5" passes both
    // tests.
    if (!ok || QString::number(number) != digits)
        return std::nullopt;
    return number;
}

} // namespace

BookTreeModel::BookTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void BookTreeModel::set_verses(const VerseList &verses)
{
    // The one pass over the list: every record gets its chapter, and books and chapters are
    // numbered as they first appear. Neighbouring records nearly always share book and chapter,
    // so the hashes are asked only when either changes.
    struct Seen
    {
        // The index of the book in new_books, not a number from the verse record.
        int book = 0;
        int number = 0;
        int verse_count = 0;
    };
    std::vector<Book> new_books;
    std::vector<Seen> seen;
    std::vector<int> chapter_of(verses.size());
    QHash<QString, int> book_ids;
    QHash<quint64, int> chapter_ids;
    // Points into `verses`, which therefore must stay unchanged during the loop.
    const QString *last_name = nullptr;
    int book = -1;
    int chapter = -1;
    for (size_t i = 0; i < verses.size(); ++i) {
        const Verse &verse = verses[i];
        if (!last_name || verse.book_name != *last_name) {
            auto found = book_ids.constFind(verse.book_name);
            if (found == book_ids.cend()) {
                found = book_ids.insert(verse.book_name, int(new_books.size()));
                new_books.push_back({verse.book_name});
            }
            book = *found;
            last_name = &verse.book_name;
            // Forces a fresh lookup, because the next book may continue with the same chapter
            // number. Without it, chapter 1 of a new book right after chapter 1 of another would
            // be counted under the earlier book.
            chapter = -1;
        }
        if (chapter < 0 || seen[size_t(chapter)].number != verse.chapter) {
            // The book fills the high 32 bits and the chapter the low 32. Going through quint32
            // keeps a negative chapter number from spreading its sign bits over the book's half.
            const quint64 key = quint64(quint32(book)) << 32 | quint32(verse.chapter);
            auto found = chapter_ids.constFind(key);
            if (found == chapter_ids.cend()) {
                found = chapter_ids.insert(key, int(seen.size()));
                seen.push_back({book, verse.chapter});
                ++new_books[size_t(book)].chapter_count;
            }
            chapter = *found;
        }
        ++seen[size_t(chapter)].verse_count;
        chapter_of[i] = chapter;
    }

    // A book's chapters, and a chapter's verses, are laid side by side, keeping their order.
    int next = 0;
    // Counts become start offsets: books with 2 and 3 chapters start at 0 and 2. Each count is
    // then zeroed to serve as a fill cursor below, and is back at its full value once the chapters
    // are placed.
    for (Book &b : new_books) {
        b.first_chapter = next;
        next += b.chapter_count;
        b.chapter_count = 0;
    }
    // Maps a chapter's number by first appearance to its grouped position. If the list brings A 1,
    // B 1, A 2, these are 0, 1, 2 in `seen` and go to 0, 2, 1, so that A's chapters adjoin.
    std::vector<int> place(seen.size());
    std::vector<Chapter> new_chapters(seen.size());
    for (size_t c = 0; c < seen.size(); ++c) {
        Book &b = new_books[size_t(seen[c].book)];
        const int at = b.first_chapter + b.chapter_count++;
        place[c] = at;
        new_chapters[size_t(at)] = {seen[c].number, seen[c].book, 0, seen[c].verse_count};
    }
    next = 0;
    // The same count, offset and cursor scheme, now for the verses of each chapter.
    for (Chapter &c : new_chapters) {
        c.first_verse = next;
        next += c.verse_count;
        c.verse_count = 0;
    }
    std::vector<int> new_numbers(verses.size());
    // Walking the records in list order keeps repeated verse numbers as separate rows, and puts
    // verses of a chapter that resumes later in the list after its earlier ones.
    for (size_t i = 0; i < verses.size(); ++i) {
        Chapter &c = new_chapters[size_t(place[size_t(chapter_of[i])])];
        new_numbers[size_t(c.first_verse + c.verse_count++)] = verses[i].verse;
    }

    // The new arrays are complete by now, so only the swaps happen inside the reset and no view
    // can ask for a half-built tree.
    beginResetModel();
    books.swap(new_books);
    chapters.swap(new_chapters);
    verse_numbers.swap(new_numbers);
    endResetModel();
}

void BookTreeModel::clear()
{
    beginResetModel();
    books.clear();
    chapters.clear();
    verse_numbers.clear();
    endResetModel();
}

BookTreeModel::Item BookTreeModel::item(const QModelIndex &index) const
{
    // An invalid index has internal id 0, which would otherwise decode as the first book. An index
    // of another model is turned away too, since its id means nothing here.
    if (!index.isValid() || index.model() != this)
        return {};
    // With 2 books and 3 chapters, ids 0 and 1 are books, 2 to 4 are chapters, and id 6 is the
    // verse at position 1.
    const quintptr id = index.internalId();
    const quintptr chapter_start = books.size();
    const quintptr verse_start = chapter_start + chapters.size();
    if (id < chapter_start)
        return {Level::Book, int(id)};
    if (id < verse_start)
        return {Level::Chapter, int(id - chapter_start)};
    if (id < verse_start + verse_numbers.size())
        return {Level::Verse, int(id - verse_start)};
    return {};
}

int BookTreeModel::chapter_of_verse(int verse_position) const
{
    // Every chapter holds at least one verse, so the starts rise strictly.
    const auto after =
        std::upper_bound(chapters.begin(), chapters.end(), verse_position,
                         [](int position, const Chapter &c) { return position < c.first_verse; });
    // upper_bound finds the first chapter starting after the position, so the one before it holds
    // the verse. With starts 0, 31 and 56, position 31 gives 2 - 1 = chapter 1.
    return int(after - chapters.begin()) - 1;
}

QModelIndex BookTreeModel::book_index(int book) const
{
    return createIndex(book, 0, quintptr(book));
}

QModelIndex BookTreeModel::chapter_index(int chapter) const
{
    const Chapter &c = chapters[size_t(chapter)];
    // The row counts within the parent book, while the id uses the position among all chapters.
    return createIndex(chapter - books[size_t(c.book)].first_chapter, 0,
                       quintptr(books.size() + size_t(chapter)));
}

QModelIndex BookTreeModel::verse_index(int verse_position) const
{
    const Chapter &c = chapters[size_t(chapter_of_verse(verse_position))];
    return createIndex(verse_position - c.first_verse, 0,
                       quintptr(books.size() + chapters.size() + size_t(verse_position)));
}

BookTreeModel::Level BookTreeModel::level(const QModelIndex &index) const
{
    return item(index).level;
}

QString BookTreeModel::book_name(const QModelIndex &index) const
{
    const Item it = item(index);
    switch (it.level) {
    case Level::None:
        return {};
    case Level::Book:
        return books[size_t(it.position)].name;
    case Level::Chapter:
        return books[size_t(chapters[size_t(it.position)].book)].name;
    case Level::Verse:
        // A verse stores no link to its chapter, so the chapter is found by binary search and
        // leads on to the book.
        return books[size_t(chapters[size_t(chapter_of_verse(it.position))].book)].name;
    }
    return {};
}

int BookTreeModel::number(const QModelIndex &index) const
{
    const Item it = item(index);
    switch (it.level) {
    case Level::None:
    case Level::Book:
        return 0;
    case Level::Chapter:
        return chapters[size_t(it.position)].number;
    case Level::Verse:
        return verse_numbers[size_t(it.position)];
    }
    return 0;
}

QString BookTreeModel::text(const QModelIndex &index) const
{
    switch (level(index)) {
    case Level::None:
        return {};
    case Level::Book:
        return book_name(index);
    case Level::Chapter:
        return QString::number(number(index)).prepend(chapter_label_prefix);
    case Level::Verse:
        return QString::number(number(index)).prepend(verse_label_prefix);
    }
    return {};
}

QModelIndex BookTreeModel::find_text(const QString &text) const
{
    // The prefixes differ, so at most one of the two numbers is set.
    const std::optional<int> chapter_wanted = label_number(text, chapter_label_prefix);
    const std::optional<int> verse_wanted = label_number(text, verse_label_prefix);
    for (size_t b = 0; b < books.size(); ++b) {
        const Book &book = books[b];
        if (book.name == text)
            return book_index(int(b));
        // Text that is no number label can only match a book's name, so this book's chapters are
        // skipped.
        if (!chapter_wanted && !verse_wanted)
            continue;
        for (int c = book.first_chapter; c < book.first_chapter + book.chapter_count; ++c) {
            const Chapter &chapter = chapters[size_t(c)];
            // An unset optional never equals a number, so a search for a verse passes through
            // here.
            if (chapter_wanted == chapter.number)
                return chapter_index(c);
            if (!verse_wanted)
                continue;
            // The search stays within this chapter's slice. "Verse 16" thus finds the first
            // chapter in tree order that has a verse 16.
            const auto first = verse_numbers.begin() + chapter.first_verse;
            const auto found = std::find(first, first + chapter.verse_count, *verse_wanted);
            if (found != first + chapter.verse_count)
                return verse_index(int(found - verse_numbers.begin()));
        }
    }
    return {};
}

QModelIndex BookTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0)
        return {};
    const Item it = item(parent);
    switch (it.level) {
    case Level::None:
        // Level::None covers both the invisible root and a valid index that item() rejects; only
        // the root has books below it.
        if (parent.isValid() || size_t(row) >= books.size())
            return {};
        return book_index(row);
    case Level::Book: {
        const Book &book = books[size_t(it.position)];
        return row < book.chapter_count ? chapter_index(book.first_chapter + row) : QModelIndex();
    }
    case Level::Chapter: {
        const Chapter &chapter = chapters[size_t(it.position)];
        if (row >= chapter.verse_count)
            return {};
        // The chapter is already known, so the index is made directly instead of through
        // verse_index(), which would search for it again.
        return createIndex(
            row, 0, quintptr(books.size() + chapters.size() + size_t(chapter.first_verse + row)));
    }
    case Level::Verse:
        return {};
    }
    return {};
}

QModelIndex BookTreeModel::parent(const QModelIndex &child) const
{
    const Item it = item(child);
    switch (it.level) {
    case Level::None:
    case Level::Book:
        return {};
    case Level::Chapter:
        return book_index(chapters[size_t(it.position)].book);
    case Level::Verse:
        return chapter_index(chapter_of_verse(it.position));
    }
    return {};
}

int BookTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children. The root's invalid index has column -1 and
    // passes.
    if (parent.column() > 0)
        return 0;
    const Item it = item(parent);
    switch (it.level) {
    case Level::None:
        return parent.isValid() ? 0 : int(books.size());
    case Level::Book:
        return books[size_t(it.position)].chapter_count;
    case Level::Chapter:
        return chapters[size_t(it.position)].verse_count;
    case Level::Verse:
        return 0;
    }
    return 0;
}

int BookTreeModel::columnCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : 1;
}

bool BookTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant BookTreeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Gives an invalid QVariant for an index without an item, where text() would give an empty
    // string.
    if (item(index).level == Level::None)
        return {};
    return text(index);
}

Qt::ItemFlags BookTreeModel::flags(const QModelIndex &index) const
{
    const Level at = level(index);
    if (at == Level::None)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Verses are leaves at every row, and the flag lets a view know this without asking for their
    // row count.
    return at == Level::Verse ? flags | Qt::ItemNeverHasChildren : flags;
}

} // namespace orvane
