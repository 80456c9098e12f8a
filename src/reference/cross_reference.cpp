/*
 * Ranks the verses around a given one by the words they share with it. A text is cut into a set of
 * lower-case words, the short and common ones are dropped to leave the keywords, and a nearby
 * verse scores one point for each keyword it holds. The functions keep no state; the caller takes
 * the keywords from the named verse first and hands them to the search.
 */
#include "reference/cross_reference.h"

#include <algorithm>

namespace orvane {

namespace {

bool is_word_char(QChar c)
{
    return (c >= u'a' && c <= u'z') || c == u'\'';
}

// The UTF-16 length of the first `count` code points of `text` (all of it when shorter).
qsizetype code_point_prefix(const QString &text, qsizetype count)
{
    // Counts a surrogate pair as one, so that a cut cannot fall inside a pair; a lone surrogate
    // counts as one by itself.
    qsizetype at = 0;
    for (qsizetype n = 0; n < count && at < text.size(); ++n) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            at += 2;
        else
            at += 1;
    }
    return at;
}

} // namespace

QSet<QString> verse_words(const QString &text)
{
    const QString lower = text.toLower();
    QSet<QString> words;
    qsizetype start = -1;
    // Runs one step past the end, where inside is false, so that a word reaching the last letter
    // is still closed and stored.
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        const bool inside = i < lower.size() && is_word_char(lower[i]);
        if (inside && start < 0)
            start = i;
        else if (!inside && start >= 0) {
            words.insert(lower.sliced(start, i - start));
            start = -1;
        }
    }
    return words;
}

QSet<QString> extract_keywords(const QString &text)
{
    QSet<QString> keywords;
    for (const QString &word : verse_words(text)) {
        // The apostrophe counts towards the length: "he's" has four characters and passes, "god"
        // has three and does not.
        if (word.size() > 3 &&
            std::find(CROSS_REFERENCE_STOP_WORDS.begin(), CROSS_REFERENCE_STOP_WORDS.end(), word) ==
                CROSS_REFERENCE_STOP_WORDS.end())
            keywords.insert(word);
    }
    return keywords;
}

int score_match(const QString &text, const QSet<QString> &keywords)
{
    if (keywords.isEmpty())
        return 0;
    const QSet<QString> words = verse_words(text);
    int score = 0;
    for (const QString &keyword : keywords)
        score += words.contains(keyword) ? 1 : 0;
    return score;
}

QString trim_snippet(const QString &text, int limit)
{
    const QString line = text.simplified();
    // With a limit of 5, "in the end" gives "in th..."; with 3 the cut leaves "in " and the blank
    // goes too, giving "in...". A negative limit is taken as 0.
    const qsizetype cut = code_point_prefix(line, std::max(limit, 0));
    if (cut >= line.size())
        return line;
    QString head = line.left(cut);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QStringLiteral("...");
}

std::vector<RelatedVerse> find_related_verses(const VerseList &verses,
                                              const QString &book,
                                              int chapter,
                                              int verse,
                                              const QSet<QString> &keywords,
                                              int limit)
{
    struct Candidate
    {
        // Points into the caller's list, which must stay unchanged while the candidates are in
        // use; texts are copied just for the rows returned.
        const Verse *verse;
        int score;
    };
    std::vector<Candidate> candidates;
    if (keywords.isEmpty())
        return {};
    for (const Verse &candidate : verses) {
        // Subtracted in 64 bits, as the difference of two extreme int chapters would not fit an
        // int. For chapter 3, chapters 1 to 5 pass.
        if (qAbs(qint64(candidate.chapter) - qint64(chapter)) > 2 ||
            (candidate.chapter == chapter && candidate.verse == verse) ||
            candidate.book_name.compare(book, Qt::CaseInsensitive) != 0)
            continue;
        const int score = score_match(candidate.text, keywords);
        if (score > 0)
            candidates.push_back({&candidate, score});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) {
                         if (a.score != b.score)
                             return a.score > b.score;
                         if (a.verse->chapter != b.verse->chapter)
                             return a.verse->chapter < b.verse->chapter;
                         return a.verse->verse < b.verse->verse;
                     });
    std::vector<RelatedVerse> related;
    // A negative limit becomes 0 before the conversion; otherwise it would wrap to a huge unsigned
    // count.
    const std::size_t count = std::min(candidates.size(), std::size_t(std::max(limit, 0)));
    related.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Verse &found = *candidates[i].verse;
        related.push_back({QStringLiteral("%1 %2:%3")
                               .arg(found.book_name, QString::number(found.chapter),
                                    QString::number(found.verse)),
                           found.text, candidates[i].score});
    }
    return related;
}

} // namespace orvane
