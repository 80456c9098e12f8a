#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace orvane {

// A Strong's number: the testament's letter and the number, as the lexicons key it ("G26",
// "H430": upper-case letter, no leading zeros).
struct StrongsNumber
{
    char16_t letter = u'H'; // u'G' (Greek) or u'H' (Hebrew)
    int number = 0;         // 1 to MAX_STRONGS_NUMBER

    QString key() const;
    bool operator==(const StrongsNumber &) const = default;
};

// The lexicons count fewer than nine thousand entries; a longer number is a typing or data error.
inline constexpr int MAX_STRONGS_NUMBER = 9999;

// A number as a user types it or a file writes it: "G26", "g0026", " H157 " (any case, leading
// zeros, surrounding blanks). None for anything else, such as "G", "H99999", "X12" or "G-1".
std::optional<StrongsNumber> parse_strongs_number(QStringView text);

// One tagged word of a verse: where it stands in the verse's plain text and its numbers, in the
// order the text gives them (a word can carry two).
struct TaggedWord
{
    qsizetype start = 0;
    qsizetype length = 0; // 0: an untranslated marker, a number that stands for no printed word
    std::vector<StrongsNumber> numbers;
};

// A verse of a version with Strong's numbers, read: the text as the untagged version prints it
// and its tagged words in text order.
struct TaggedVerse
{
    QString plain;
    std::vector<TaggedWord> words;
};

// Reads a verse in the tagged form the importer writes, each tagged word followed by its numbers
// in braces: "In the beginning{H7225} God{H430} created{H1254}". Several braces in a row belong
// to one word; a brace after a blank (or at the start) is an untranslated marker. A tag removed
// from between two blanks takes one blank with it, so the plain text is the untagged version's.
// Anything in braces that is not one number ("{G}", "{H99999}", "{X12}", an unclosed brace) is
// no tag and stays in the text as it is.
TaggedVerse read_tagged_verse(QStringView text);

// Whether the text holds at least one tag: a version file's verses tell whether it carries
// numbers.
bool has_strongs_tags(QStringView text);

} // namespace orvane
