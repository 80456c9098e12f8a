#include "importer/markup.h"

#include "common/xml_read.h"
#include "scripture/strongs_tags.h"

#include <QList>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

bool is(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// Elements whose content is not part of the running text: notes with their variant readings
// and catchwords, headings, and the speaker labels some versions put before a speech.
bool is_aside(const pugi::xml_node &node)
{
    return is(node, "note") || is(node, "title") || is(node, "speaker") || is(node, "catchWord") ||
           is(node, "rdg");
}

// Elements that separate words even when the markup has no space around them.
bool is_break(const pugi::xml_node &node)
{
    static constexpr const char *names[] = {"lb",        "l",       "lg",    "p",    "div",
                                            "milestone", "chapter", "verse", "list", "item",
                                            "table",     "row",     "cell"};
    for (const char *name : names) {
        if (is(node, name))
            return true;
    }
    return false;
}

// Characters that show nothing by themselves: zero-width spaces and joiners, the word joiner and
// the marks of direction.
bool is_invisible(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x200B && u <= 0x200F) || u == 0x2060 || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// Removes the backslash codes of the source format that some modules left in their text.
QByteArray strip_conversion_codes(const QByteArray &markup)
{
    if (!markup.contains('\\'))
        return markup;
    QByteArray out;
    out.reserve(markup.size());
    for (qsizetype i = 0; i < markup.size(); ++i) {
        if (markup[i] != '\\') {
            out.append(markup[i]);
            continue;
        }
        qsizetype j = i + 1;
        if (j < markup.size() && markup[j] == '+')
            ++j;
        const qsizetype letters = j;
        while (j < markup.size() &&
               ((markup[j] >= 'a' && markup[j] <= 'z') || (markup[j] >= '0' && markup[j] <= '9')))
            ++j;
        if (j == letters) {
            out.append(markup[i]);
            continue;
        }
        if (j < markup.size() && markup[j] == '*')
            ++j;
        else if (j < markup.size() && markup[j] == ' ')
            ++j; // an opening code is followed by one separating space
        i = j - 1;
    }
    return out;
}

QByteArray tag_name(const QByteArray &tag)
{
    qsizetype end = 0;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '\t' && tag[end] != '\n' &&
           tag[end] != '\r' && tag[end] != '/' && tag[end] != '>')
        ++end;
    return tag.left(end);
}

