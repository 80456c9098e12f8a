#include "common/xml_read.h"

#include <QFile>
#include <QStringDecoder>

namespace orvane {

namespace {

bool is_text(const pugi::xml_node &node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Consecutive text nodes from `node` on, until the first element.
QString text_run(pugi::xml_node node)
{
    QString text;
    for (; node && node.type() != pugi::node_element; node = node.next_sibling()) {
        if (is_text(node))
            text += QString::fromUtf8(node.value());
    }
    return text;
}

} // namespace

QString read_data_file(const QString &path, qint64 max_size, QByteArray &bytes)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("No such file: %1").arg(path);
    if (file.size() > max_size)
        return QStringLiteral("%1 is too large (%2 bytes)").arg(path).arg(file.size());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    bytes = file.readAll();
    return {};
}

QString parse_xml_document(const QByteArray &bytes, pugi::xml_document &doc)
{
    // The parser passes bytes through as they are; text that is not UTF-8 would reach the
    // windows as replacement characters, so such a file is refused as a whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes);
    Q_UNUSED(decoded);
    if (decoder.hasError())
        return QStringLiteral("the file is not valid UTF-8");
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                        pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
        return QStringLiteral("%1 at offset %2")
            .arg(QString::fromUtf8(parsed.description()))
            .arg(parsed.offset);
    if (!first_element_child(doc))
        return QStringLiteral("the file has no root element");
    return {};
}

pugi::xml_node first_element_child(const pugi::xml_node &node)
{
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

pugi::xml_node next_element_sibling(const pugi::xml_node &node)
{
    pugi::xml_node sibling = node.next_sibling();
    while (sibling && sibling.type() != pugi::node_element)
        sibling = sibling.next_sibling();
    return sibling;
}

pugi::xml_node next_element(const pugi::xml_node &node, const pugi::xml_node &root)
{
    if (const pugi::xml_node child = first_element_child(node))
        return child;
    for (pugi::xml_node at = node; at && at != root; at = at.parent()) {
        if (const pugi::xml_node sibling = next_element_sibling(at))
            return sibling;
    }
    return {};
}

QString leading_text(const pugi::xml_node &node)
{
    return node ? text_run(node.first_child()) : QString();
}

QString tail_text(const pugi::xml_node &node)
{
    return node ? text_run(node.next_sibling()) : QString();
}

} // namespace orvane
