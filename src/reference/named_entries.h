#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// One entry of a file of named texts (the dictionary's "word", the trivia's "trivia"): its
// required "name", the text of its required "text" child (rich text, as the file holds it) and
// one optional attribute (the dictionary's "verse"; empty when absent).
struct NamedEntry
{
    QString name;
    QString text;
    QString attribute;
};

// The entries of such a file: the direct children of the root named `element`, in file order.
// Elements at other depths and other children are ignored.
struct NamedEntryFile
{
    enum class Status { Missing, Ok, Malformed, Unreadable };
    Status status = Status::Missing;
    std::vector<NamedEntry> entries;
    QString error;

    bool ok() const { return status == Status::Ok; }
};

// Malformed when the bytes are not well-formed XML, or an entry lacks its "name" or its "text".
NamedEntryFile
parse_named_entries(const QByteArray &bytes, const char *element, const char *attribute = nullptr);
// Reads `file_name` from the application directory (found without regard to letter case).
NamedEntryFile
read_named_entries(const QString &file_name, const char *element, const char *attribute = nullptr);

// The entries by name, where a name that occurs twice keeps its last entry, and the names in the
// order of their first occurrence.
struct NamedEntryIndex
{
    QStringList names; // each once, first occurrence first
    QHash<QString, NamedEntry> by_name;

    explicit NamedEntryIndex(const std::vector<NamedEntry> &entries = {});
};

// The names whose lower-case form contains `query` in lower case (not trimmed), in their order;
// an empty query keeps them all.
QStringList filter_names(const QStringList &names, const QString &query);

} // namespace orvane
