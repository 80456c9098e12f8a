/*
 * Checks the reading of XML into a tree of XmlNode values and the two ways of writing it back.
 * parse_xml_tree gives either a root or an error; write_xml_as_is keeps the white space inside the
 * root, while write_xml_pretty lays elements out on lines and writes the white space it read as
 * well. Since that makes a file grow with each rewrite, further tests bound the growth and require
 * the parser to refuse nesting beyond MAX_USER_XML_DEPTH. The last test builds a far deeper tree
 * by hand, past the parser, to try the writers and the destructor.
 */
#include "common/xml_tree.h"
#include "nested_xml.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestXmlTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pretty_form_data();
    void pretty_form();
    void as_is_form_data();
    void as_is_form();
    void not_well_formed_data();
    void not_well_formed();
    void unstorable_characters_are_dropped();
    void rewrite_stays_within_content_and_layout_data();
    void rewrite_stays_within_content_and_layout();
    void deep_tree_freed_and_written_without_recursion();
};

namespace {

// Elements and texts of a tree, counted without recursion.
std::pair<qsizetype, qsizetype> count_nodes(const XmlNode &root)
{
    qsizetype elements = 0, texts = 0;
    // Pointers into the tree stay valid because nothing changes it during the walk. Children are
    // visited last to first, which makes no difference to the counts.
    std::vector<const XmlNode *> pending{&root};
    while (!pending.empty()) {
        const XmlNode *node = pending.back();
        pending.pop_back();
        // Whatever is not an element counts as a text, including the white space between elements.
        ++(node->kind == XmlNode::Kind::Element ? elements : texts);
        for (const XmlNode &child : node->children)
            pending.push_back(&child);
    }
    return {elements, texts};
}

} // namespace

void TestXmlTree::pretty_form_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The pretty form has double quotes in its declaration, no space in an empty tag and a line
    // feed at the end. The form written as is differs in all three.
    QTest::newRow("empty root") << QByteArray("<r />")
                                << QByteArray("<?xml version=\"1.0\" ?>\n<r/>\n");
    QTest::newRow("single text stays on its line")
        << QByteArray("<r><t a=\"1\">x &amp; y</t></r>")
        << QByteArray("<?xml version=\"1.0\" ?>\n<r>\n  <t a=\"1\">x &amp; y</t>\n</r>\n");
    // The white space between elements comes back as lines of its own, indented once more.
    QTest::newRow("white space replayed")
        << QByteArray("<?xml version=\"1.0\" ?>\n<r>\n  <t>a</t>\n</r>\n")
        << QByteArray("<?xml version=\"1.0\" ?>\n<r>\n  \n  \n  <t>a</t>\n  \n\n</r>\n");
    QTest::newRow("comments and instructions dropped, cdata is text")
        << QByteArray("<r><!-- c --><?pi x?><t><![CDATA[<b>]]></t></r>")
        << QByteArray("<?xml version=\"1.0\" ?>\n<r>\n  <t>&lt;b&gt;</t>\n</r>\n");
    // The input may quote the value with single quotes, but the output uses double ones, so a
    // double quote inside must be escaped.
    QTest::newRow("quote in attribute")
        << QByteArray("<r q='say \"hi\"'/>")
        << QByteArray("<?xml version=\"1.0\" ?>\n<r q=\"say &quot;hi&quot;\"/>\n");
}

void TestXmlTree::pretty_form()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const XmlParseResult parsed = parse_xml_tree(input);
    QVERIFY2(parsed.root, qPrintable(parsed.error));
    // In the white space row, r holds the text "\n  ", the element t and the text "\n". A text is
    // written as indent, content and line feed, so the first becomes "  \n  \n" and the last "
    // \n\n", with the line of t between them.
    QCOMPARE(write_xml_pretty(*parsed.root), expected);
}

