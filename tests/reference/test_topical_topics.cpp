/*
 * Checks the reading of topic files, the search for verses on a topic and the search in the topic
 * tree. Verse searches take the verse list together with its lowered texts and return the verses
 * to show plus a total count, which may be larger. Tree searches work on rows made either from the
 * built-in categories or from a flat list, and give the position of a row as a top index and a
 * child index. A child of -1 means the top row itself, and an empty optional means that no row
 * matched.
 */
#include "reference/topical_topics.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Turns categories into rows without reordering them, so a found top index is the category's place
// in built_in_topics() and a child index the topic's place within it.
std::vector<TopicTreeRow> built_in_rows()
{
    std::vector<TopicTreeRow> rows;
    for (const TopicCategory &category : built_in_topics())
        rows.push_back({category.name, category.topics});
    return rows;
}

// Topics from a file have no categories above them: each becomes a top row without children, so a
// match in such rows has child -1.
std::vector<TopicTreeRow> flat_rows(const QStringList &topics)
{
    std::vector<TopicTreeRow> rows;
    for (const QString &topic : topics)
        rows.push_back({topic, {}});
    return rows;
}

QStringList references(const std::vector<const Verse *> &verses)
{
    QStringList refs;
    for (const Verse *verse : verses)
        refs.append(u"%1 %2:%3"_s.arg(verse->book_name).arg(verse->chapter).arg(verse->verse));
    return refs;
}

} // namespace

// QTest keeps column values by their Qt meta type, and this declares the one used for the expected
// row.
Q_DECLARE_METATYPE(std::optional<TreeRow>)

class TestTopicalTopics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topic_file_data();
    void topic_file();
    void verses_found_data();
    void verses_found();
    void count_goes_beyond_the_verses_shown();
    void tree_search_data();
    void tree_search();
};

void TestTopicalTopics::topic_file_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("topics");

    // The status travels through the table as an int, a type QTest can already store and print.
    const int ok = int(TopicFile::Status::Ok);
    const int malformed = int(TopicFile::Status::Malformed);
    QTest::newRow("any depth, document order")
        << R"(<topics><topic name="AARON"/><group><topic name="ABEL"><topic name="CAIN"/></topic>
              </group><topic name="ZION"/></topics>)"_ba
        << ok << QStringList{u"AARON"_s, u"ABEL"_s, u"CAIN"_s, u"ZION"_s};
    // Of the three nameless forms only the missing attribute yields the placeholder; the empty
    // name and the one of two spaces add nothing to the list.
    QTest::newRow("no name is Unknown Topic, a blank one is left out")
        << R"(<t><topic/><topic name=""/><topic name="  "/><topic name="Love"/></t>)"_ba << ok
        << QStringList{u"Unknown Topic"_s, u"Love"_s};
    QTest::newRow("other elements and verses ignored")
        << R"(<t><subject name="X"/><topic name="Hope"><verse>Romans 8:24</verse></topic></t>)"_ba
        << ok << QStringList{u"Hope"_s};
    QTest::newRow("no topic at all") << "<topics/>"_ba << ok << QStringList();
    QTest::newRow("not well-formed")
        << R"(<topics><topic name="A"></topics>)"_ba << malformed << QStringList();
    QTest::newRow("empty file") << QByteArray() << malformed << QStringList();
    // Each level is itself a topic, so the expected list has 200000 equal entries. This shows both
    // that the walk does not recurse once per level and that repeated names are kept.
    const int depth = 200000;
    QTest::newRow("nested deeper than any stack")
        << QByteArray("<topic name=\"deep\">").repeated(depth) +
               QByteArray("</topic>").repeated(depth)
        << ok << QStringList(depth, u"deep"_s);
}

void TestTopicalTopics::topic_file()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, status);
    QFETCH(QStringList, topics);
    const TopicFile file = parse_topic_file(xml);
    QCOMPARE(int(file.status), status);
    QCOMPARE(file.topics, topics);
    // The error text must be set when the file is malformed and empty when it is not, so a caller
    // can rely on either of the two.
    QCOMPARE(file.error.isEmpty(), status == int(TopicFile::Status::Ok));
}

