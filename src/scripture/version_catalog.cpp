/*
 * Answers questions about book and version names from the constant tables in the header: lists for
 * widgets, file names, tagged forms and the messages built from them. The lists are built at first
 * use and then shared by reference for the rest of the run. The message functions build on the
 * file-name and tagged-form lookups, so a change to a table reaches the texts too.
 */
#include "scripture/version_catalog.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {
template<std::size_t N> QStringList to_list(const std::array<QStringView, N> &names)
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (QStringView name : names)
        list.append(name.toString());
    return list;
}
} // namespace

const std::array<Testament, 2> &normal_book_order()
{
    // The first 39 books and the remaining 27, as views into BOOK_ORDER, so nothing is copied.
    static const std::array<Testament, 2> order = {{
        {u"Old Testament", std::span(BOOK_ORDER).first(OLD_TESTAMENT_BOOKS)},
        {u"New Testament", std::span(BOOK_ORDER).subspan(OLD_TESTAMENT_BOOKS)},
    }};
    return order;
}

const QStringList &book_order_list()
{
    static const QStringList list = to_list(BOOK_ORDER);
    return list;
}

const QSet<QString> &book_set()
{
    static const QSet<QString> set(book_order_list().cbegin(), book_order_list().cend());
    return set;
}

const QStringList &reader_versions()
{
    static const QStringList list = to_list(READER_VERSIONS);
    return list;
}

const QStringList &study_versions()
{
    static const QStringList list = to_list(STUDY_VERSIONS);
    return list;
}

QString version_file_base(const QString &version)
{
    // Only the lookup is in lower case: "POLISH" gives "polugdanska", while a name without an
    // entry keeps its own spelling.
    const QString key = version.toLower();
    for (const auto &[name, base] : version_file_map) {
        if (name == key)
            return base.toString();
    }
    return version;
}

QString version_file_name(const QString &version)
{
    return version_file_base(version) + u".json"_s;
}

QString strongs_version_of(const QString &version)
{
    for (const auto &[plain, tagged] : STRONGS_VERSIONS) {
        // Matches either column exactly, with case, so a tagged name gives itself.
        if (version == plain || version == tagged)
            return tagged.toString();
    }
    return {};
}

QString strongs_search_version(const QString &version, const QStringList &available)
{
    const QString tagged = strongs_version_of(version);
    // A version already tagged is returned even if `available` lacks it. "WEB" needs "WEB_Strongs"
    // in the list; "NET" has no tagged form and falls through to the default, which isn't looked
    // up in the list either.
    if (!tagged.isEmpty() && (tagged == version || available.contains(tagged)))
        return tagged;
    return u"KJV_Strongs"_s;
}

QString no_strongs_numbers_text(const QString &version)
{
    const QString text = u"%1 carries no Strong's numbers"_s.arg(version);
    const QString tagged = strongs_version_of(version);
    // A version that is its own tagged form has nothing else to suggest, so the sentence ends
    // here.
    if (tagged.isEmpty() || tagged == version)
        return text + u'.';
    return text + u"; choose "_s + tagged;
}

QString missing_version_hint(const QString &version)
{
    QString hint =
        u"Add %1 to the program's folder to read this version"_s.arg(version_file_name(version));
    // "Spanish" names the module spaRV1909eb after the file to add; "Polish" asks for
    // polugdanska.json and ends with a full stop.
    for (const ImportableVersion &importable : IMPORTABLE_VERSIONS) {
        if (importable.version == version)
            return hint + u" (orvane-import %1 makes it)."_s.arg(importable.module);
    }
    return hint + u'.';
}

QString version_not_installed_text(const QString &version)
{
    return u"%1 is not installed. "_s.arg(version) + missing_version_hint(version);
}

} // namespace orvane
