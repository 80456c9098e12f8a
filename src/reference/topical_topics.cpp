/*
 * Gets topic names out of an XML file and turns a chosen topic into rich text listing its verses.
 * find_topic_verses looks for the topic and its related words in the lower-cased texts that
 * lowered_texts made from the same verse list, and topic_html renders the matches it returns.
 * Those matches point into the verse list, so the list has to outlive them. Nothing here changes
 * shared state: the two tables are built at first use and stay constant.
 */
#include "reference/topical_topics.h"

#include "common/app_paths.h"
#include "common/rich_text.h"
#include "common/xml_read.h"
#include "reference/verse_document.h"

#include <QHash>
#include <QStringMatcher>

#include <pugixml.hpp>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Collects the topics without recursion, so a hostile file nested very deep cannot exhaust the
// stack.
class TopicCollector : public pugi::xml_tree_walker
{
public:
    explicit TopicCollector(QStringList &into) : topics(into) {}

    // Returning true keeps the walk going and false would end it, so elements of other names are
    // passed over this way and their children are still visited.
    bool for_each(pugi::xml_node &node) override
    {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "topic") != 0)
            return true;
        const pugi::xml_attribute name = node.attribute("name");
        // A topic with no name attribute at all still gives an entry; one whose name is empty or
        // blank gives none.
        if (!name) {
            topics.append(u"Unknown Topic"_s);
            return true;
        }
        const QString text = QString::fromUtf8(name.value());
        // Trimming is for the test only: " Hope " is kept with its spaces.
        if (!text.trimmed().isEmpty())
            topics.append(text);
        return true;
    }

private:
    QStringList &topics;
};

} // namespace

TopicFile parse_topic_file(const QByteArray &bytes)
{
    TopicFile file;
    pugi::xml_document document;
    // Empty input has no root element and fails here as malformed, while a well-formed file
    // without topics ends as Ok with an empty list.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                             pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        file.status = TopicFile::Status::Malformed;
        file.error = QString::fromUtf8(parsed.description());
        return file;
    }
    file.status = TopicFile::Status::Ok;
    TopicCollector collector(file.topics);
    document.traverse(collector);
    return file;
}

TopicFile read_topic_file()
{
    const DataFile read = read_data_file(app_file(u"bible_topical.xml"_s), MAX_DATA_FILE_SIZE);
    // A file that is not there is not reported as unreadable: the caller gets a default-made
    // TopicFile and sees that type's default status.
    if (read.status == DataFileStatus::Missing)
        return {};
    if (!read.ok()) {
        TopicFile file;
        file.status = TopicFile::Status::Unreadable;
        file.error = read.error;
        return file;
    }
    return parse_topic_file(read.bytes);
}

const std::vector<TopicCategory> &built_in_topics()
{
    static const std::vector<TopicCategory> categories{
        {u"Faith & Salvation"_s,
         {u"Faith"_s, u"Salvation"_s, u"Grace"_s, u"Redemption"_s, u"Forgiveness"_s}},
        {u"Love & Relationships"_s,
         {u"Love"_s, u"Marriage"_s, u"Family"_s, u"Friendship"_s, u"Compassion"_s}},
        {u"Wisdom & Knowledge"_s,
         {u"Wisdom"_s, u"Knowledge"_s, u"Understanding"_s, u"Truth"_s, u"Learning"_s}},
        {u"Prayer & Worship"_s,
         {u"Prayer"_s, u"Worship"_s, u"Praise"_s, u"Thanksgiving"_s, u"Meditation"_s}},
        {u"Character & Virtue"_s,
         {u"Patience"_s, u"Kindness"_s, u"Humility"_s, u"Courage"_s, u"Integrity"_s}},
    };
    return categories;
}

// The key must be lower-case already, and the words listed must stay so, since they are compared
// with lowered texts. The relation runs one way: "hope" brings in "trust", but "trust" brings in
// nothing. A topic without an entry gives an empty list and is searched alone.
QStringList get_topic_keywords(const QString &lower_topic)
{
    static const QHash<QString, QStringList> keywords{
        {u"faith"_s, {u"believe"_s, u"trust"_s, u"faithful"_s}},
        {u"love"_s, {u"beloved"_s, u"charity"_s, u"affection"_s}},
        {u"wisdom"_s, {u"wise"_s, u"understanding"_s, u"knowledge"_s}},
        {u"prayer"_s, {u"pray"_s, u"supplication"_s, u"petition"_s}},
        {u"forgiveness"_s, {u"forgive"_s, u"mercy"_s, u"pardon"_s}},
        {u"salvation"_s, {u"save"_s, u"saved"_s, u"savior"_s}},
        {u"grace"_s, {u"gracious"_s, u"favor"_s, u"mercy"_s}},
        {u"peace"_s, {u"peaceful"_s, u"rest"_s, u"calm"_s}},
        {u"joy"_s, {u"joyful"_s, u"rejoice"_s, u"glad"_s}},
        {u"hope"_s, {u"hopeful"_s, u"trust"_s, u"expectation"_s}},
    };
    return keywords.value(lower_topic);
}

