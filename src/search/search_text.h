#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace orvane {

// A stretch of a verse's text, in UTF-16 units.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextSpan &) const = default;
};

// What the index keeps of one verse: the text as the user reads it and its Strong's numbers in
// text order, each with the word that carries it (an empty span for an untranslated marker).
struct SearchableVerse
{
    QString plain;
    QStringList numbers; // normalised keys: "H7225", "G26"
    QList<TextSpan> number_spans;
};

// Reads a verse's text as the index takes it: "beginning{H7225}" gives the word and its number.
// Control characters (which the index uses to mark hits) become spaces.
SearchableVerse searchable_verse(QStringView text);

// "G26", "g0026", "H157": the normalised key (upper-case letter, no leading zeros), or an empty
// string for anything else.
QString strongs_key(QStringView text);

// One word of a text as the index tokenises it: runs of letters, digits and private-use
// characters; everything else separates words.
struct SearchWord
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString folded; // case-folded, Latin and Greek diacritics and Hebrew points removed
};

// Whether a character belongs to a word, as search_words() cuts them.
bool is_search_word_character(char32_t code);

// The words of `text` in order, as the full-text index sees them.
std::vector<SearchWord> search_words(QStringView text);

// A word lower-cased and stripped of its diacritics, as the index compares words, so "Jesús",
// "JESUS" and "jesus" are one word.
QString fold_word(QStringView word);

} // namespace orvane
