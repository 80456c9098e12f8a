#pragma once

#include "scripture/strongs_tags.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>
#include <vector>

namespace orvane {

// A lexicon file larger than this is refused unread: the Strong's files are a few megabytes.
inline constexpr qint64 MAX_LEXICON_FILE_SIZE = 64 * 1024 * 1024;

// One line of an entry as the entry view shows it, and the font it stands in.
struct EntryLine
{
    enum class Font { View, Heading, Subheading }; // the view's own; "Verdana" 20 or 18 bold
    QString text;
    Font font = Font::View;
};

// A transliteration as it is shown in a heading and searched: without blanks, lower-cased and
// canonically decomposed with the non-spacing marks dropped ("agapáō" -> "agapao").
QString clean_translit(const QString &text);

// The number a list label is sorted by: its first blank-separated word without the first
// character, as a decimal integer ("G25 - agapáō" -> 25). None when that is not a number or does
// not fit in 64 bits.
std::optional<qint64> label_number(const QString &label);

enum class SortOrder { Ascending, Descending, Random };

// The labels ordered by label_number(), equal numbers keeping their order (descending too), or
// shuffled. None, and nothing reordered, when a label yields no number (a random order needs no
// number).
std::optional<QStringList>
sort_labels(const QStringList &labels, SortOrder order, std::mt19937 &random);

// Entries keyed by their list label, in order of first insertion. A later entry with a label
// already present replaces the record but keeps the place of the first.
template<typename Entry> class LabelMap
{
public:
    void insert(const QString &label, Entry entry)
    {
        const auto found = index.constFind(label);
        if (found != index.constEnd()) {
            records[*found] = std::move(entry);
            return;
        }
        index.insert(label, records.size());
        keys.append(label);
        records.push_back(std::move(entry));
    }
    const Entry *find(const QString &label) const
    {
        const auto found = index.constFind(label);
        return found == index.constEnd() ? nullptr : &records[*found];
    }
    // The labels once each, in map order.
    const QStringList &labels() const { return keys; }
    const std::vector<Entry> &entries() const { return records; }
    qsizetype size() const { return keys.size(); }

private:
    QHash<QString, qsizetype> index;
    QStringList keys;
    std::vector<Entry> records;
};

// How a lexicon file was read. A file that is missing, too large, not UTF-8 or not well-formed
// gives no lexicon, and the window does not open.
template<typename Lexicon> struct LexiconFile
{
    std::optional<Lexicon> lexicon;
    QString error;
};

// What both lexicons keep: the labels as loading listed them (file order, a repeated label listed
// each time) and the entries by label.
template<typename Entry> class Lexicon
{
public:
    const QStringList &loaded_labels() const { return loaded; }
    const LabelMap<Entry> &entries() const { return map; }
    const Entry *find(const QString &label) const { return map.find(label); }

    // The entry of a number, found by the number its label starts with whatever padding the file
    // gives it ("H0430 - ..." is H430's); of two labels with one number, the first in the file.
    const Entry *find(const StrongsNumber &number) const
    {
        const auto found = by_number.constFind(number.key());
        return found == by_number.constEnd() ? nullptr : map.find(*found);
    }

protected:
    void add(const QString &label, Entry entry)
    {
        loaded.append(label);
        map.insert(label, std::move(entry));
        const std::optional<StrongsNumber> number =
            parse_strongs_number(QStringView(label).left(label.indexOf(u' ')));
        if (number && !by_number.contains(number->key()))
            by_number.insert(number->key(), label);
    }

    QStringList loaded;
    LabelMap<Entry> map;
    QHash<QString, QString> by_number; // number's key -> label
};

// --- Strong's Greek (bible_strongsgreek.xml) ---

struct GreekWord
{
    QString unicode;
    QString translit;
};

struct GreekLexiconEntry
{
    QString strongs;                // the list label
    std::optional<GreekWord> greek; // none: the entry has no "greek" element
    QString pronunciation;
    QString strongs_def;
    QString kjv_def; // with every ":--" removed

    // Precomputed for the search, which runs at every press of "Search".
    QString label_lower;
    QString translit_clean;
};

class GreekLexicon : public Lexicon<GreekLexiconEntry>
{
public:
    // Every "entry" element at any depth, in document order; entries whose "strongs" text is
    // "Not Used" (surrounding white space aside) are skipped.
    static LexiconFile<GreekLexicon> parse(const QByteArray &bytes);
    static LexiconFile<GreekLexicon> read(const QString &path);

    // The labels (map order, once each) whose lower-cased label or cleaned transliteration
    // contains the lower-cased `text`. The text is not trimmed; an empty one keeps every label.
    QStringList search(const QString &text) const;

    // All labels of the map, sorted (see sort_labels).
    std::optional<QStringList> sorted(SortOrder order, std::mt19937 &random) const;

    // The entry view's lines: the cleaned transliteration as the heading, an empty line, then
    // "Strongs: ", "Greek: ", "Pronunciation: ", "Strongs Definition: ", "KJV Definition: ".
    static std::vector<EntryLine> entry_lines(const GreekLexiconEntry &entry);
};

// --- Strong's Hebrew (bible_strongshebrew.xml) ---

struct HebrewLexiconEntry
{
    QString label; // "{ID} - {xlit}"
    QString gloss;
    QString lemma;
    QString morph;
    QString pos;
    QString xlit;
    QString exegesis;
    QString explanation;
    QString translation;
    QStringList items;

    // The lower-cased notes and items, joined without separator: what the search looks at.
    QString haystack;
};

class HebrewLexicon : public Lexicon<HebrewLexiconEntry>
{
public:
    // Every "div" of type "entry" at any depth, in document order; its first "w" child carries
    // the headword. An entry without an "ID" (or without a "w") is skipped.
    static LexiconFile<HebrewLexicon> parse(const QByteArray &bytes);
    static LexiconFile<HebrewLexicon> read(const QString &path);

    // The labels (map order, once each) whose notes or items contain the lower-cased `text`; the
    // number, transliteration, lemma and gloss are not searched. An empty text keeps every label.
    QStringList search(const QString &text) const;

    // The entry view's lines, with the first line holding the transliteration as the heading
    // and the first holding the label as the subheading (searched without regard to case).
    static std::vector<EntryLine> entry_lines(const HebrewLexiconEntry &entry);
};

} // namespace orvane
