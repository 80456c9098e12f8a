#pragma once

#include "scripture/bible_reference.h"
#include "scripture/strongs_tags.h"
#include "scripture/verse.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace orvane {


// The verses of one search, in the order they are shown. The pointers point into the list
// searched and stay valid while it is unchanged.
using VerseMatches = std::vector<const Verse *>;

// Book names are compared without regard to case and as whole names (no aliases); the results are
// sorted by verse number and each record is listed once.
VerseMatches search_by_verse_range(
    const VerseList &verses, const QString &book, int chapter, int start, int end);
VerseMatches search_by_verse_list(const VerseList &verses,
                                  const QString &book,
                                  int chapter,
                                  const QList<int> &numbers);
// Only the first record with that verse number.
VerseMatches search_by_verse(const VerseList &verses, const QString &book, int chapter, int verse);
VerseMatches search_by_chapter(const VerseList &verses, const QString &book, int chapter);
// Every record in list order whose verse number is `verse`, across all books.
VerseMatches search_by_verse_number(const VerseList &verses, int verse);
// Whether text.toLower() contains `lowered_needle` (itself lower-cased), without lowering the
// whole text.
bool contains_lowered(QStringView text, QStringView lowered_needle);
// Every record in list order whose lower-cased text holds the lower-cased query.
VerseMatches search_by_keyword(const VerseList &verses, const QString &query);

// The title and text of the box that tells the user a search found nothing. A verse-number
// search has none (empty title).
struct SearchMessage
{
    QString title;
    QString text;
};
SearchMessage not_found_message(const PassageQuery &query);

// One search from typed text to what the view and the message boxes show.
struct PassageSearchResult
{
    enum class Outcome {
        EmptyQuery, // warning; the view is not touched
        Invalid,    // warning; the view is left empty
        Found,      // the verses, possibly none (a verse-number search says nothing)
        NotFound,   // information box; the view is left empty
    };

    Outcome outcome = Outcome::EmptyQuery;
    SearchMessage message;
    VerseMatches verses;
};

PassageSearchResult search_passages(const QString &text, const VerseList &verses);
PassageSearchResult search_passages(const PassageQuery &query, const VerseList &verses);

// The number a typed query asks for ("G26", "h0157", with blanks around), or none: every other
// query keeps the passage grammar. No passage query looks like one: a single word ending in a
// digit is refused as a chapter reference.
std::optional<StrongsNumber> strongs_query(const QString &text);

// A verse where a number is tagged: its text read (the plain words and every tagged word) and
// the words that carry the number, for highlighting. A word that carries the number twice is
// listed once; an untranslated marker is a word of length 0.
struct StrongsVerseMatch
{
    const Verse *verse = nullptr;
    TaggedVerse text;
    std::vector<TaggedWord> hits;
};

struct StrongsSearchResult
{
    enum class Outcome {
        NoNumbers, // the version carries none; the message names the one that does, if any
        Found,
        NotFound, // information box
    };

    Outcome outcome = Outcome::NotFound;
    SearchMessage message;
    std::vector<StrongsVerseMatch> verses; // in Bible order
};

// Every verse of `verses`, the loaded `version`, where `number` is tagged. The pointers point into
// the list searched and stay valid while it is unchanged.
StrongsSearchResult
search_by_strongs(const VerseList &verses, const QString &version, const StrongsNumber &number);

} // namespace orvane