void TestXmlTree::as_is_form_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // What lies outside the root is not kept: the declaration is replaced by a fixed one, and the
    // line feed after </h> is gone.
    QTest::newRow("kept as read")
        << QByteArray("<?xml version=\"1.0\"?>\n<h>\n  <x t=\"1\">a &lt; b</x>\n  <e/>\n</h>\n")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n"
                      "<h>\n  <x t=\"1\">a &lt; b</x>\n  <e />\n</h>");
    // An XML reader turns a bare line break in an attribute into a space, so it has to be written
    // as a character reference.
    QTest::newRow("line break in attribute survives")
        << QByteArray("<h a=\"x&#10;y\"/>")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<h a=\"x&#10;y\" />");
    // Written bare, it would come back as a line feed.
    QTest::newRow("carriage return in text survives")
        << QByteArray("<h>a&#13;b</h>")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<h>a&#13;b</h>");
}

void TestXmlTree::as_is_form()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const XmlParseResult parsed = parse_xml_tree(input);
    QVERIFY2(parsed.root, qPrintable(parsed.error));
    const QByteArray written = write_xml_as_is(*parsed.root);
    QCOMPARE(written, expected);
    // What is written reads back as the same tree.
    QCOMPARE(write_xml_as_is(*parse_xml_tree(written).root), written);
}

void TestXmlTree::not_well_formed_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<r><t>x</r>");
    QTest::newRow("two roots") << QByteArray("<a/><b/>");
    QTest::newRow("text only") << QByteArray("hello");
    // XML itself defines only amp, lt, gt, quot and apos; nbsp comes from HTML and would need a
    // declaration.
    QTest::newRow("undeclared entity") << QByteArray("<r>&nbsp;</r>");
    // XML 1.0 forbids this character even when it is written as a reference.
    QTest::newRow("control character") << QByteArray("<r>&#1;</r>");
}

void TestXmlTree::not_well_formed()
{
    QFETCH(QByteArray, input);
    const XmlParseResult parsed = parse_xml_tree(input);
    QVERIFY(!parsed.root);
    QVERIFY(!parsed.error.isEmpty());
}

void TestXmlTree::unstorable_characters_are_dropped()
{
    XmlNode root = XmlNode::element(u"r"_s);
    // U+0001, U+FFFE and a surrogate without its partner cannot stand in XML 1.0 and must vanish.
    // The tab is allowed, and the emoji is a proper surrogate pair, so neither of its halves may
    // be taken for a lone one.
    root.children.push_back(XmlNode::text_node(u"a\u0001b\tc\uFFFE"_s + QChar(0xD800) + u"d😀"_s));
    const QByteArray written = write_xml_as_is(root);
    QCOMPARE(written, (u"<?xml version='1.0' encoding='utf-8'?>\n<r>ab\tcd😀</r>"_s).toUtf8());
    QVERIFY(parse_xml_tree(written).root);
}

void TestXmlTree::rewrite_stays_within_content_and_layout_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("accepted");

    const QByteArray root = "tracked_modifications";
    const QByteArray lesson = "A.5. The good shepherd. - John 10";
    QTest::newRow("at the limit, on one line")
        << test::nested_xml(root, "bible_text", MAX_USER_XML_DEPTH, lesson) << true;
    QByteArray laid_out;
    // Four spaces per level: the start tag of level 3 stands after 12 spaces. This white space is
    // read as texts, which makes it a harder case for the size bound than the same depth on one
    // line.
    for (int level = 0; level < MAX_USER_XML_DEPTH; ++level)
        laid_out += QByteArray(level * 4, ' ') + "<e n=\"" + QByteArray::number(level) + "\">\n";
    laid_out += lesson + '\n';
    // The end tags run from the innermost level outwards, each under the indent of its start tag.
    for (int level = MAX_USER_XML_DEPTH - 1; level >= 0; --level)
        laid_out += QByteArray(level * 4, ' ') + "</e>\n";
    QTest::newRow("at the limit, laid out by an editor") << laid_out << true;
    QTest::newRow("one level more")
        << test::nested_xml(root, "bible_text", MAX_USER_XML_DEPTH + 1) << false;
    // Written back, such a file grew from 35 KB to 50 MB, and was then refused as too large.
    QTest::newRow("five thousand levels") << test::nested_xml(root, "bible_text", 5000) << false;
    QTest::newRow("a million levels") << test::nested_xml(root, "bible_text", 1'000'000) << false;
}

