#pragma once

#include "scripture/verse.h"

#include <QSet>
#include <QString>

#include <array>
#include <vector>

namespace orvane {

// Words that never count as keywords, however long.
inline constexpr std::array<QStringView, 21> CROSS_REFERENCE_STOP_WORDS = {
    u"also", u"from", u"have",  u"into",  u"that",  u"them",  u"then",
    u"they", u"this", u"unto",  u"were",  u"what",  u"when",  u"will",
    u"with", u"your", u"shall", u"their", u"there", u"where", u"which",
};

// The words of a text: the runs of the letters a to z and the apostrophe in its lower-cased form
// ("lord's" is one word; an accented letter ends a word), each once.
QSet<QString> verse_words(const QString &text);

// The distinct words longer than three letters that are not stop words.
QSet<QString> extract_keywords(const QString &text);

// How many of the keywords occur among the words of `text`; each counts once.
int score_match(const QString &text, const QSet<QString> &keywords);

// One line of a verse: white space runs made single blanks and the ends trimmed; beyond `limit`
// characters cut there, trailing white space dropped and "..." appended.
QString trim_snippet(const QString &text, int limit = 120);

struct RelatedVerse
{
    QString reference; // "John 3:17"
    QString text;      // the whole verse text
    int score = 0;
};

// The verses of `book` (any letter case) within two chapters of the named verse, the verse itself
// left out, that share at least one keyword with it: highest score first, then by chapter and
// verse, equal ones in list order; at most `limit` of them.
std::vector<RelatedVerse> find_related_verses(const VerseList &verses,
                                              const QString &book,
                                              int chapter,
                                              int verse,
                                              const QSet<QString> &keywords,
                                              int limit = 20);

} // namespace orvane
