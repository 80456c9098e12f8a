#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// One entry of the Strong's Greek dictionary.
struct GreekEntry
{
    QString number;        // "G25"
    QString unicode;       // the word in Greek letters
    QString translit;      // its transliteration, with accents
    QString beta;          // the same word in Beta Code
    QString pronunciation; // "ag-ap-ah'-o"
    QString definition;    // Strong's definition, with the derivation it begins with
    QString kjv;           // the words the KJV renders it by
};

// Reads a dictionary entry in TEI markup ("entryFree" with "orth", "pron" and "def"); `key` is
// the module's key, used when the entry carries no number. Numbers that Strong's left unused,
// and entries without a number, give nothing.
std::optional<GreekEntry> read_greek_entry(const QString &key, const QByteArray &markup);

// bible_strongsgreek.xml: "entry" elements with "strongs", "greek" (unicode, translit),
// "pronunciation" (strongs), "strongs_def" and "kjv_def" (led by ":--").
QByteArray greek_lexicon_xml(const std::vector<GreekEntry> &entries);

// One entry of the Strong's Hebrew dictionary.
struct HebrewEntry
{
    QString number;        // "H430"
    QString lemma;         // the word in Hebrew letters
    QString xlit;          // its transliteration
    QString pronunciation; // "el-o-heem'"
    QString exegesis;      // the derivation ("Plural of H433")
    QString explanation;   // the meaning
    QString translation;   // the words the KJV renders it by
    QStringList items;     // the same renderings one by one
};

std::optional<HebrewEntry> read_hebrew_entry(const QString &key, const QByteArray &markup);

// bible_strongshebrew.xml: "div" elements of type "entry", each with a "w" (ID, xlit, lemma, POS),
// the notes "exegesis", "explanation" and "translation", and a list of "item" elements.
QByteArray hebrew_lexicon_xml(const std::vector<HebrewEntry> &entries);

// The Hebrew module marks the end of each listed word with braces instead of a comma
// ("{chief} (fore-) father" for "chief, (fore-) father"); this puts the commas back.
QString restore_commas(const QString &text);

} // namespace orvane