std::vector<QString> lowered_texts(const VerseList &verses)
{
    std::vector<QString> lowered;
    lowered.reserve(verses.size());
    for (const Verse &verse : verses)
        lowered.push_back(verse.text.toLower());
    return lowered;
}

TopicMatches find_topic_verses(const VerseList &verses,
                               const std::vector<QString> &lowered,
                               const QString &topic,
                               int shown_limit)
{
    const QString lower_topic = topic.toLower();
    // Matchers are prepared once, not at every verse.
    std::vector<QStringMatcher> needles{QStringMatcher(lower_topic)};
    for (const QString &keyword : get_topic_keywords(lower_topic))
        needles.emplace_back(keyword);
    TopicMatches matches;
    const size_t count = std::min(verses.size(), lowered.size());
    for (size_t i = 0; i < count; ++i) {
        bool hit = false;
        // The words match anywhere in the text, so "hope" also finds "hoped". The first hit ends
        // the search, so a verse counts once however many of the words it holds.
        for (const QStringMatcher &needle : needles) {
            if (needle.indexIn(lowered[i]) >= 0) {
                hit = true;
                break;
            }
        }
        if (!hit)
            continue;
        // Counting goes on past the limit: with 120 hits and a limit of 50, count is 120 and shown
        // holds 50, from which topic_html reports 70 more.
        ++matches.count;
        if (qsizetype(matches.shown.size()) < shown_limit)
            matches.shown.push_back(&verses[i]);
    }
    return matches;
}

namespace {

QString topic_heading(const QString &text, const QString &family, int font_size)
{
    // A paragraph drawn as a second-level heading (bold, its margins): Qt sizes the text of an
    // <h2> from the view's font whatever size its spans ask for, so it would not follow A-/A+.
    return u"<p style=\"margin-top: 16px; margin-bottom: 12px;\"><span style=\"color: #4682B4; "
           "font-family: '%1'; font-size: %2px; font-weight: bold;\">%3</span></p>"_s.arg(family)
               .arg(font_size + 6)
               .arg(escape_rich_text(text));
}

QString topic_paragraph(const QString &text, const QString &family, int font_size)
{
    // The text is put in last, so a percent sign followed by a digit inside it is not taken for a
    // place to fill.
    return u"<p style=\"font-family: '%1'; font-size: %2px;\">%3</p>"_s.arg(family)
        .arg(font_size)
        .arg(escape_rich_text(text));
}

} // namespace

QString topic_html(const QString &topic,
                   const TopicMatches &matches,
                   const QSet<QString> &bookmarks,
                   const HighlightColors &colors,
                   const QString &family,
                   int font_size)
{
    if (matches.count == 0)
        return topic_heading(topic, family, font_size) +
               topic_paragraph(u"No verses found for this topic."_s, family, font_size);
    QString html =
        topic_heading(u"%1 - %2 verses found"_s.arg(topic).arg(matches.count), family, font_size);
    QString reference;
    for (const Verse *verse : matches.shown) {
        reference.clear();
        append_verse_reference(reference, *verse);
        html += topical_verse_block(reference, confined_verse_html(verse->text), font_size,
                                    bookmarks.contains(reference), colors, family);
    }
    const qsizetype more = matches.count - qsizetype(matches.shown.size());
    if (more > 0)
        html += u"<p><i>... and %1 more verses</i></p>"_s.arg(more);
    return html;
}

QString topic_error_html(const QString &error, const QString &family, int font_size)
{
    return topic_heading(u"Error"_s, family, font_size) +
           topic_paragraph(u"Error searching for topic: "_s + error, family, font_size);
}

// Only the rows are lower-cased, so the query must come in lower-case. Within a category the first
// matching child is taken, and a match in a later category replaces it. With the built-in topics
// as rows, "ship" first gives Friendship as {1, 3}, then Worship as {3, 1}, and the latter is
// returned.
std::optional<TreeRow> topic_search_row(const std::vector<TopicTreeRow> &rows, const QString &query)
{
    std::optional<TreeRow> shown;
    for (int top = 0; top < int(rows.size()); ++top) {
        const TopicTreeRow &row = rows[size_t(top)];
        const bool category_match = row.text.toLower().contains(query);
        for (int child = 0; child < int(row.children.size()); ++child) {
            if (row.children[child].toLower().contains(query)) {
                shown = TreeRow{top, child};
                break;
            }
        }
        // A category that matches by its own name counts only while no child has been found; -1
        // stands for the category row itself. With the same rows, "relation" gives {1, -1}.
        if (category_match && !shown)
            return TreeRow{top, -1};
    }
    return shown;
}

} // namespace orvane
