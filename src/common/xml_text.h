#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <string>

namespace orvane {

// The program's one rule for text that goes into an XML file it writes: the characters XML 1.0
// forbids (controls other than tab, line feed and carriage return, lone surrogates, U+FFFE and
// U+FFFF) are dropped, and only those. One of them would make the whole file unreadable.
QString xml_allowed_text(const QString &text);

// The UTF-8 of xml_allowed_text(), for pugixml's setters.
std::string xml_text(const QString &text);

// Drops the forbidden characters from every text and attribute value below `node`, so a tree
// parsed leniently is written back as a file every XML reader accepts.
void drop_xml_forbidden(pugi::xml_node node);

// A document as pugixml saves it (with a declaration unless `flags` says otherwise), and one
// node with its subtree as pugixml prints it (never a declaration), both in UTF-8.
QByteArray xml_bytes(const pugi::xml_document &doc, const char *indent, unsigned flags);
QByteArray xml_node_bytes(const pugi::xml_node &node, const char *indent, unsigned flags);

} // namespace orvane