void TestTopicalTopics::verses_found_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("found");

    // Verses 1 to 3 contain "love" in LOVE, Beloved and glove. Verse 4 has no such letters and is
    // found through the related word "charity".
    QTest::newRow("topic and related words, as substrings, any case")
        << u"Love"_s
        << QStringList{u"Genesis 1:1"_s, u"Genesis 1:2"_s, u"Genesis 1:3"_s, u"Genesis 1:4"_s};
    // The longer name contains "Love" but is not that key, so "charity" is not searched for, and
    // no verse contains the full name.
    QTest::newRow("related words only for the exact key")
        << u"Love & Relationships"_s << QStringList();
    QTest::newRow("a name without related words") << u"glove"_s << QStringList{u"Genesis 1:3"_s};
    QTest::newRow("nothing") << u"Patience"_s << QStringList();
}

void TestTopicalTopics::verses_found()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, found);
    const VerseList verses{
        {u"Genesis"_s, 1, 1, u"God is LOVE."_s},
        {u"Genesis"_s, 1, 2, u"My Beloved is mine."_s},
        {u"Genesis"_s, 1, 3, u"A glove of iron."_s},
        {u"Genesis"_s, 1, 4, u"Charity suffereth long."_s},
        {u"Genesis"_s, 1, 5, u"Nothing here."_s},
    };
    // The lowered texts are a temporary that lives only for this call, while the shown verses are
    // pointers and need the list to stay alive until they have been compared.
    const TopicMatches matches = find_topic_verses(verses, lowered_texts(verses), topic);
    QCOMPARE(references(matches.shown), found);
    QCOMPARE(matches.count, found.size());
}

void TestTopicalTopics::count_goes_beyond_the_verses_shown()
{
    VerseList verses;
    // Every third verse says "sing", which leaves 30 of the 45 with "pray always". The topic
    // "Prayer" does not occur in that text, so the matches come from a related word.
    for (int verse = 1; verse <= 45; ++verse)
        verses.push_back({u"Psalms"_s, 1, verse, verse % 3 ? u"pray always"_s : u"sing"_s});
    const TopicMatches matches = find_topic_verses(verses, lowered_texts(verses), u"Prayer"_s);
    QCOMPARE(matches.count, 30);
    QCOMPARE(matches.shown.size(), size_t(20));
    QCOMPARE(matches.shown.front()->verse, 1);
    // Matches come in pairs, 1 and 2, 4 and 5, and so on. The twentieth is the second of the tenth
    // pair, which is verse 29.
    QCOMPARE(matches.shown.back()->verse, 29);
}

void TestTopicalTopics::tree_search_data()
{
    QTest::addColumn<bool>("built_in");
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<TreeRow>>("row");

    // Each category with a matching topic shows it in turn: the last category's stays.
    QTest::newRow("a: first match of the last category")
        << true << u"a"_s << std::optional(TreeRow{4, 0});
    QTest::newRow("a category name alone") << true << u"virtue"_s << std::optional(TreeRow{4, -1});
    QTest::newRow("a topic in one category") << true << u"grace"_s << std::optional(TreeRow{0, 2});
    QTest::newRow("topic wins over its own category")
        << true << u"faith"_s << std::optional(TreeRow{0, 0});
    QTest::newRow("a matching category shows its matching topic")
        << true << u"wor"_s << std::optional(TreeRow{3, 1});
    // Unlike a matching topic, which a later category can replace, a match on a category's name
    // alone stops the search, so a later category is not looked at.
    QTest::newRow("the first category that alone holds it ends the visit")
        << true << u"&"_s << std::optional(TreeRow{0, -1});
    QTest::newRow("nothing") << true << u"zeal"_s << std::optional<TreeRow>();
    // LOVE, LOT and SOLOMON all contain "lo". Index 1 is LOVE, the first of them.
    QTest::newRow("file topics: the first that holds it")
        << false << u"lo"_s << std::optional(TreeRow{1, -1});
}

void TestTopicalTopics::tree_search()
{
    QFETCH(bool, built_in);
    QFETCH(QString, query);
    QFETCH(std::optional<TreeRow>, row);
    const auto rows =
        built_in ? built_in_rows() : flat_rows({u"AARON"_s, u"LOVE"_s, u"LOT"_s, u"SOLOMON"_s});
    const std::optional<TreeRow> found = topic_search_row(rows, query);
    // This has to come before the fields are compared: QCOMPARE leaves the function on a mismatch,
    // so past this line found holds a value whenever row does.
    QCOMPARE(found.has_value(), row.has_value());
    if (row) {
        QCOMPARE(found->top, row->top);
        QCOMPARE(found->child, row->child);
    }
}

QTEST_GUILESS_MAIN(TestTopicalTopics)
#include "test_topical_topics.moc"
