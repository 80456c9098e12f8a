#include "scripture/strongs_tags.h"

namespace orvane {

namespace {

// The longest number part a tag may have: "H08674" with one padding zero too many still reads.
constexpr qsizetype MAX_NUMBER_DIGITS = 6;

bool is_word_char(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A possessive's apostrophe ends a word ("sons’"); other punctuation does not belong to it.
bool ends_word(QChar c)
{
    return is_word_char(c) || c == u'\'' || c == QChar(0x2019);
}

// The tag that starts at `at` (a "{"), and the index after its "}".
std::optional<std::pair<StrongsNumber, qsizetype>> tag_at(QStringView text, qsizetype at)
{
    const qsizetype limit = std::min(text.size(), at + MAX_NUMBER_DIGITS + 3);
    for (qsizetype close = at + 1; close < limit; ++close) {
        const QChar c = text[close];
        if (c == u'}') {
            const QStringView inside = text.sliced(at + 1, close - at - 1);
            // parse_strongs_number() forgives blanks that a tag does not have.
            if (inside.isEmpty() || inside.front().isSpace() || inside.back().isSpace())
                return std::nullopt;
            if (const std::optional<StrongsNumber> number = parse_strongs_number(inside))
                return std::pair{*number, close + 1};
            return std::nullopt;
        }
        if (c == u'{')
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString StrongsNumber::key() const
{
    return QChar(letter) + QString::number(number);
}

std::optional<StrongsNumber> parse_strongs_number(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2 || text.size() > MAX_NUMBER_DIGITS + 1)
        return std::nullopt;
    const char16_t letter = QChar(text.front()).toUpper().unicode();
    if (letter != u'G' && letter != u'H')
        return std::nullopt;
    int number = 0;
    for (const QChar c : text.sliced(1)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number < 1 || number > MAX_STRONGS_NUMBER)
        return std::nullopt;
    return StrongsNumber{letter, number};
}

TaggedVerse read_tagged_verse(QStringView text)
{
    TaggedVerse verse;
    QString &plain = verse.plain;
    plain.reserve(text.size());
    qsizetype last_tag_end = -1; // in `text`: where the last tag ended
    bool marker_between_blanks = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const auto tag = c == u'{' ? tag_at(text, i) : std::nullopt;
        if (!tag) {
            // The blank a marker stood between is one with the blank before it.
            if (!(marker_between_blanks && c.isSpace() &&
                  (plain.isEmpty() || plain.back().isSpace())))
                plain += c;
            marker_between_blanks = false;
            ++i;
            continue;
        }
        const auto &[number, end] = *tag;
        if (last_tag_end == i && !verse.words.empty()) {
            verse.words.back().numbers.push_back(number);
        } else {
            const qsizetype bound =
                verse.words.empty() ? 0 : verse.words.back().start + verse.words.back().length;
            qsizetype word_end = plain.size();
            qsizetype word_start = word_end;
            // A brace left as text (a malformed tag) ends a word as a blank does.
            while (word_start > bound && !plain[word_start - 1].isSpace() &&
                   plain[word_start - 1] != u'}')
                --word_start;
            while (word_start < word_end && !is_word_char(plain[word_start]))
                ++word_start;
            while (word_end > word_start && !ends_word(plain[word_end - 1]))
                --word_end;
            if (word_start == word_end) {
                word_start = word_end = plain.size();
                marker_between_blanks = plain.isEmpty() || plain.back().isSpace();
            }
            verse.words.push_back({word_start, word_end - word_start, {number}});
        }
        last_tag_end = end;
        i = end;
    }
    if (marker_between_blanks && !plain.isEmpty() && plain.back().isSpace()) {
        plain.chop(1);
        for (TaggedWord &word : verse.words)
            word.start = std::min(word.start, plain.size());
    }
    return verse;
}

bool has_strongs_tags(QStringView text)
{
    for (qsizetype at = text.indexOf(u'{'); at >= 0; at = text.indexOf(u'{', at + 1)) {
        if (tag_at(text, at))
            return true;
    }
    return false;
}

} // namespace orvane
