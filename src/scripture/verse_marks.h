#pragma once

#include "scripture/strongs_tags.h"
#include "scripture/verse.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace orvane {

// A range of a verse's shown text that a view draws apart, and what it stands for. Every kind
// lies over the same plain text and goes through the same painting, so a view shows any mix of
// kinds without knowing where they came from.
struct TextMark
{
    enum class Kind : quint8 {
        StrongsWord, // a word and its Strong's numbers; length 0 for an untranslated marker
        Found,       // a word a search found, drawn highlighted
        WordsOfJesus,
        Added,      // words the translators supplied
        DivineName, // drawn in small capitals
        NoteMarker, // length 0: a note standing at `start`, with `text` and `references`
        Title,      // length 0: a title at `start` (0: a heading line before the verse), `text`
    };

    Kind kind = Kind::StrongsWord;
    qsizetype start = 0;
    qsizetype length = 0;
    std::vector<StrongsNumber> numbers; // StrongsWord only
    QString text;                       // NoteMarker and Title
    QStringList references;             // NoteMarker
    std::vector<TextMark> inner;        // Title: the spans within its text
};

// A verse as the views show it: the words as the untagged version prints them and the marks
// over them, ordered by start.
struct MarkedVerse
{
    QString text;
    std::vector<TextMark> marks;
};

// Adds marks to a verse about to be shown (the words a search found, a sidecar's marks), in
// ranges of `shown.text`; it leaves the text as it is.
using MarkSource = std::function<void(const Verse &verse, MarkedVerse &shown)>;

// The verse's words with its Strong's tags read into marks, then what `sources` add. A text
// without tags is shown as it is; a malformed tag stays as its text.
MarkedVerse marked_verse(const Verse &verse, std::span<const MarkSource> sources = {});

// The points where `marks` start or end in a text of `size`, with 0 and `size`, in order and
// each once: the pieces a view draws in one style each.
std::vector<qsizetype> mark_cuts(const std::vector<TextMark> &marks, qsizetype size);

// Found marks over the tagged words a search found.
std::vector<TextMark> found_marks(const std::vector<TaggedWord> &words);

// The raised text after a word: its numbers without the testament's letter, which the book
// already tells ("7225", "3588,2316" for a word with two).
QString raised_numbers_text(const std::vector<StrongsNumber> &numbers);

} // namespace orvane
