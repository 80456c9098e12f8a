/*
 * Checks the highlights file without any window: reading it, ordering its passages for display,
 * decoding their text, choosing which one a selection means and removing it. read_highlights()
 * yields a parsed tree with the passages found in it, or a null root with an error text. A passage
 * is identified by its position in the file, which choose_highlight_to_delete() returns and
 * remove_highlight() takes. Tests that touch the disk work in their own temporary application
 * directory.
 */
#include "records/highlights_store.h"
#include "nested_xml.h"
#include "temp_app_dir.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds passages without a file. Only text and position are set, as the choice tests need nothing
// else.
std::vector<Highlight> highlights(const std::vector<std::pair<QString, int>> &texts)
{
    std::vector<Highlight> list;
    for (const auto &[text, position] : texts) {
        Highlight h;
        h.text = text;
        h.position = position;
        list.push_back(h);
    }
    return list;
}

} // namespace

class TestHighlightsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listing_newest_first();
    void decoding_data();
    void decoding();
    void choice_data();
    void choice();
    void removal_keeps_the_rest_as_it_was();
    void missing_or_malformed_file();
};

void TestHighlightsStore::listing_newest_first()
{
    test::TempAppDir dir;
    dir.write(highlights_file_name(),
              "<highlights>\n"
              "  <highlight timestamp=\"2024-01-02T10:00:00\">January</highlight>\n"
              "  <note>not a passage</note>\n"
              "  <highlight>  no stamp  </highlight>\n"
              "  <highlight timestamp=\"2024-03-01T09:00:00\">March</highlight>\n"
              "  <highlight timestamp=\"2024-01-02T10:00:00\">also January</highlight>\n"
              "</highlights>");
    // The note element is skipped, and the passage without a timestamp loses its outer spaces. The
    // root has to stay alive in file for as long as the tree is used.
    const HighlightsFile file = read_highlights(dir.file(highlights_file_name()));
    QVERIFY(file.root);
    QStringList order;
    for (const Highlight &h : listing_order(file.highlights))
        order.append(h.stamp_label() + u' ' + h.text);
    // The two passages with the same January stamp keep their file order, so the sort must not
    // swap equal keys.
    QCOMPARE(order, (QStringList{u"2024-03-01T09:00:00 March"_s, u"2024-01-02T10:00:00 January"_s,
                                 u"2024-01-02T10:00:00 also January"_s, u"Unknown no stamp"_s}));
}

void TestHighlightsStore::decoding_data()
{
    QTest::addColumn<QString>("parsed");
    QTest::addColumn<QString>("shown");
    // An ampersand that starts no reference passes through unchanged.
    QTest::newRow("plain") << u"grace & peace"_s << u"grace & peace"_s;
    QTest::newRow("named") << u"Tom &amp; Jerry &eacute;"_s << u"Tom & Jerry \u00e9"_s;
    // Decimal 65 is A, and hexadecimal 42, which is 66, is B.
    QTest::newRow("numeric") << u"&#65;&#x42;"_s << u"AB"_s;
    QTest::newRow("markup stays text") << u"&lt;b&gt; <i>x</i>"_s << u"<b> <i>x</i>"_s;
    QTest::newRow("end of a title stays text") << u"a</title>b &amp;"_s << u"a</title>b &"_s;
}

void TestHighlightsStore::decoding()
{
    QFETCH(QString, parsed);
    QFETCH(QString, shown);
    QCOMPARE(decode_html_references(parsed), shown);
}