// Closes tags left open at the end of the entry and drops end tags that close nothing, the
// way an element crossing the entry's boundary is best read on its own.
QByteArray balance_tags(const QByteArray &markup)
{
    QByteArray out;
    out.reserve(markup.size() + 64);
    QList<QByteArray> open;
    qsizetype i = 0;
    while (i < markup.size()) {
        const qsizetype lt = markup.indexOf('<', i);
        if (lt < 0) {
            out.append(markup.mid(i));
            break;
        }
        out.append(markup.mid(i, lt - i));
        const qsizetype gt = markup.indexOf('>', lt);
        if (gt < 0) {
            out.append("&lt;");
            i = lt + 1;
            continue;
        }
        const QByteArray tag = markup.mid(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (tag.startsWith('!') || tag.startsWith('?')) {
            out.append('<').append(tag).append('>');
        } else if (tag.startsWith('/')) {
            const QByteArray name = tag_name(tag.mid(1));
            const qsizetype at = open.lastIndexOf(name);
            if (at < 0)
                continue;
            while (open.size() > at)
                out.append("</").append(open.takeLast()).append('>');
        } else {
            out.append('<').append(tag).append('>');
            if (!tag.endsWith('/'))
                open.append(tag_name(tag));
        }
    }
    while (!open.isEmpty())
        out.append("</").append(open.takeLast()).append('>');
    return out;
}

// Entries nest a few levels; the walkers below take a call per level, so a deeper entry is
// refused like one that is not well-formed.
constexpr int MAX_ENTRY_DEPTH = 64;

bool load_wrapped(const QByteArray &markup, pugi::xml_document &doc)
{
    const QByteArray wrapped = "<entry>" + markup + "</entry>";
    return bool(doc.load_buffer(wrapped.constData(), std::size_t(wrapped.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata,
                                pugi::encoding_utf8)) &&
           element_depth(doc, MAX_ENTRY_DEPTH) <= MAX_ENTRY_DEPTH;
}

// "strong:H0430" and the bare numbers some modules list after it ("strong:H8672 H3967"). A
// number no lexicon can hold (a module's typing error, "G11537") is left out and listed in
// `unusable`, as the reader would show its tag as text.
void append_strongs_numbers(const char *lemma, QString &out, QStringList &unusable)
{
    const QList<QByteArray> tokens = QByteArray(lemma).split(' ');
    for (QByteArray token : tokens) {
        if (token.startsWith("strong:"))
            token = token.mid(7);
        if (token.size() < 2 || (token[0] != 'G' && token[0] != 'H'))
            continue;
        qsizetype digits = 1;
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9')
            ++digits;
        if (digits == 1 || digits != token.size())
            continue;
        const std::optional<StrongsNumber> number =
            parse_strongs_number(QString::fromLatin1(token));
        if (!number) {
            unusable.append(QString::fromLatin1(token));
            continue;
        }
        out.append(u'{').append(number->key()).append(u'}');
    }
}

struct TextWalker
{
    QString plain;
    QString strongs;
    bool keep_strongs = false;
    bool gap = false; // an aside was left out since the last text
    QString titles{}; // canonical titles and speaker labels with their numbers
    QStringList unusable{};

    void append(const QString &text) { append(text, text); }

    void append(const QString &text, const QString &text_with_strongs)
    {
        // A note can sit between two words with no space left around it ("God<note/>created").
        if (gap && !text.isEmpty() && !plain.isEmpty() && plain.back().isLetterOrNumber() &&
            text.front().isLetterOrNumber()) {
            plain += u' ';
            if (keep_strongs)
                strongs += u' ';
        }
        if (!text.isEmpty())
            gap = false;
        plain += text;
        if (keep_strongs)
            strongs += text_with_strongs;
    }

    void walk(const pugi::xml_node &node)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                append(QString::fromUtf8(child.value()));
                continue;
            }
            if (child.type() != pugi::node_element)
                continue;
            if (is_aside(child)) {
                // Their words carry numbers too; they are counted with the text's.
                if (keep_strongs &&
                    (is(child, "speaker") ||
                     (is(child, "title") &&
                      std::strcmp(child.attribute("canonical").value(), "true") == 0))) {
                    TextWalker inner{{}, {}, true};
                    inner.walk(child);
                    titles += u' ' + inner.strongs;
                    unusable += inner.unusable;
                }
                gap = true;
                continue;
            }
            if (is(child, "divineName")) {
                // Printed in small capitals: "the LORD".
                TextWalker inner{{}, {}, keep_strongs};
                inner.walk(child);
                append(inner.plain.toUpper(), inner.strongs.toUpper());
                gap = gap || inner.gap;
                titles += inner.titles;
                unusable += inner.unusable;
            } else if (is(child, "q")) {
                // The quotation mark the module prints where a quotation starts or ends, if any.
                append(QString::fromUtf8(child.attribute("marker").value()));
                walk(child);
            } else if (is_break(child)) {
                append(QStringLiteral(" "));
                walk(child);
                append(QStringLiteral(" "));
            } else {
                walk(child);
                if (keep_strongs && is(child, "w"))
                    append_strongs_numbers(child.attribute("lemma").value(), strongs, unusable);
            }
        }
    }
};

// Builds HTML block by block; inline content collects in `line` until a block ends it.
class HtmlWriter
{
public:
    QString html;

    void walk(const pugi::xml_node &node)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                add_text(QString::fromUtf8(child.value()));
                continue;
            }
            if (child.type() != pugi::node_element || is(child, "note"))
                continue;
            if (is(child, "title") || is(child, "head")) {
                end_paragraph();
                const QString tag = heading_tag(child);
                const QString text = inline_html(child);
                if (!text.isEmpty())
                    html += u'<' + tag + u'>' + text + u"</"_s + tag + u">\n\n"_s;
            } else if (is(child, "list")) {
                end_paragraph();
                QString items;
                for (const pugi::xml_node &item : child.children("item")) {
                    const QString text = inline_html(item);
                    if (!text.isEmpty())
                        items += u"<li>"_s + text + u"</li>\n"_s;
                }
                if (!items.isEmpty())
                    html += u"<ul>\n"_s + items + u"</ul>\n\n"_s;
            } else if (is(child, "table")) {
                end_paragraph();
                QString rows;
                for (const pugi::xml_node &row : child.children("row")) {
                    QStringList cells;
                    for (const pugi::xml_node &cell : row.children("cell"))
                        cells << u"<td>"_s + inline_html(cell) + u"</td>"_s;
                    rows += u"<tr>"_s + cells.join(u' ') + u"</tr>\n"_s;
                }
                if (!rows.isEmpty())
                    html += u"<table>\n"_s + rows + u"</table>\n\n"_s;
            } else if (is(child, "p") || is(child, "div") || is(child, "lg")) {
                // Paragraph milestones (sID/eID) and containers alike end the paragraph.
                end_paragraph();
                walk(child);
                end_paragraph();
            } else if (is(child, "lb") || is(child, "l")) {
                walk(child);
                if (!line.isEmpty() && !line.endsWith(u'\n'))
                    line += QStringLiteral("<br>\n");
                pending_space = false;
            } else if (is(child, "hi") || is(child, "emph")) {
                const QString tag = emphasis_tag(child);
                if (tag.isEmpty()) {
                    walk(child);
                } else {
                    const QString text = inline_html(child);
                    if (!text.isEmpty()) {
                        add_separator();
                        line += u'<' + tag + u'>' + text + u"</"_s + tag + u'>';
                    }
                }
            } else {
                walk(child);
            }
        }
    }

    void end_paragraph()
    {
        while (line.endsWith(QStringLiteral("<br>\n")))
            line.chop(5);
        if (!line.isEmpty())
            html += u"<p>"_s + line + u"</p>\n\n"_s;
        line.clear();
        pending_space = false;
    }

    // The content of an element as one line of inline HTML.
    static QString inline_html(const pugi::xml_node &node)
    {
        HtmlWriter inner;
        inner.walk(node);
        inner.end_paragraph();
        QString text = inner.html;
        text.remove(QStringLiteral("<p>"));
        text.replace(QStringLiteral("</p>\n\n"), QStringLiteral(" "));
        return text.trimmed();
    }

