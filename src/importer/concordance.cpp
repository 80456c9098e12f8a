#include "importer/concordance.h"

#include "importer/xml_output.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

// Shorter words are kept only when most often written with a capital: names such as
// "God", "Dan" or "Ur", but not "the" or "his".
constexpr int minimum_letters = 4;
constexpr int minimum_name_letters = 2;

// Each spelling of a word and how often it occurs.
using Spellings = QHash<QString, int>;

void count_words(const QString &text, QHash<QString, Spellings> &words)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        int letters = 0;
        while (i < size) {
            if (text[i].isLetter()) {
                ++letters;
                ++i;
            } else if (text[i] == u'-' && i + 1 < size && text[i + 1].isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        if (letters < minimum_name_letters)
            continue;
        const QString word = text.mid(start, i - start);
        ++words[word.toLower()][word];
    }
}

qsizetype capitals(const QString &word)
{
    return std::count_if(word.cbegin(), word.cend(), [](QChar c) { return c.isUpper(); });
}

// The spelling used most often; of two used equally often the one with fewer capitals, as a
// word capitalised only at the start of a verse is still the same word.
QString most_common(const Spellings &spellings)
{
    QString best;
    int best_count = 0;
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it) {
        const bool better = it.value() > best_count ||
                            (it.value() == best_count && std::pair(capitals(it.key()), it.key()) <
                                                             std::pair(capitals(best), best));
        if (better) {
            best = it.key();
            best_count = it.value();
        }
    }
    return best;
}

} // namespace

QStringList concordance_terms(const VerseList &verses)
{
    QHash<QString, Spellings> words;
    for (const Verse &verse : verses)
        count_words(verse.text, words);
    QStringList terms;
    terms.reserve(words.size());
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        const QString term = most_common(it.value());
        const qsizetype letters = term.size() - term.count(u'-');
        if (letters >= minimum_letters || term.front().isUpper())
            terms << term;
    }
    std::sort(terms.begin(), terms.end());
    return terms;
}

QByteArray concordance_xml(const QStringList &terms)
{
    return name_list_xml("concordance", "subject", terms);
}

} // namespace orvane
