#pragma once

#include "reference/lexicon_data.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace orvane {

// Both Strong's lexicons as a glance at a tagged word reads them; a lexicon whose file is
// missing or unreadable is absent, and its numbers have no entry.
struct StrongsLexicons
{
    std::optional<GreekLexicon> greek;
    std::optional<HebrewLexicon> hebrew;
};

// The lexicons of the program's folder, read at the first call from any thread (a call meanwhile
// waits for that one) and kept for the rest of the run. Seconds of parsing would show at
// start-up, so nothing calls this before a tagged word is shown.
const StrongsLexicons &strongs_lexicons();
// Starts that first reading on a worker thread, once; later calls do nothing.
void read_strongs_lexicons_soon();

// The fonts the headwords are shown in, each list ending in the family a system without them
// falls back on.
inline constexpr QStringView HEBREW_HEADWORD_FONTS = u"'Ezra SIL', 'Ezra SIL SR', serif";
inline constexpr QStringView GREEK_HEADWORD_FONTS = u"'Galatia SIL', serif";

// What a glance shows of one number's entry.
struct StrongsGlance
{
    QString key;        // "G26"
    bool found = false; // false: the lexicon has no entry (or is absent); the rest is empty
    bool hebrew = false;
    QString headword;   // in its own script
    QString translit;
    QString definition; // the short one, cut at a word to fit a tooltip
};

StrongsGlance strongs_glance(const StrongsNumber &number, const StrongsLexicons &lexicons);

// The tooltip over a tagged word, rich text: per number its key and transliteration, the
// headword in its own script (Hebrew right to left) and the short definition; "No entry for
// H99999" for a number the lexicons do not hold.
QString strongs_tooltip_html(const std::vector<StrongsNumber> &numbers,
                             const StrongsLexicons &lexicons);

// A menu entry's text for a number: "Strong's G26: agápē", or "Strong's H99999" without entry.
QString strongs_entry_label(const StrongsNumber &number, const StrongsLexicons &lexicons);

} // namespace orvane
