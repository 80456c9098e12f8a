#include "reference/commentary_pages.h"

#include "common/app_paths.h"
#include "common/preferences_json.h"
#include "common/user_json.h"
#include "common/xml_read.h"
#include "scripture/commentary_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr QLatin1StringView page_suffix(".htm");

// Gumbo frees its tree recursively, which a page nested a few hundred thousand levels deep turns
// into a stack overflow. Its nodes come from this arena instead and go all at once.
class Arena
{
public:
    static void *allocate(void *self, size_t size)
    {
        return static_cast<Arena *>(self)->take(size);
    }
    static void release(void *, void *) {}

private:
    void *take(size_t size)
    {
        size = (size + alignment - 1) & ~(alignment - 1);
        if (size > block_size / 4) {
            large.emplace_back(new std::byte[size]);
            return large.back().get();
        }
        if (small.empty() || used + size > block_size) {
            small.emplace_back(new std::byte[block_size]);
            used = 0;
        }
        void *at = small.back().get() + used;
        used += size;
        return at;
    }

    static constexpr size_t alignment = alignof(std::max_align_t);
    static constexpr size_t block_size = 256 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> small; // the last one is being filled
    std::vector<std::unique_ptr<std::byte[]>> large;
    size_t used = 0;
};

// Gumbo scans its stack of open elements at every block start tag, so a page nested 300,000
// levels deep takes minutes. Real pages nest a few dozen levels; beyond `max_depth` open
// elements the start and end tags of ordinary elements are dropped before parsing. Tags hold no
// text, so the text is the same; elements that change where text goes or whether it counts
// (raw text, tables, foreign content, "pre") are always kept.
constexpr int max_depth = 512;

bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Tag names are compared in lower case; no name of the lists below is longer than this.
constexpr qsizetype max_listed_name = 10;

bool is_in(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_raw_text(std::string_view name)
{
    return is_in(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                        "noframes", "noscript", "plaintext"});
}