void TestHighlightsStore::choice_data()
{
    QTest::addColumn<QString>("selection");
    // File positions that go with the selection. They decide between passages with equal text, but
    // cannot make a passage match whose text is not selected.
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<int>("chosen"); // -1: none

    // The file: 0 "", 1 "love", 2 "God is love", 3 "God is love" (a twin), 4 "&amp; more"
    const QString p = QChar(0x2029);
    // Every string contains the empty string, so without this rule passage 0 would match any
    // selection.
    QTest::newRow("empty passage never matches") << u"unrelated"_s << QList<int>() << -1;
    // Both "love" and "God is love" occur in this selection, and the longer one wins. With no
    // listed position to go by, the first twin, 2, is taken.
    QTest::newRow("short passage inside a longer selection loses")
        << u"[2024]"_s + p + u"God is love"_s << QList<int>() << 2;
    QTest::newRow("the twin that was selected")
        << u"[2024-02]"_s + p + u"God is love"_s << QList<int>{3} << 3;
    QTest::newRow("a whole line beats the longest")
        << u"God is love"_s + p + u"love"_s << QList<int>() << 2;
    // The passage has to lie inside the selection, not the other way round.
    QTest::newRow("part of a passage") << u"God is"_s << QList<int>() << -1;
    QTest::newRow("word inside a sentence") << u"a love b"_s << QList<int>() << 1;
    QTest::newRow("text not decoded cannot be selected") << u"& more"_s << QList<int>{4} << -1;
}

void TestHighlightsStore::choice()
{
    QFETCH(QString, selection);
    QFETCH(QList<int>, listed);
    QFETCH(int, chosen);
    const auto in_file = highlights({{QString(), 0},
                                     {u"love"_s, 1},
                                     {u"God is love"_s, 2},
                                     {u"God is love"_s, 3},
                                     {u"&amp; more"_s, 4}});
    // File positions start at 0, so -1 can stand for an empty result.
    QCOMPARE(choose_highlight_to_delete(in_file, selection, listed).value_or(-1), chosen);
}

void TestHighlightsStore::removal_keeps_the_rest_as_it_was()
{
    test::TempAppDir dir;
    dir.write(highlights_file_name(),
              "<?xml version=\"1.0\"?>\n<h>\n  <highlight timestamp=\"1\">same</highlight>\n"
              "  <!-- a comment -->\n  <highlight timestamp=\"2\">same</highlight>\n"
              "  <other a=\"1\"/>\n</h>\n");
    const QString path = dir.file(highlights_file_name());
    HighlightsFile file = read_highlights(path);
    // An empty string means success. Position 1 is the second passage, whose text equals the
    // first's.
    QCOMPARE(remove_highlight(path, file, 1), QString());
    // The tree is written out again rather than patched: the declaration is normalised, the XML
    // comment is dropped and the final newline goes. The line holding only two spaces is the
    // whitespace that stood around the comment.
    QCOMPARE(dir.read(highlights_file_name()),
             QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<h>\n  <highlight "
                        "timestamp=\"1\">same</highlight>\n  \n  <other a=\"1\" />\n</h>"));
    // Read again, so that the count comes from the disk and not from the tree in memory.
    file = read_highlights(path);
    QCOMPARE(file.highlights.size(), size_t(1));
    // One passage is left, so position 5 is out of range and has to give an error text.
    QVERIFY(!remove_highlight(path, file, 5).isEmpty());
}

void TestHighlightsStore::missing_or_malformed_file()
{
    test::TempAppDir dir;
    HighlightsFile missing = read_highlights(dir.file(highlights_file_name()));
    QVERIFY(!missing.root);
    QVERIFY(!missing.error.isEmpty());
    // Removing from a file that was never read must report an error and must not create the file,
    // as the next check shows.
    QVERIFY(!remove_highlight(dir.file(highlights_file_name()), missing, 0).isEmpty());
    QVERIFY(!dir.exists(highlights_file_name()));

    dir.write(highlights_file_name(), "<h><highlight>x</h>");
    QVERIFY(!read_highlights(dir.file(highlights_file_name())).root);

    // Freeing the tree of such a file took one nested call per level, and overflowed the stack.
    const QByteArray deep = test::nested_xml("highlights", "highlight", 400'000, "x");
    dir.write(highlights_file_name(), deep);
    HighlightsFile refused = read_highlights(dir.file(highlights_file_name()));
    QVERIFY(!refused.root);
    // The refusal has to name the nesting as its reason. A null root alone would also fit an
    // ordinary syntax error.
    QVERIFY2(refused.error.contains(u"nested"_s), qPrintable(refused.error));
    QVERIFY(!remove_highlight(dir.file(highlights_file_name()), refused, 0).isEmpty());
    QCOMPARE(dir.read(highlights_file_name()), deep);
}

// No widget is used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestHighlightsStore)
#include "test_highlights_store.moc"
