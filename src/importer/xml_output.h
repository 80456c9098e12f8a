#pragma once

#include "common/xml_text.h"

#include <QByteArray>
#include <QStringList>

#include <pugixml.hpp>

namespace orvane {

// The document with its declaration, indented by two spaces.
QByteArray xml_bytes(const pugi::xml_document &doc);

// A document whose root holds one empty element per name, each carrying the name in its
// "name" attribute, in the given order: <root><subject name="Aaron"/>...</root>.
QByteArray name_list_xml(const char *root, const char *element, const QStringList &names);

} // namespace orvane
