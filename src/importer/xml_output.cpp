#include "importer/xml_output.h"

namespace orvane {

namespace {

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, std::size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

} // namespace

std::string xml_text(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if (!c.isSurrogate() && (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD)))
            kept += c;
    }
    return kept.toStdString();
}

QByteArray xml_bytes(const pugi::xml_document &doc)
{
    ByteWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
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
