#pragma once

#include "scripture/load_result.h"
#include "scripture/verse.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// Other spellings of book names, keyed in lower case.
inline constexpr std::array<std::pair<QStringView, QStringView>, 4> BOOK_ALIASES = {{
    {u"psalm", u"Psalms"},
    {u"songs", u"Song of Solomon"},
    {u"song of songs", u"Song of Solomon"},
    {u"canticles", u"Song of Solomon"},
}};

struct ParsedReference
{
    QString book;
    int chapter = 0;
    std::optional<int> verse; // none: the whole chapter

    bool operator==(const ParsedReference &) const = default;
};

// The canonical name for `name` (any letter case, an alias, surrounding white space), or the
// trimmed name as given when it is not known; none for an empty name.
std::optional<QString> normalize_book_name(const QString &name);

// "John 3:16" -> ("John", 3, 16); "psalm 23" -> ("Psalms", 23, none). A range or list keeps its
// first verse ("John 3:16-18" -> 16). Whether the book exists is not checked. Chapter and verse
// are decimal digits only; a number too large for int does not parse. Never fails: none.
std::optional<ParsedReference> parse_reference(const QString &text);

// A number typed in the search box. Numbers too large for int keep their text (so messages can
// repeat them) and a value no verse carries.
struct TypedNumber
{
    int value = 0;
    QString text; // decimal, without leading zeros
};

// What the search box text asks for, decided by its form alone.
struct PassageQuery
{
    enum class Form {
        Empty,       // nothing typed: warn, leave the view as it is
        Invalid,     // malformed: warn, leave the view empty
        VerseNumber, // "3": that verse of every chapter
        Range,       // "John 3:16-18"
        List,        // "John 3:16,18"
        Verse,       // "John 3:16"
        Chapter,     // "John 3"
        Keyword,     // anything else
    };

    Form form = Form::Empty;
    QString warning_title; // Empty and Invalid
    QString warning_text;
    QString book;       // normalize_book_name() of the typed book, for matching verses
    QString typed_book; // the book's words joined by single spaces, as typed, for messages
    TypedNumber chapter;
    QList<TypedNumber> verses; // VerseNumber, Verse: one; Range: start and end; List: as typed
    QString keyword;           // the trimmed text
};

// The reader's search grammar: a verse number, a reference, range, list or chapter, or a keyword,
// told apart by the text's form alone. A book name is read as parse_reference() reads it (any
// letter case, the aliases), so every window takes the references the reader takes.
PassageQuery parse_passage_query(const QString &text);

// A loaded version shared by every caller for the rest of the run; nobody may change it.
using SharedVerseList = std::shared_ptr<const VerseList>;

// The verses of "{version}.json" in `directory` (the application directory when empty), found
// without regard to letter case. When no file has that name the reader's mapped name is tried
// too ("Polish" finds polugdanska.json). Only the flat shape is read: any other JSON object gives
// an empty list. Loaded once per (version, directory) and cached for the run; a failure (missing
// file, not JSON, an incomplete record) is returned and not cached, so the next call tries again.
// Thread-safe.
LoadResult<SharedVerseList> load_bible_data(const QString &version, const QString &directory = {});

// The rules by which load_bible_data() finds and reads a version's file, in the application
// directory: for a window that asks whether a version it offers is installed.
VersionReadOptions bible_reference_read_options();

// The text of the first record whose book equals `book` without regard to case and whose chapter
// and verse match; none when there is no such record.
std::optional<QString>
get_verse_text(const VerseList &verses, const QString &book, int chapter, int verse);

// get_verse_text() for a reference text as parse_reference() reads it; none when the text names
// no single verse (a whole chapter, no reference at all).
std::optional<QString> verse_text_for_reference(const VerseList &verses, const QString &reference);

struct BookChapters
{
    QString book;
    QList<int> chapters; // ascending, each once
};

// For each book in order of first appearance in a verse list, its chapter numbers.
class ChapterIndex
{
public:
    const std::vector<BookChapters> &books() const { return entries; }
    // Exact, case-sensitive book name; nullptr when the book is not in the list.
    const BookChapters *find(const QString &book) const;

private:
    friend ChapterIndex build_chapter_index(const VerseList &verses);
    std::vector<BookChapters> entries;
};

ChapterIndex build_chapter_index(const VerseList &verses);

} // namespace orvane