void TestXmlTree::rewrite_stays_within_content_and_layout()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, accepted);
    // The refusal must come from the parser and name the nesting, so that an input rejected for
    // some other reason does not pass for a depth check.
    if (!accepted) {
        const XmlParseResult parsed = parse_xml_tree(input);
        QVERIFY(!parsed.root);
        QVERIFY2(parsed.error.contains(u"nested"_s), qPrintable(parsed.error));
        return;
    }
    const QString indent = u"  "_s;
    // Each rewrite writes a declaration, and the first input has none, so the bound must leave
    // room for it.
    const qsizetype declaration = qsizetype(qstrlen("<?xml version=\"1.0\" ?>\n"));
    // Each rewrite reads the one before, as the tracker does at every tick.
    QByteArray bytes = input;
    for (int rewrite = 1; rewrite <= 3; ++rewrite) {
        const XmlParseResult parsed = parse_xml_tree(bytes);
        QVERIFY2(parsed.root, qPrintable(parsed.error));
        // Counted anew in each round, because the line breaks that one rewrite puts between
        // elements are texts to the next, and get lines of their own.
        const auto [elements, texts] = count_nodes(*parsed.root);
        // At most a start line and an end line per element and a line per text, each indented
        // no deeper than the deepest level.
        const qsizetype layout =
            (2 * elements + texts) * (MAX_USER_XML_DEPTH * indent.size() + 1);
        const QByteArray written = write_xml_pretty(*parsed.root, indent);
        // The allowance is added to the size just read and does not multiply it. A writer that
        // adds more than its layout fails in the round where it happens.
        QVERIFY2(written.size() <= declaration + bytes.size() + layout,
                 qPrintable(u"rewrite %1: %2 bytes from %3"_s.arg(rewrite)
                                .arg(written.size())
                                .arg(bytes.size())));
        bytes = written;
    }
}

void TestXmlTree::deep_tree_freed_and_written_without_recursion()
{
    // Far deeper than any file may be, and deep enough that one call per level would exhaust
    // the stack.
    constexpr int levels = 300'000;
    // This is the innermost element, the one that holds the text; the parents are put around it
    // afterwards.
    XmlNode tree = XmlNode::element(u"e"_s);
    tree.children.push_back(XmlNode::text_node(u"x"_s));
    // Starts at 1 because one element exists already, so the tree ends up with exactly 300,000.
    // Moving the finished part into its new parent keeps each step short; copying would repeat the
    // whole tree at every level.
    for (int level = 1; level < levels; ++level) {
        XmlNode parent = XmlNode::element(u"e"_s);
        parent.children.push_back(std::move(tree));
        tree = std::move(parent);
    }
    // The innermost element keeps its text on one line in the pretty form, which leaves levels - 1
    // start lines and as many end lines around it. The tree is freed when the function returns, so
    // a destructor calling itself once per level would crash after both comparisons have passed.
    QCOMPARE(write_xml_as_is(tree), "<?xml version='1.0' encoding='utf-8'?>\n" +
                                         QByteArray("<e>").repeated(levels) + 'x' +
                                         QByteArray("</e>").repeated(levels));
    // Without indentation the pretty form is linear too: a line per start and end.
    QCOMPARE(write_xml_pretty(tree, QString()),
             "<?xml version=\"1.0\" ?>\n" + QByteArray("<e>\n").repeated(levels - 1) +
                 "<e>x</e>\n" + QByteArray("</e>\n").repeated(levels - 1));
}

QTEST_GUILESS_MAIN(TestXmlTree)
#include "test_xml_tree.moc"
