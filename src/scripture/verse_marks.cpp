/*
 * Turns a stored verse into the text and marks a view paints. Inline tags are read out first, so
 * the sources see the plain text and give ranges in it; their marks are then brought into range
 * and order. The cut points divide that text into runs of one style, and the last two helpers turn
 * tag data into highlights and raised text.
 */
#include "scripture/verse_marks.h"

#include <algorithm>

namespace orvane {

MarkedVerse marked_verse(const Verse &verse, std::span<const MarkSource> sources)
{
    MarkedVerse shown;
    // A text without a brace skips the tag reader and shares the stored string.
    if (verse.text.contains(u'{')) {
        TaggedVerse tagged = read_tagged_verse(verse.text);
        shown.text = std::move(tagged.plain);
        shown.marks.reserve(tagged.words.size());
        for (TaggedWord &word : tagged.words)
            shown.marks.push_back(
                {TextMark::Kind::StrongsWord, word.start, word.length, std::move(word.numbers), {}, {}, {}});
    } else {
        shown.text = verse.text;
    }
    if (!sources.empty()) {
        for (const MarkSource &source : sources)
            source(verse, shown);
        // A source's marks may lie anywhere; the painting walks them in text order, and a
        // range past the text is cut to it rather than trusted.
        const qsizetype size = shown.text.size();
        // In a text of 10, start 8 and length 5 become 8 and 2, and start 12 becomes 10 with
        // length 0. The start goes first because the limit on the length depends on it.
        for (TextMark &mark : shown.marks) {
            mark.start = std::clamp<qsizetype>(mark.start, 0, size);
            mark.length = std::clamp<qsizetype>(mark.length, 0, size - mark.start);
        }
        // Stable, so marks with the same start keep the order they stood in.
        std::stable_sort(shown.marks.begin(), shown.marks.end(),
                         [](const TextMark &a, const TextMark &b) { return a.start < b.start; });
    }
    return shown;
}

std::vector<qsizetype> mark_cuts(const std::vector<TextMark> &marks, qsizetype size)
{
    // Size 20 with marks over 4 to 7 and 4 to 12 gives 0, 4, 7, 12, 20; a mark of length 0 adds a
    // single point.
    std::vector<qsizetype> cuts{0, size};
    for (const TextMark &mark : marks) {
        cuts.push_back(mark.start);
        cuts.push_back(mark.start + mark.length);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

std::vector<TextMark> found_marks(const std::vector<TaggedWord> &words)
{
    std::vector<TextMark> marks;
    marks.reserve(words.size());
    for (const TaggedWord &word : words)
        marks.push_back({TextMark::Kind::Found, word.start, word.length, {}, {}, {}, {}});
    return marks;
}

QString raised_numbers_text(const std::vector<StrongsNumber> &numbers)
{
    QString text;
    for (const StrongsNumber &number : numbers) {
        if (!text.isEmpty())
            text += u',';
        text += QString::number(number.number);
    }
    return text;
}

} // namespace orvane
