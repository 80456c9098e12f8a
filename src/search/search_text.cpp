#include "search/search_text.h"

#include <QChar>

#include <algorithm>

namespace orvane {

namespace {

bool is_tag_letter(QChar c)
{
    return c == u'G' || c == u'H' || c == u'g' || c == u'h';
}

// The length of a "{H7225}" tag at `at`, or 0.
qsizetype tag_length(QStringView text, qsizetype at)
{
    if (at + 3 >= text.size() || text[at] != u'{' || !is_tag_letter(text[at + 1]))
        return 0;
    qsizetype end = at + 2;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end == at + 2 || end >= text.size() || text[end] != u'}')
        return 0;
    return strongs_key(text.mid(at + 1, end - at - 1)).isEmpty() ? 0 : end - at + 1;
}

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

// The blocks whose accented letters the index folds to their base letters: Latin only (a Greek
// or Hebrew word keeps its marks, unless they are separate combining characters).
bool folds_diacritics(char32_t code)
{
    return code < 0x0370 || (code >= 0x1E00 && code <= 0x1EFF);
}

} // namespace

QString strongs_key(QStringView text)
{
    if (text.size() < 2 || !is_tag_letter(text[0]))
        return {};
    qsizetype first = 1;
    while (first < text.size() - 1 && text[first] == u'0')
        ++first;
    const QStringView digits = text.mid(first);
    // The lexicons hold fewer than ten thousand entries a testament.
    if (digits.size() > 4)
        return {};
    for (QChar c : digits) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return {};
    }
    if (digits == u"0")
        return {};
    return QChar(text[0].toUpper()) + digits.toString();
}

SearchableVerse searchable_verse(QStringView text)
{
    SearchableVerse verse;
    verse.plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype length = tag_length(text, i)) {
            verse.numbers.append(strongs_key(text.mid(i + 1, length - 2)));
            // The number belongs to the letters just before it; several tags in a row share them.
            qsizetype start = verse.plain.size();
            while (start > 0 && verse.plain[start - 1].isLetterOrNumber())
                --start;
            verse.number_spans.append({start, verse.plain.size() - start});
            i += length;
            // A marker between two blanks takes one of them with it.
            if (start == verse.plain.size() && verse.plain.endsWith(u' ') && i < text.size()
                && text[i] == u' ')
                ++i;
            continue;
        }
        const QChar c = text[i];
        verse.plain.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
        ++i;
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
