#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// Elements nested deeper than this make a user file damaged, as MAX_USER_JSON_DEPTH does for the
// JSON files: the program's own XML files nest three levels at most, and a small hostile file
// would otherwise cost memory and time in proportion to its depth at every reading and writing.
inline constexpr int MAX_USER_XML_DEPTH = 64;

// A small XML tree that keeps what the user files need written back: elements with their
// attributes in document order, and every run of text between tags, white space included.
// Comments and processing instructions are not kept; CDATA sections become text.
struct XmlNode
{
    enum class Kind { Element, Text };

    Kind kind = Kind::Element;
    QString name;                                  // elements
    QList<std::pair<QString, QString>> attributes; // elements, in document order
    QString text;                                  // text nodes
    std::vector<XmlNode> children;                 // elements; adjacent texts are merged

    XmlNode() = default;
    // A copy takes one nested call per level: trees read from a file are at most
    // MAX_USER_XML_DEPTH deep.
    XmlNode(const XmlNode &) = default;
    XmlNode(XmlNode &&) noexcept = default;
    XmlNode &operator=(const XmlNode &) = default;
    XmlNode &operator=(XmlNode &&) noexcept = default;
    // Frees the descendants without one nested call per level, so no depth exhausts the stack.
    ~XmlNode();

    static XmlNode element(const QString &name);
    static XmlNode text_node(const QString &text);

    bool is_element(const QString &element_name) const
    {
        return kind == Kind::Element && name == element_name;
    }

    // The text before the first child element (empty when there is none).
    QString leading_text() const;

    const QString *attribute(const QString &attribute_name) const;
    // Replaces the value in place, or appends the attribute.
    void set_attribute(const QString &attribute_name, const QString &value);
    void remove_attribute(const QString &attribute_name);
};

struct XmlParseResult
{
    std::optional<XmlNode> root; // none when the bytes are not well-formed XML
    QString error;
};

// Parses a whole document. Entities are not fetched from anywhere; an entity the document does
// not declare is an error, as is anything that is not well-formed or elements nested more than
// MAX_USER_XML_DEPTH levels (the reading stops there, so a deeper file costs no more).
XmlParseResult parse_xml_tree(const QByteArray &bytes);

// Both writers take time and memory in proportion to what they write, and none of their own
// stack per level of the tree.

// The document as it stands: `<?xml version='1.0' encoding='utf-8'?>`, a line feed, then the tree
// with no indentation added (texts through xml_allowed_text), childless elements as `<name />`,
// double-quoted attributes. No line break at the end.
QByteArray write_xml_as_is(const XmlNode &root);

// The pretty form: `<?xml version="1.0" ?>`, then one element per line indented by `indent` per
// level; an element whose only child is text keeps it on its line; every other text node,
// white space included, is written on a line of its own at its level, so white space that was
// read comes back as extra lines. Childless elements as `<name/>`. Lines end in `newline`, which
// also replaces the line feeds inside texts.
QByteArray write_xml_pretty(const XmlNode &root,
                            const QString &indent = QStringLiteral("  "),
                            const QString &newline = QStringLiteral("\n"));

} // namespace orvane
