#include "importer/markup.h"

#include "common/xml_read.h"
#include "scripture/strongs_tags.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <vector>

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

struct MarkedText
{
    QString text;
    VerseMarks marks;
    QStringList targets;
};

MarkedText marked_text(const pugi::xml_node &node, bool note_body);

struct TextWalker
{
    QString plain;
    QString strongs;
    bool keep_strongs = false;
    bool gap = false; // an aside was left out since the last text
    QString titles{}; // canonical titles and speaker labels with their numbers
    QStringList unusable{};
    bool keep_marks = false;
    VerseMarks marks{};  // offsets into `plain` before it is cleaned
    int upper = 0;       // within a divine name, printed in capitals
    int jesus_from = -1; // a speech of Jesus opened by a milestone and not yet closed
    // Within a note its catchwords and variant readings are its words, and the label of the
    // verse it belongs to (an "annotateRef" reference) is left out, since the note stands there.
    bool note_body = false;
    QStringList targets{}; // what the references of a note point at

    void append(const QString &text) { append(text, text); }

    void append(const QString &text, const QString &text_with_strongs)
    {
        if (upper > 0) {
            append_as_is(text.toUpper(), text_with_strongs.toUpper());
            return;
        }
        append_as_is(text, text_with_strongs);
    }

    void append_as_is(const QString &text, const QString &text_with_strongs)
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

    int here() const { return int(plain.size()); }

    void walk_span(const pugi::xml_node &node, QList<MarkSpan> &spans)
    {
        const int start = here();
        walk(node);
        if (keep_marks)
            spans.append({start, here()});
    }

