/*
 * Turns an XML file of named texts into a list of entries, then offers lookup by name and a
 * substring filter. Reading passes the bytes on to parsing, which gives either the full list or an
 * error with no entries. An index built from that list holds the names that the filter can narrow.
 */
#include "reference/named_entries.h"

#include "common/app_paths.h"
#include "common/xml_read.h"

#include <pugixml.hpp>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

NamedEntryFile malformed(const QString &error)
{
    NamedEntryFile file;
    file.status = NamedEntryFile::Status::Malformed;
    file.error = error;
    return file;
}

} // namespace

NamedEntryFile
parse_named_entries(const QByteArray &bytes, const char *element, const char *attribute)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                             pugi::parse_default, pugi::encoding_utf8);
    // Empty input fails here too, because pugixml reports a document without a root element as an
    // error.
    if (!parsed)
        return malformed(QString::fromUtf8(parsed.description()));
    const pugi::xml_node root = document.document_element();

    NamedEntryFile file;
    file.status = NamedEntryFile::Status::Ok;
    for (const pugi::xml_node &child : root.children(element)) {
        const pugi::xml_attribute name = child.attribute("name");
        const pugi::xml_node text = child.child("text");
        // One bad entry rejects the whole file: malformed() returns a fresh result, so entries
        // already collected are dropped.
        if (!name)
            return malformed(u"An entry has no name."_s);
        if (!text)
            return malformed(
                u"The entry \"%1\" has no text."_s.arg(QString::fromUtf8(name.value())));
        NamedEntry entry;
        entry.name = QString::fromUtf8(name.value());
        // get() returns the first run of character data, so markup inside the text has to be
        // escaped or in CDATA to come through. An empty text element passes and gives an empty
        // string.
        entry.text = QString::fromUtf8(text.text().get());
        if (attribute)
            entry.attribute = QString::fromUtf8(child.attribute(attribute).value());
        file.entries.push_back(std::move(entry));
    }
    return file;
}

NamedEntryFile
read_named_entries(const QString &file_name, const char *element, const char *attribute)
{
    const DataFile read = read_data_file(app_file(file_name), MAX_DATA_FILE_SIZE);
    if (read.status == DataFileStatus::Missing)
        return {};
    if (!read.ok()) {
        NamedEntryFile file;
        file.status = NamedEntryFile::Status::Unreadable;
        file.error = read.error;
        return file;
    }
    return parse_named_entries(read.bytes, element, attribute);
}

NamedEntryIndex::NamedEntryIndex(const std::vector<NamedEntry> &entries)
{
    by_name.reserve(qsizetype(entries.size()));
    for (const NamedEntry &entry : entries) {
        // For entries A, B, A the names are A, B, while by_name holds the third entry under A.
        const auto found = by_name.find(entry.name);
        if (found == by_name.end()) {
            names.append(entry.name);
            by_name.insert(entry.name, entry);
        } else {
            *found = entry;
        }
    }
}

QStringList filter_names(const QStringList &names, const QString &query)
{
    if (query.isEmpty())
        return names;
    const QString needle = query.toLower();
    QStringList kept;
    for (const QString &name : names) {
        if (name.toLower().contains(needle))
            kept.append(name);
    }
    return kept;
}

} // namespace orvane
