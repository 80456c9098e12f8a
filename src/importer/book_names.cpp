#include "importer/book_names.h"

#include <array>

namespace orvane {

namespace {

struct Book
{
    const char16_t *osis_id;
    const char16_t *name;
};

constexpr std::array<Book, 66> books = {{
    {u"Gen", u"Genesis"},
    {u"Exod", u"Exodus"},
    {u"Lev", u"Leviticus"},
    {u"Num", u"Numbers"},
    {u"Deut", u"Deuteronomy"},
    {u"Josh", u"Joshua"},
    {u"Judg", u"Judges"},
    {u"Ruth", u"Ruth"},
    {u"1Sam", u"1 Samuel"},
    {u"2Sam", u"2 Samuel"},
    {u"1Kgs", u"1 Kings"},
    {u"2Kgs", u"2 Kings"},
    {u"1Chr", u"1 Chronicles"},
    {u"2Chr", u"2 Chronicles"},
    {u"Ezra", u"Ezra"},
    {u"Neh", u"Nehemiah"},
    {u"Esth", u"Esther"},
    {u"Job", u"Job"},
    {u"Ps", u"Psalms"},
    {u"Prov", u"Proverbs"},
    {u"Eccl", u"Ecclesiastes"},
    {u"Song", u"Song of Solomon"},
    {u"Isa", u"Isaiah"},
    {u"Jer", u"Jeremiah"},
    {u"Lam", u"Lamentations"},
    {u"Ezek", u"Ezekiel"},
    {u"Dan", u"Daniel"},
    {u"Hos", u"Hosea"},
    {u"Joel", u"Joel"},
    {u"Amos", u"Amos"},
    {u"Obad", u"Obadiah"},
    {u"Jonah", u"Jonah"},
    {u"Mic", u"Micah"},
    {u"Nah", u"Nahum"},
    {u"Hab", u"Habakkuk"},
    {u"Zeph", u"Zephaniah"},
    {u"Hag", u"Haggai"},
    {u"Zech", u"Zechariah"},
    {u"Mal", u"Malachi"},
    {u"Matt", u"Matthew"},
    {u"Mark", u"Mark"},
    {u"Luke", u"Luke"},
    {u"John", u"John"},
    {u"Acts", u"Acts"},
    {u"Rom", u"Romans"},
    {u"1Cor", u"1 Corinthians"},
    {u"2Cor", u"2 Corinthians"},
    {u"Gal", u"Galatians"},
    {u"Eph", u"Ephesians"},
    {u"Phil", u"Philippians"},
    {u"Col", u"Colossians"},
    {u"1Thess", u"1 Thessalonians"},
    {u"2Thess", u"2 Thessalonians"},
    {u"1Tim", u"1 Timothy"},
    {u"2Tim", u"2 Timothy"},
    {u"Titus", u"Titus"},
    {u"Phlm", u"Philemon"},
    {u"Heb", u"Hebrews"},
    {u"Jas", u"James"},
    {u"1Pet", u"1 Peter"},
    {u"2Pet", u"2 Peter"},
    {u"1John", u"1 John"},
    {u"2John", u"2 John"},
    {u"3John", u"3 John"},
    {u"Jude", u"Jude"},
    {u"Rev", u"Revelation"},
}};

} // namespace

int canonical_book_index(QStringView osis_id)
{
    for (std::size_t i = 0; i < books.size(); ++i) {
        if (osis_id == QStringView(books[i].osis_id))
            return int(i);
    }
    return -1;
}

QString canonical_book_name(int index)
{
    if (index < 0 || index >= int(books.size()))
        return {};
    return QString::fromUtf16(books[std::size_t(index)].name);
}

QString commentary_page_name(const QString &book, int chapter)
{
    QString name = book;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QLatin1Char('_') + QString::number(chapter) + QStringLiteral(".htm");
}

} // namespace orvane
