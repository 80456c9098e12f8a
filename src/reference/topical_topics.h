#pragma once

#include "reference/verse_block_html.h"
#include "scripture/verse.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// The topics of bible_topical.xml: every element named "topic", at any depth and in document
// order, by its "name" ("Unknown Topic" without one); a blank name is left out.
struct TopicFile
{
    enum class Status { Missing, Ok, Malformed, Unreadable };
    Status status = Status::Missing;
    QStringList topics;
    QString error;
};

TopicFile parse_topic_file(const QByteArray &bytes);
// Reads bible_topical.xml from the application directory.
TopicFile read_topic_file();

// The tree shown when the file gives no topic: five categories of five topics each.
struct TopicCategory
{
    QString name;
    QStringList topics;
};
const std::vector<TopicCategory> &built_in_topics();

// The words searched for together with a topic, by its lower-case name (an exact match: a
// category or a name with other words has none).
QStringList get_topic_keywords(const QString &lower_topic);

// A version's verse texts in lower case, made once per loaded version so that each topic shown
// costs only the substring tests.
std::vector<QString> lowered_texts(const VerseList &verses);

// The verses whose lower-case text contains the lower-cased topic or one of its related words
// (a substring, not a word: "love" also finds "beloved" and "glove"): how many there are, and
// the first `shown_limit` of them in verse-list order. `lowered` is lowered_texts(verses).
struct TopicMatches
{
    qsizetype count = 0;
    std::vector<const Verse *> shown;
};
TopicMatches find_topic_verses(const VerseList &verses,
                               const std::vector<QString> &lowered,
                               const QString &topic,
                               int shown_limit = 20);

// What the view shows for a topic: the heading "{topic} - {count} verses found" (the topic as
// given, escaped) over the blocks of the verses shown and, when there are more, "... and {M}
// more verses"; with no match the heading "{topic}" over "No verses found for this topic."
QString topic_html(const QString &topic,
                   const TopicMatches &matches,
                   const QSet<QString> &bookmarks,
                   const HighlightColors &colors,
                   const QString &family,
                   int font_size);
// The drawing when showing a topic failed.
QString topic_error_html(const QString &error, const QString &family, int font_size);

// Where the topic search of the tree ends: the row to show, or none when no topic or category
// holds the query (the query is then searched in the verses as it is).
struct TreeRow
{
    int top = -1;   // the top-level row
    int child = -1; // its child, or -1 for the top-level row itself
};
struct TopicTreeRow
{
    QString text;
    QStringList children;
};
// The row the topic search ends on. The rows are visited in order: in each top-level row the
// first child holding the query is shown, and a later row's matching child is shown after it, so
// the last one stays; a top-level row that holds the query itself is shown only when nothing was
// shown before, which ends the visit. Only that last row is returned: showing the earlier ones
// first would change nothing the user sees. `query` is already trimmed and lower-cased.
std::optional<TreeRow> topic_search_row(const std::vector<TopicTreeRow> &rows,
                                        const QString &query);

} // namespace orvane
