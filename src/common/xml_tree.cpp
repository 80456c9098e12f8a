/*
 * Reads XML bytes into a tree of XmlNode values and writes such a tree back as UTF-8, either with
 * its layout unchanged or indented. parse_xml_tree() keeps the open elements on a stack of its own
 * and hands each finished one to its parent; a tree is returned only when the whole document was
 * read without an error. Both writers share write_tree(), which walks the nodes and calls a start
 * and a finish function, while write_start() and the escape functions produce the markup.
 */
#include "common/xml_tree.h"

#include "common/xml_text.h"

#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Keeps parsed trees free of adjacent text nodes. The reader may report one run in several pieces:
// for the text a, a comment and the text b it gives two Characters tokens, and both end up in one
// node holding ab. leading_text() and the one-line case of write_pretty() depend on this.
void append_text(std::vector<XmlNode> &children, const QString &text)
{
    if (!children.empty() && children.back().kind == XmlNode::Kind::Text)
        children.back().text += text;
    else
        children.push_back(XmlNode::text_node(text));
}

QString escape_text(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : xml_allowed_text(text)) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>')
            out += u"&gt;"_s;
        else if (c == u'\r')
            // A parser reads a bare carriage return as a line feed, so one that was read from
            // a reference is written as a reference again.
            out += u"&#13;"_s;
        else
            out += c;
    }
    return out;
}

// Attribute values keep their white space characters when read back only if they are escaped.
QString escape_attribute(const QString &value, bool escape_white_space)
{
    QString out;
    out.reserve(value.size());
    // escape_text() has to come first: in the opposite order the ampersand of a &quot; written
    // here would itself be escaped, and the value would read back changed.
    for (QChar c : escape_text(value)) {
        if (c == u'"')
            out += u"&quot;"_s;
        else if (escape_white_space && c == u'\n')
            out += u"&#10;"_s;
        else if (escape_white_space && c == u'\r')
            out += u"&#13;"_s;
        else if (escape_white_space && c == u'\t')
            out += u"&#09;"_s;
        else
            out += c;
    }
    return out;
}

void write_start(QString &out, const XmlNode &node, bool escape_white_space)
{
    out += u'<';
    out += node.name;
    for (const auto &[name, value] : node.attributes) {
        out += u' ';
        out += name;
        out += u"=\""_s;
        out += escape_attribute(value, escape_white_space);
        out += u'"';
    }
}

// The element being written and the child of it to write next.
struct OpenElement
{
    const XmlNode *node;
    std::size_t next = 0;
};

// Walks the tree in document order with a list of the open elements rather than a call per
// level. `start` writes a node's start, or the whole of a node with nothing more inside, and
// says whether its children follow; `finish` writes the end of an element after its children.
template<typename Start, typename Finish>
void write_tree(const XmlNode &root, Start start, Finish finish)
{
    std::vector<OpenElement> open;
    if (start(root))
        open.push_back({&root});
    while (!open.empty()) {
        OpenElement &top = open.back();
        if (top.next < top.node->children.size()) {
            // The index is advanced before the push below, which may move the elements of `open`
            // and leave `top` dangling. The child itself lives in the tree, so the pointer to it
            // stays valid as long as the tree is not changed during the walk.
            const XmlNode &child = top.node->children[top.next++];
            if (start(child))
                open.push_back({&child});
            continue;
        }
        finish(*top.node);
        open.pop_back();
    }
}

void write_end(QString &out, const XmlNode &node)
{
    out += u"</"_s;
    out += node.name;
    out += u'>';
}

void write_as_is(QString &out, const XmlNode &root)
{
    const auto start = [&out](const XmlNode &node) {
        if (node.kind == XmlNode::Kind::Text) {
            out += escape_text(node.text);
            return false;
        }
        write_start(out, node, true);
        if (node.children.empty()) {
            out += u" />"_s;
            return false;
        }
        out += u'>';
        return true;
    };
    write_tree(root, start, [&out](const XmlNode &node) { write_end(out, node); });
}

void write_pretty(QString &out, const XmlNode &root, const QString &step)
{
    QString indent; // the step once per open element
    const auto start = [&](const XmlNode &node) {
        out += indent;
        if (node.kind == XmlNode::Kind::Text) {
            out += escape_text(node.text);
            out += u'\n';
            return false;
        }
        write_start(out, node, false);
        if (node.children.empty()) {
            out += u"/>\n"_s;
            return false;
        }
        out += u'>';
        // Returning false means that finish is not called, so the end is written at once and the
        // indent is left alone. A line of its own for the text would add white space to the
        // element's value when the file is read again.
        if (node.children.size() == 1 && node.children.front().kind == XmlNode::Kind::Text) {
            out += escape_text(node.children.front().text);
            write_end(out, node);
            out += u'\n';
            return false;
        }
        out += u'\n';
        indent += step;
        return true;
    };
    const auto finish = [&](const XmlNode &node) {
        indent.chop(step.size());
        out += indent;
        write_end(out, node);
        out += u'\n';
    };
    write_tree(root, start, finish);
}

} // namespace

