#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace orvane {

// Reads a data file whole into `bytes`. Returns an empty string on success, otherwise why not:
// the file is missing, larger than `max_size` (it is then not read at all) or unreadable.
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

// An element's leading text: the text before its first child element. Text inside or after the
// children is not part of it. A null node gives the empty text.
QString leading_text(const pugi::xml_node &node);
// The text after an element's end tag, up to its next sibling element.
QString tail_text(const pugi::xml_node &node);

} // namespace orvane