bool is_void(std::string_view name)
{
    return is_in(name, {"area", "base", "br", "col", "embed", "hr", "img", "image", "input",
                        "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool always_kept(std::string_view name)
{
    return is_in(name, {"html",     "head",   "body",    "frameset", "table",    "caption",
                        "colgroup", "tbody",  "thead",   "tfoot",    "tr",       "td",
                        "th",       "select", "option",  "optgroup", "template", "svg",
                        "math",     "pre",    "listing", "form"});
}

// The end of the tag that starts at `from` (one past its ">"), quotes respected; -1 if none.
qsizetype tag_end(const QByteArray &html, qsizetype from)
{
    char quote = 0;
    for (qsizetype i = from; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return -1;
}

// The page as it goes to the parser. Real pages never reach the depth limit, so they are handed
// on as they are: the copy starts only at the first tag that is dropped.
QByteArray limit_nesting(const QByteArray &html)
{
    QByteArray out;
    bool dropping = false;
    qsizetype copied = 0; // html[copied..] is not in `out` yet
    const auto drop = [&](qsizetype from, qsizetype to) {
        if (!dropping) {
            dropping = true;
            out.reserve(html.size());
        }
        out.append(html.constData() + copied, from - copied);
        copied = to;
    };
    int depth = 0;
    int dropped = 0;
    qsizetype i = 0;
    const qsizetype n = html.size();
    const char *const data = html.constData();
    char lowered[max_listed_name];
    while (i < n) {
        const qsizetype lt = html.indexOf('<', i);
        if (lt < 0)
            break;
        i = lt;
        if (QByteArrayView(data + i, n - i).startsWith("<!--")) {
            const qsizetype close = html.indexOf("-->", i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        const bool closing = i + 1 < n && data[i + 1] == '/';
        const qsizetype name_at = i + 1 + (closing ? 1 : 0);
        qsizetype name_end = name_at;
        while (name_end < n && is_name_char(data[name_end]))
            ++name_end;
        const char first = name_at < n ? data[name_at] : 0;
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
            ++i;
            continue;
        }
        // A name longer than every listed one is an ordinary element: it stays empty here.
        std::string_view name;
        if (name_end - name_at <= max_listed_name) {
            for (qsizetype k = name_at; k < name_end; ++k) {
                const char c = data[k];
                lowered[k - name_at] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            }
            name = std::string_view(lowered, std::size_t(name_end - name_at));
        }
        const qsizetype end = tag_end(html, name_end);
        if (end < 0)
            break;
        if (!closing && is_raw_text(name)) {
            // Passed over up to its end tag, which the loop then takes like any other.
            qsizetype close = name == "plaintext" ? -1 : end;
            while (close >= 0) {
                close = html.indexOf("</", close);
                if (close < 0 || (close + 2 + qsizetype(name.size()) <= n &&
                                  qstrnicmp(data + close + 2, name.data(), name.size()) == 0))
                    break;
                close += 2;
            }
            i = close < 0 ? n : close;
            continue;
        }
        const bool self_closing = end - i >= 2 && data[end - 2] == '/';
        if (is_void(name) || is_raw_text(name) || always_kept(name) || (!closing && self_closing)) {
            // kept
        } else if (!closing) {
            if (depth < max_depth)
                ++depth;
            else {
                ++dropped;
                drop(i, end);
            }
        } else if (dropped > 0) {
            --dropped;
            drop(i, end);
        } else {
            depth = std::max(0, depth - 1);
        }
        i = end;
    }
    if (!dropping)
        return html;
    out.append(data + copied, n - copied);
    return out;
}

bool is_code_element(const GumboNode *node)
{
    const GumboTag tag = node->v.element.tag;
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE;
}

} // namespace

bool is_commentary_page(const QString &file_name)
{
    return file_name.endsWith(page_suffix, Qt::CaseInsensitive);
}

QString commentary_entry_name(const QString &file_name)
{
    return file_name.chopped(page_suffix.size()).replace(u'_', u' ');
}

QString commentary_file_name(const QString &entry)
{
    return QString(entry).replace(u' ', u'_') + page_suffix;
}

QList<CommentaryChoice> installed_commentaries(const QString &base)
{
    QList<CommentaryChoice> choices{{MATTHEW_HENRY_TITLE.toString(), base, {}}};
    const QDir folder(QDir(base).filePath(COMMENTARIES_FOLDER.toString()));
    QStringList others = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const auto has_pages = [&folder](const QString &name) {
        const QStringList files = QDir(folder.filePath(name)).entryList(QDir::Files);
        return std::any_of(files.cbegin(), files.cend(), is_commentary_page);
    };
    for (const KnownCommentary &known : KNOWN_COMMENTARIES) {
        const QString name = known.module.toString();
        if (!others.contains(name))
            continue;
        others.removeAll(name);
        if (has_pages(name))
            choices.append(
                {known.title.toString(), folder.filePath(name), known.only_book.toString()});
    }
    for (const QString &name : std::as_const(others)) {
        if (has_pages(name))
            choices.append({name, folder.filePath(name), {}});
    }
    return choices;
}

QString no_commentary_page_text(const CommentaryChoice &choice, const QString &entry)
{
    QString book = entry;
    const qsizetype space = book.lastIndexOf(u' ');
    if (space > 0)
        book.truncate(space);
    if (!choice.only_book.isEmpty() && book != choice.only_book &&
        !(choice.only_book == u"Psalms" && book == u"Psalm"))
        return u"%1 covers only the %2; it has no page on %3."_s.arg(choice.title, choice.only_book,
                                                                     entry);
    return u"%1 has no page on %2."_s.arg(choice.title, entry);
}

QStringList list_commentary_entries(const QString &directory)
{
    QStringList entries;
    const QStringList files =
        QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        if (is_commentary_page(file))
            entries.append(commentary_entry_name(file));
    }
    return entries;
}

CommentaryPage read_commentary_page(const QString &directory, const QString &entry)
{
    CommentaryPage page;
    const QString path = find_file_ci(directory, commentary_file_name(entry));
    if (!QFileInfo(path).isFile())
        return page;
    const DataFile file = read_data_file(path, MAX_DATA_FILE_SIZE);
    if (file.status == DataFileStatus::Missing)
        return page;
    if (!file.ok()) {
        page.status = CommentaryPage::Status::Unreadable;
        page.error = file.error;
        return page;
    }
    page.status = CommentaryPage::Status::Ok;
    page.html = decode_commentary_page(file.bytes);
    return page;
}

QString decode_commentary_page(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString parse_html(const QString &html)
{
    const QByteArray utf8 = limit_nesting(html.toUtf8());
    Arena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Arena::allocate;
    options.deallocator = &Arena::release;
    options.userdata = &arena;
    // Errors are not shown; recording them only costs time on a broken page.
    options.max_errors = 0;
    GumboOutput *output =
        gumbo_parse_with_options(&options, utf8.constData(), static_cast<size_t>(utf8.size()));

    // Depth-first in document order without recursion: children pushed last to first.
    QByteArray text;
    text.reserve(utf8.size());
    std::vector<const GumboNode *> pending{output->document};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            text.append(node->v.text.text);
            break;
        case GUMBO_NODE_DOCUMENT:
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            if (node->type != GUMBO_NODE_DOCUMENT && is_code_element(node))
                break;
            const GumboVector &children = node->type == GUMBO_NODE_DOCUMENT
                                              ? node->v.document.children
                                              : node->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
            break;
        }
        case GUMBO_NODE_COMMENT:
            break;
        }
    }
    // The arena frees the tree; gumbo_destroy_output() would walk it recursively.
    return QString::fromUtf8(text);
}

namespace {

int font_size_member(const std::optional<Json> &preferences)
{
    constexpr int fallback = 14;
    if (!preferences || !preferences->is_object())
        return fallback;
    const auto found = preferences->find("font_size");
    if (found == preferences->end())
        return fallback;
    // The parser keeps non-negative integers unsigned, so both kinds are read.
    if (found->is_number_unsigned())
        return int(std::clamp<std::uint64_t>(found->get<std::uint64_t>(), 10, 24));
    if (found->is_number_integer())
        return int(std::clamp<std::int64_t>(found->get<std::int64_t>(), 10, 24));
    return fallback;
}

} // namespace

int commentary_font_size(const QByteArray &preferences)
{
    return font_size_member(parse_json(preferences));
}

int commentary_font_size_from_file(const QString &path)
{
    // The program's one reader of preferences.json.
    return font_size_member(read_preferences_file(path));
}

} // namespace orvane
