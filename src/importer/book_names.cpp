/*
 * Translates OSIS identifiers into positions, positions into canonical names, and names into the
 * file names of commentary pages. The identifiers here and BOOK_ORDER must list the books in the
 * same order, because a position found in one is used as an index into the other: "1Sam" is found
 * at 8, and BOOK_ORDER must hold 1 Samuel there.
 */
#include "importer/book_names.h"

#include "scripture/version_catalog.h"

namespace orvane {

namespace {

// The OSIS identifiers of BOOK_ORDER, position by position.
constexpr std::array<QStringView, 66> osis_ids = {
    u"Gen",  u"Exod",   u"Lev",    u"Num",   u"Deut", u"Josh",  u"Judg", u"Ruth", u"1Sam", u"2Sam",
    u"1Kgs", u"2Kgs",   u"1Chr",   u"2Chr",  u"Ezra", u"Neh",   u"Esth", u"Job",  u"Ps",   u"Prov",
    u"Eccl", u"Song",   u"Isa",    u"Jer",   u"Lam",  u"Ezek",  u"Dan",  u"Hos",  u"Joel", u"Amos",
    u"Obad", u"Jonah",  u"Mic",    u"Nah",   u"Hab",  u"Zeph",  u"Hag",  u"Zech", u"Mal",  u"Matt",
    u"Mark", u"Luke",   u"John",   u"Acts",  u"Rom",  u"1Cor",  u"2Cor", u"Gal",  u"Eph",  u"Phil",
    u"Col",  u"1Thess", u"2Thess", u"1Tim",  u"2Tim", u"Titus", u"Phlm", u"Heb",  u"Jas",  u"1Pet",
    u"2Pet", u"1John",  u"2John",  u"3John", u"Jude", u"Rev",
};

} // namespace

int canonical_book_index(QStringView osis_id)
{
    for (std::size_t i = 0; i < osis_ids.size(); ++i) {
        // The match is exact, case included: "Gen" gives 0, but "gen" gives -1.
        if (osis_id == osis_ids[i])
            return int(i);
    }
    return -1;
}

QString canonical_book_name(int index)
{
    // The -1 for an unknown book gives an empty name here instead of indexing outside the array.
    if (index < 0 || index >= int(BOOK_ORDER.size()))
        return {};
    return BOOK_ORDER[std::size_t(index)].toString();
}

QString commentary_page_name(const QString &book, int chapter)
{
    QString name = book;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QLatin1Char('_') + QString::number(chapter) + QStringLiteral(".htm");
}

} // namespace orvane
