#include "search/search_text.h"

#include "scripture/strongs_tags.h"

#include <QChar>

#include <algorithm>

namespace orvane {

namespace {

bool is_word_character(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse:
    case QChar::Mark_NonSpacing: // the index keeps combining accents inside words, then drops them
        return true;
    default:
        return false;
    }
}

// The blocks whose accented letters are folded to their base letters: Latin, Greek (monotonic and
// polytonic) and Hebrew's presentation forms, so "λογος" finds "λόγος" as "jesus" finds "Jesús".
// Cyrillic keeps its letters: й and ё are letters of their own, not accented ones.
bool folds_diacritics(char32_t code)
{
    return code < 0x0400 || (code >= 0x1E00 && code <= 0x1FFF) || (code >= 0xFB1D && code <= 0xFB4F);
}

} // namespace

bool is_search_word_character(char32_t code)
{
    return is_word_character(code);
}

QString strongs_key(QStringView text)
{
    const std::optional<StrongsNumber> number = parse_strongs_number(text);
    return number ? number->key() : QString();
}

SearchableVerse searchable_verse(QStringView text)
{
    const TaggedVerse tagged = read_tagged_verse(text);
    SearchableVerse verse;
    verse.plain = tagged.plain;
    for (QChar &c : verse.plain) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    for (const TaggedWord &word : tagged.words) {
        for (const StrongsNumber &number : word.numbers) {
            verse.numbers.append(number.key());
            verse.number_spans.append({word.start, word.length});
        }
    }
    return verse;
}

QString fold_word(QStringView word)
{
    QString folded;
    folded.reserve(word.size());
    const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii) {
        for (QChar c : word)
            folded.append(c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c);
        return folded;
    }
    for (char32_t code : word.toUcs4()) {
        QString pieces = QString::fromUcs4(&code, 1);
        if (folds_diacritics(code))
            pieces = pieces.normalized(QString::NormalizationForm_D);
        for (char32_t piece : pieces.toUcs4()) {
            if (QChar::category(piece) == QChar::Mark_NonSpacing)
                continue;
            const char32_t lower = QChar::toCaseFolded(piece);
            folded.append(QString::fromUcs4(&lower, 1));
        }
    }
    return folded;
}

std::vector<SearchWord> search_words(QStringView text)
{
    std::vector<SearchWord> words;
    qsizetype start = -1;
    const auto close = [&](qsizetype end) {
        if (start >= 0) {
            const QStringView word = text.mid(start, end - start);
            words.push_back({start, end - start, fold_word(word)});
        }
        start = -1;
    };
    for (qsizetype i = 0; i < text.size();) {
        char32_t code = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (is_word_character(code)) {
            if (start < 0)
                start = i;
        } else {
            close(i);
        }
        i += units;
    }
    close(text.size());
    // A word of accents alone folds to nothing, and the index drops it too.
    std::erase_if(words, [](const SearchWord &word) { return word.folded.isEmpty(); });
    return words;
}

} // namespace orvane
