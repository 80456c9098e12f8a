#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <span>
#include <utility>

namespace orvane {

// The canonical order of the sixty-six books, Genesis to Revelation. Constant-initialised, so it
// is safe to read from any static initialiser.
inline constexpr std::array<QStringView, 66> BOOK_ORDER = {
    u"Genesis",
    u"Exodus",
    u"Leviticus",
    u"Numbers",
    u"Deuteronomy",
    u"Joshua",
    u"Judges",
    u"Ruth",
    u"1 Samuel",
    u"2 Samuel",
    u"1 Kings",
    u"2 Kings",
    u"1 Chronicles",
    u"2 Chronicles",
    u"Ezra",
    u"Nehemiah",
    u"Esther",
    u"Job",
    u"Psalms",
    u"Proverbs",
    u"Ecclesiastes",
    u"Song of Solomon",
    u"Isaiah",
    u"Jeremiah",
    u"Lamentations",
    u"Ezekiel",
    u"Daniel",
    u"Hosea",
    u"Joel",
    u"Amos",
    u"Obadiah",
    u"Jonah",
    u"Micah",
    u"Nahum",
    u"Habakkuk",
    u"Zephaniah",
    u"Haggai",
    u"Zechariah",
    u"Malachi",
    u"Matthew",
    u"Mark",
    u"Luke",
    u"John",
    u"Acts",
    u"Romans",
    u"1 Corinthians",
    u"2 Corinthians",
    u"Galatians",
    u"Ephesians",
    u"Philippians",
    u"Colossians",
    u"1 Thessalonians",
    u"2 Thessalonians",
    u"1 Timothy",
    u"2 Timothy",
    u"Titus",
    u"Philemon",
    u"Hebrews",
    u"James",
    u"1 Peter",
    u"2 Peter",
    u"1 John",
    u"2 John",
    u"3 John",
    u"Jude",
    u"Revelation",
};

inline constexpr int OLD_TESTAMENT_BOOKS = 39;

// One testament of the canonical order: its heading and its books, a slice of BOOK_ORDER.
struct Testament
{
    QStringView name;
    std::span<const QStringView> books;
};

// "Old Testament" then "New Testament".
const std::array<Testament, 2> &normal_book_order();

// BOOK_ORDER as a QStringList, for widgets and for code that wants QString.
const QStringList &book_order_list();

// The sixty-six canonical names; membership is exact and case-sensitive.
const QSet<QString> &book_set();

// The reader's fifty versions, in the order of its version selector.
inline constexpr std::array<QStringView, 50> READER_VERSIONS = {
    u"KJV",        u"NET",      u"WEB",         u"BSB",       u"MKJV",          u"UKJV",
    u"AKJV",       u"KJVPCE",   u"LEB",         u"BBE",       u"NHEB",          u"YLT",
    u"ASV",        u"Tyndale",  u"KJV_Strongs", u"Tagalog",   u"Cebuano",       u"Tausug",
    u"Korean",     u"Japanese", u"Chinese",     u"Hebrew",    u"Hebrew Modern", u"Greek",
    u"Spanish",    u"Arabic",   u"African",     u"Finnish",   u"Haitian",       u"Latvian",
    u"Norwegian",  u"Thai",     u"Tok Pisin",   u"Ukrainian", u"German",        u"Portuguese",
    u"Hindi",      u"French",   u"Viet",        u"Czech",     u"Dutch",         u"Hungarian",
    u"Indonesian", u"Italian",  u"Maori",       u"Persian",   u"Polish",        u"Romanian",
    u"Russian",    u"Turkish",
};

inline constexpr QStringView DEFAULT_VERSION = u"KJV";

// READER_VERSIONS as a QStringList.
const QStringList &reader_versions();

// The thirty-four versions the study tools offer (memorization trainer, reading plan), in the
// order of their version lists.
inline constexpr std::array<QStringView, 34> STUDY_VERSIONS = {
    u"KJV",         u"NET",     u"WEB",     u"BBE",      u"YLT",       u"ASV",        u"Tyndale",
    u"KJV_Strongs", u"Tagalog", u"Korean",  u"Japanese", u"Chinese",   u"Hebrew",     u"Greek",
    u"Spanish",     u"Arabic",  u"African", u"Thai",     u"German",    u"Portuguese", u"Hindi",
    u"French",      u"Viet",    u"Czech",   u"Dutch",    u"Hungarian", u"Indonesian", u"Italian",
    u"Maori",       u"Persian", u"Polish",  u"Romanian", u"Russian",   u"Turkish",
};

// STUDY_VERSIONS as a QStringList.
const QStringList &study_versions();

// Versions whose file is not named after them: lower-cased version name -> file base name.
inline constexpr std::array<std::pair<QStringView, QStringView>, 8> version_file_map = {{
    {u"cebuano", u"cebpinadayag"},
    {u"hebrew modern", u"hebmodern"},
    {u"polish", u"polugdanska"},
    {u"finnish", u"finpr"},
    {u"latvian", u"lvgluck8"},
    {u"norwegian", u"norsk"},
    {u"tok pisin", u"tpikjpb"},
    {u"ukrainian", u"ukrogienko"},
}};

// The file base name of a version: its entry in version_file_map (looked up in lower case), or
// the name unchanged.
QString version_file_base(const QString &version);

// version_file_base() followed by ".json", as in "tpikjpb.json" for "Tok Pisin".
QString version_file_name(const QString &version);

// The reader's versions that orvane-import makes from an installed module, and that module.
struct ImportableVersion
{
    QStringView version;
    QStringView module;
};
inline constexpr std::array<ImportableVersion, 4> IMPORTABLE_VERSIONS = {{
    {u"KJV", u"engKJV2006eb"},
    {u"KJV_Strongs", u"engKJV2006eb"},
    {u"WEB", u"engWEB2015eb"},
    {u"Spanish", u"spaRV1909eb"},
}};

// The versions orvane-import also makes with the Strong's numbers of their module's words, and
// the name of that tagged form (its file is the name followed by ".json").
inline constexpr std::array<std::pair<QStringView, QStringView>, 3> STRONGS_VERSIONS = {{
    {u"KJV", u"KJV_Strongs"},
    {u"WEB", u"WEB_Strongs"},
    {u"Spanish", u"Spanish_Strongs"},
}};

// The tagged form of a version: "KJV_Strongs" for "KJV" (and for itself), empty when there is
// none.
QString strongs_version_of(const QString &version);

// The version a search by number runs in when asked from outside the reader: `version` itself
// when it carries the numbers, else its tagged form when `available` has it, else KJV_Strongs.
QString strongs_search_version(const QString &version, const QStringList &available);

// What a search by number says about a version without numbers: "KJV carries no Strong's
// numbers; choose KJV_Strongs", the last part only where there is a tagged form.
QString no_strongs_numbers_text(const QString &version);

// What a user reads about a version whose file is not in the program's folder: the file to add
// and, where orvane-import can make it, the command that does.
QString missing_version_hint(const QString &version);

// What a window says when asked for a version whose file is not there: that it is not installed,
// then missing_version_hint().
QString version_not_installed_text(const QString &version);
inline constexpr QStringView VERSION_NOT_INSTALLED_TITLE = u"Version Not Installed";

} // namespace orvane