XmlNode::~XmlNode()
{
    const bool nested = std::any_of(children.cbegin(), children.cend(),
                                    [](const XmlNode &child) { return !child.children.empty(); });
    // With no grandchildren the vector can free its elements directly, one level down. The emptied
    // nodes of the loop below also leave here.
    if (!nested)
        return;
    // Every descendant is moved into one list and freed from there once it holds no children.
    std::vector<XmlNode> pending = std::move(children);
    while (!pending.empty()) {
        XmlNode last = std::move(pending.back());
        pending.pop_back();
        for (XmlNode &child : last.children)
            pending.push_back(std::move(child));
        last.children.clear();
    }
}

XmlNode XmlNode::element(const QString &name)
{
    XmlNode node;
    node.kind = Kind::Element;
    node.name = name;
    return node;
}

XmlNode XmlNode::text_node(const QString &text)
{
    XmlNode node;
    node.kind = Kind::Text;
    node.text = text;
    return node;
}

QString XmlNode::leading_text() const
{
    if (!children.empty() && children.front().kind == Kind::Text)
        return children.front().text;
    return {};
}

// The pointer refers into `attributes` and is valid only until that list is changed. Null means
// the name is absent, which differs from a present attribute with an empty value.
const QString *XmlNode::attribute(const QString &attribute_name) const
{
    for (const auto &[key, value] : attributes) {
        if (key == attribute_name)
            return &value;
    }
    return nullptr;
}

void XmlNode::set_attribute(const QString &attribute_name, const QString &value)
{
    for (auto &[key, current] : attributes) {
        if (key == attribute_name) {
            current = value;
            return;
        }
    }
    attributes.append({attribute_name, value});
}

void XmlNode::remove_attribute(const QString &attribute_name)
{
    attributes.removeIf([&](const auto &attribute) { return attribute.first == attribute_name; });
}

XmlParseResult parse_xml_tree(const QByteArray &bytes)
{
    XmlParseResult result;
    QXmlStreamReader reader(bytes);
    std::vector<XmlNode> open; // the path from the root to the element being read
    std::optional<XmlNode> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // `open` holds the ancestors of the new element: the 64th level begins with 63 of them
            // and passes, the 65th finds 64 and is refused. raiseError() makes atEnd() true, so
            // the loop ends.
            if (open.size() >= std::size_t(MAX_USER_XML_DEPTH)) {
                reader.raiseError(u"Elements nested more than %1 levels deep."_s.arg(
                    MAX_USER_XML_DEPTH));
                break;
            }
            XmlNode node = XmlNode::element(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                node.attributes.append(
                    {attribute.qualifiedName().toString(), attribute.value().toString()});
            open.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // The reader reports an end only for an element it has started, so `open` is not empty
            // here. A node moves to its parent when it is complete, which keeps siblings in
            // document order.
            XmlNode done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(done);
            else
                open.back().children.push_back(std::move(done));
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                append_text(open.back().children, reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            reader.raiseError(u"Undefined entity \"%1\"."_s.arg(reader.name()));
            break;
        default: // the declaration, a DTD, comments, processing instructions
            break;
        }
    }
    // Checked before the root, because an error can follow a complete root element, as when a
    // second element comes after it; the tree is then withheld.
    if (reader.hasError()) {
        result.error = u"%1 (line %2, column %3)"_s.arg(reader.errorString())
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber());
        return result;
    }
    if (!root) {
        result.error = u"The document has no root element."_s;
        return result;
    }
    result.root = std::move(root);
    return result;
}

QByteArray write_xml_as_is(const XmlNode &root)
{
    QString out = u"<?xml version='1.0' encoding='utf-8'?>\n"_s;
    write_as_is(out, root);
    return out.toUtf8();
}

QByteArray write_xml_pretty(const XmlNode &root, const QString &indent, const QString &newline)
{
    QString out = u"<?xml version=\"1.0\" ?>\n"_s;
    write_pretty(out, root, indent);
    // Done on the finished string: a carriage return put in any earlier would be turned into a
    // reference by escape_text(). Inserted text is not scanned again, so a newline that itself
    // contains a line feed is replaced once.
    if (newline != u"\n"_s)
        out.replace(u'\n', newline);
    return out.toUtf8();
}

} // namespace orvane
