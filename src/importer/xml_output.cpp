/*
 * Turns a list of names into a pugixml tree, then into bytes through the one-argument xml_bytes,
 * which fixes indentation and format for its callers.
 */
#include "importer/xml_output.h"

namespace orvane {

QByteArray xml_bytes(const pugi::xml_document &doc)
{
    return xml_bytes(doc, "  ", pugi::format_default);
}

QByteArray name_list_xml(const char *root, const char *element, const QStringList &names)
{
    pugi::xml_document doc;
    pugi::xml_node top = doc.append_child(root);
    for (const QString &name : names)
        top.append_child(element).append_attribute("name").set_value(xml_text(name).c_str());
    return xml_bytes(doc);
}

} // namespace orvane
