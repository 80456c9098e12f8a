#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <string>

namespace orvane {

// The UTF-8 of a text for an XML attribute or element, without the characters XML 1.0 forbids
// (controls, lone surrogates, U+FFFE and U+FFFF): one of them would make the whole file unreadable.
std::string xml_text(const QString &text);

// The document with its declaration, indented by two spaces.
QByteArray xml_bytes(const pugi::xml_document &doc);

// A document whose root holds one empty element per name, each carrying the name in its
// "name" attribute, in the given order: <root><subject name="Aaron"/>...</root>.
QByteArray name_list_xml(const char *root, const char *element, const QStringList &names);

} // namespace orvane