    // Titles and notes are kept with the place they stand at; notes inside a title stand there
    // too.
    void keep_aside(const pugi::xml_node &node)
    {
        if (note_body)
            return;
        if (is(node, "note")) {
            MarkedText note = marked_text(node, true);
            marks.notes.append(
                {here(), note.text, note.marks.spans, note.targets,
                 std::strcmp(node.attribute("type").value(), "crossReference") == 0});
            return;
        }
        if (!is(node, "title"))
            return;
        MarkedText title = marked_text(node, false);
        if (!title.text.isEmpty())
            marks.titles.append({here(), title.text, title.marks.spans});
        for (VerseNote note : title.marks.notes) {
            note.at = here();
            marks.notes.append(note);
        }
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
            if (note_body && is(child, "reference")) {
                if (std::strcmp(child.attribute("type").value(), "annotateRef") == 0)
                    continue;
                const QString target =
                    QString::fromUtf8(child.attribute("osisRef").value()).trimmed();
                targets.append(target.isEmpty() ? markup_text(child) : target);
                walk(child);
                continue;
            }
            if (is_aside(child) && !(note_body && (is(child, "catchWord") || is(child, "rdg")))) {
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
                if (keep_marks)
                    keep_aside(child);
                gap = true;
                continue;
            }
            if (is(child, "divineName")) {
                // Printed in small capitals: "the LORD".
                ++upper;
                walk_span(child, marks.spans.divine_name);
                --upper;
            } else if (is(child, "q")) {
                const bool jesus = std::strcmp(child.attribute("who").value(), "Jesus") == 0;
                if (keep_marks && jesus && child.attribute("sID")) {
                    if (jesus_from < 0)
                        jesus_from = here();
                } else if (keep_marks && child.attribute("eID") && jesus_from >= 0) {
                    marks.spans.jesus.append({jesus_from, here()});
                    jesus_from = -1;
                }
                // The quotation mark the module prints where a quotation starts or ends, if any.
                append(QString::fromUtf8(child.attribute("marker").value()));
                if (jesus && !child.attribute("sID") && !child.attribute("eID"))
                    walk_span(child, marks.spans.jesus);
                else
                    walk(child);
            } else if (is(child, "transChange") &&
                       std::strcmp(child.attribute("type").value(), "added") == 0) {
                walk_span(child, marks.spans.added);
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

QString markup_text(const pugi::xml_node &node)
{
    TextWalker walker;
    walker.walk(node);
    return clean_text(walker.plain);
}

namespace {

// clean_text(), and where each position of `text` lands in the result: `starts[i]` is where the
// first character kept at or after i lands, `ends[i]` the length of the result once the
// characters before i are read, so a span [a, b) of `text` is [starts[a], ends[b]) of the result.
QString clean_text_mapped(const QString &text, std::vector<int> *starts, std::vector<int> *ends)
{
    QString out;
    out.reserve(text.size());
    bool space = false;
    bool visible = false;
    if (starts) {
        starts->assign(std::size_t(text.size()) + 1, 0);
        ends->assign(std::size_t(text.size()) + 1, 0);
    }
    qsizetype waiting = 0; // positions whose start is the next character kept
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (ends)
            (*ends)[std::size_t(i)] = int(out.size());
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
        if (starts) {
            for (; waiting <= i; ++waiting)
                (*starts)[std::size_t(waiting)] = int(out.size());
        }
        out += c;
        visible = visible || !is_invisible(c);
    }
    // Only joiners and marks of direction: the verse shows nothing and is dropped as empty.
    if (!visible)
        out.clear();
    if (starts) {
        for (; waiting <= text.size(); ++waiting)
            (*starts)[std::size_t(waiting)] = int(out.size());
        (*ends)[std::size_t(text.size())] = int(out.size());
        for (int &end : *ends)
            end = std::min(end, int(out.size()));
        for (int &start : *starts)
            start = std::min(start, int(out.size()));
    }
    return out;
}

QList<MarkSpan> mapped_spans(const QList<MarkSpan> &spans,
                             const std::vector<int> &starts,
                             const std::vector<int> &ends)
{
    QList<MarkSpan> out;
    out.reserve(spans.size());
    for (const MarkSpan &span : spans) {
        const int end = ends[std::size_t(span.end)];
        out.append({std::min(starts[std::size_t(span.start)], end), end});
    }
    return out;
}

MarkedText marked_text(const pugi::xml_node &node,
                       bool note_body,
                       QString *with_strongs,
                       QString *titles,
                       QStringList *unusable)
{
    TextWalker walker{{}, {}, with_strongs != nullptr};
    walker.keep_marks = true;
    walker.note_body = note_body;
    walker.walk(node);
    if (walker.jesus_from >= 0)
        walker.marks.spans.jesus.append({walker.jesus_from, walker.here()});
    if (with_strongs) {
        *with_strongs = clean_text(walker.strongs);
        *titles = clean_text(walker.titles);
        *unusable = walker.unusable;
    }
    std::vector<int> starts;
    std::vector<int> ends;
    MarkedText out{clean_text_mapped(walker.plain, &starts, &ends), {}, walker.targets};
    out.targets.removeAll(QString());
    const auto map = [&](const MarkSpans &raw) {
        return MarkSpans{mapped_spans(raw.jesus, starts, ends),
                         mapped_spans(raw.added, starts, ends),
                         mapped_spans(raw.divine_name, starts, ends)};
    };
    out.marks.spans = map(walker.marks.spans);
    for (VerseTitle title : walker.marks.titles) {
        title.at = ends[std::size_t(title.at)];
        out.marks.titles.append(title);
    }
    for (VerseNote note : walker.marks.notes) {
        note.at = ends[std::size_t(note.at)];
        out.marks.notes.append(note);
    }
    return out;
}

MarkedText marked_text(const pugi::xml_node &node, bool note_body)
{
    return marked_text(node, note_body, nullptr, nullptr, nullptr);
}

} // namespace

VerseTexts verse_texts(const pugi::xml_node &entry)
{
    VerseTexts texts;
    MarkedText marked = marked_text(entry, false, &texts.with_strongs, &texts.title_with_strongs,
                                    &texts.unusable_numbers);
    texts.plain = std::move(marked.text);
    texts.marks = std::move(marked.marks);
    return texts;
}

QString clean_text(const QString &text)
{
    return clean_text_mapped(text, nullptr, nullptr);
}

QString markup_html(const pugi::xml_node &entry)
{
    HtmlWriter writer;
    writer.walk(entry);
    writer.end_paragraph();
    return writer.html;
}

} // namespace orvane
