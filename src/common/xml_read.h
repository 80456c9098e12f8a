#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace orvane {

// The cap for a data file whose reader names no other: far above any file shipped.
inline constexpr qint64 MAX_DATA_FILE_SIZE = 32 * 1024 * 1024;

enum class DataFileStatus { Ok, Missing, TooLarge, Unreadable };

struct DataFile
{
    DataFileStatus status = DataFileStatus::Missing;
    QByteArray bytes; // the content, then the padding asked for; empty unless Ok
    qsizetype size = 0; // the content's length
    QString error;      // why it was not read, naming the file; empty when Ok

    bool ok() const { return status == DataFileStatus::Ok; }
};

// Reads a data file whole: the file at `path`, or the one a link there names, when it is a
// regular file. A folder, a device, a pipe or a socket is refused at once (Unreadable), without
// waiting for a writer or reading anything. A file of more than `max_size` bytes is TooLarge:
// unread when its size says so, and when it holds more than it said (it grew, or its size
// means nothing) reading stops one byte past the cap. `padding` zero bytes follow the content,
// for parsers that read past the end of their input.
DataFile read_data_file(const QString &path, qint64 max_size, qsizetype padding = 0);

// The same into `bytes`. Returns an empty string on success, otherwise why not.
QString read_data_file(const QString &path, qint64 max_size, QByteArray &bytes);

// Parses a data file's XML into `doc`. Returns an empty string on success, otherwise why the
// bytes were refused: text that is not valid UTF-8 or XML that is not well-formed. Whitespace-only
// text is kept, comments and processing instructions are dropped, no DTD is read and no entity
// beyond the predefined ones and character references is expanded.
QString parse_xml_document(const QByteArray &bytes, pugi::xml_document &doc);

// Element-only navigation, iterative so that any depth of nesting is safe.
pugi::xml_node first_element_child(const pugi::xml_node &node);
pugi::xml_node next_element_sibling(const pugi::xml_node &node);
// The element after `node` in document order within `root`'s subtree (`root` itself is never
// returned); a null node at the end. Starting from `root` gives its first descendant.
pugi::xml_node next_element(const pugi::xml_node &node, const pugi::xml_node &root);

// How many levels elements nest below `node` (its child elements are level 1), counted without
// recursion. Counting stops once the depth passes `limit`; the result is then `limit` + 1.
int element_depth(const pugi::xml_node &node, int limit);

// An element's leading text: the text before its first child element. Text inside or after the
// children is not part of it. A null node gives the empty text.
QString leading_text(const pugi::xml_node &node);
// The text after an element's end tag, up to its next sibling element.
QString tail_text(const pugi::xml_node &node);

} // namespace orvane