private:
    QString line;
    bool pending_space = false;

    void add_separator()
    {
        if (pending_space && !line.isEmpty() && !line.endsWith(u'\n'))
            line += u' ';
        pending_space = false;
    }

    void add_text(const QString &text)
    {
        for (const QChar c : text) {
            if (c.isSpace()) {
                pending_space = true;
                continue;
            }
            add_separator();
            switch (c.unicode()) {
            case '&':
                line += QStringLiteral("&amp;");
                break;
            case '<':
                line += QStringLiteral("&lt;");
                break;
            case '>':
                line += QStringLiteral("&gt;");
                break;
            default:
                line += c;
            }
        }
    }

    static QString heading_tag(const pugi::xml_node &node)
    {
        const int level = node.attribute("level").as_int(0);
        if (level >= 1 && level <= 4)
            return u'h' + QString::number(level + 1);
        const char *type = node.attribute("type").value();
        if (std::strcmp(type, "x-ms") == 0)
            return QStringLiteral("h2");
        if (std::strcmp(type, "x-s2") == 0)
            return QStringLiteral("h3");
        return QStringLiteral("h4");
    }

    static QString emphasis_tag(const pugi::xml_node &node)
    {
        QByteArray style = node.attribute("type").value();
        if (style.isEmpty())
            style = node.attribute("rend").value();
        if (style == "bold")
            return QStringLiteral("b");
        if (style == "italic" || style == "emphasis" || is(node, "emph"))
            return QStringLiteral("i");
        if (style == "super")
            return QStringLiteral("sup");
        if (style == "sub")
            return QStringLiteral("sub");
        return {};
    }
};

} // namespace

bool parse_entry_markup(const QByteArray &markup, pugi::xml_document &doc)
{
    const QByteArray cleaned = strip_conversion_codes(markup);
    return load_wrapped(cleaned, doc) || load_wrapped(balance_tags(cleaned), doc);
}

pugi::xml_node entry_element(const pugi::xml_document &doc)
{
    const pugi::xml_node wrapper = doc.first_child();
    const pugi::xml_node entry = wrapper.child("entryFree");
    return entry ? entry : wrapper;
}

VerseTexts verse_texts(const pugi::xml_node &entry)
{
    TextWalker walker{{}, {}, true};
    walker.walk(entry);
    return {clean_text(walker.plain), clean_text(walker.strongs), clean_text(walker.titles),
            walker.unusable};
}

QString markup_text(const pugi::xml_node &node)
{
    TextWalker walker;
    walker.walk(node);
    return clean_text(walker.plain);
}

QString clean_text(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool space = false;
    bool visible = false;
    for (const QChar c : text) {
        if (c.isSpace() || c == QChar(0x00B6)) {
            space = true;
            continue;
        }
        // A byte-order mark inside a text is no character of it, and one at the start would not
        // survive reading the version file back.
        if (c == QChar(0xFEFF))
            continue;
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += c;
        visible = visible || !is_invisible(c);
    }
    // Only joiners and marks of direction: the verse shows nothing and is dropped as empty.
    if (!visible)
        out.clear();
    return out;
}

QString markup_html(const pugi::xml_node &entry)
{
    HtmlWriter writer;
    writer.walk(entry);
    writer.end_paragraph();
    return writer.html;
}

} // namespace orvane
