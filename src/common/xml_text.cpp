/*
 * Removes the characters XML does not allow from strings and from pugixml trees, and turns
 * documents or single nodes into UTF-8 bytes. The two functions that write bytes do no filtering,
 * so a tree holding unchecked text has to go through drop_xml_forbidden first.
 */
#include "common/xml_text.h"

namespace orvane {

namespace {

// Judges a single UTF-16 unit. Surrogates lie inside the accepted range, so the caller has to deal
// with them before asking.
bool allowed_in_xml(char16_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD);
}

bool needs_filter(const char *utf8)
{
    // Every forbidden character is either an ASCII control or needs a multi-byte sequence that
    // QString has to look at; plain ASCII text is common enough to skip the conversion.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8); *p; ++p)
        if ((*p < 0x20 && *p != 0x9 && *p != 0xA && *p != 0xD) || *p >= 0x80)
            return true;
    return false;
}

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, std::size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

struct ForbiddenDropper : pugi::xml_tree_walker
{
    // Only values that may hold a forbidden character are converted and set again. Returning true
    // keeps the traversal going; false would end it.
    bool for_each(pugi::xml_node &node) override
    {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
            needs_filter(node.value()))
            node.set_value(xml_text(QString::fromUtf8(node.value())).c_str());
        for (pugi::xml_attribute attribute : node.attributes())
            if (needs_filter(attribute.value()))
                attribute.set_value(xml_text(QString::fromUtf8(attribute.value())).c_str());
        return true;
    }
};

} // namespace

QString xml_allowed_text(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper pair stands for one character above U+FFFF and is kept whole. A lone surrogate
        // falls through to the test below and is dropped, so "a", 0xD83D, "b" becomes "ab".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
            continue;
        }
        if (!c.isSurrogate() && allowed_in_xml(c.unicode()))
            kept += c;
    }
    return kept;
}

std::string xml_text(const QString &text)
{
    return xml_allowed_text(text).toStdString();
}

void drop_xml_forbidden(pugi::xml_node node)
{
    ForbiddenDropper dropper;
    // traverse() visits the descendants but not `node` itself, so its own attributes are handled
    // here. `node` is a handle, and the changes reach the caller's tree.
    for (pugi::xml_attribute attribute : node.attributes())
        if (needs_filter(attribute.value()))
            attribute.set_value(xml_text(QString::fromUtf8(attribute.value())).c_str());
    node.traverse(dropper);
}

QByteArray xml_bytes(const pugi::xml_document &doc, const char *indent, unsigned flags)
{
    ByteWriter writer;
    doc.save(writer, indent, flags, pugi::encoding_utf8);
    return writer.bytes;
}

QByteArray xml_node_bytes(const pugi::xml_node &node, const char *indent, unsigned flags)
{
    // Unlike saving a document, printing a node adds no XML declaration, so the result can be
    // placed inside other XML.
    ByteWriter writer;
    node.print(writer, indent, flags, pugi::encoding_utf8);
    return writer.bytes;
}

} // namespace orvane
