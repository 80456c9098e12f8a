#include "common/xml_tree.h"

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
};

void TestXmlTree::pretty_form_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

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
    QCOMPARE(write_xml_pretty(*parsed.root), expected);
}

void TestXmlTree::as_is_form_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("kept as read")
        << QByteArray("<?xml version=\"1.0\"?>\n<h>\n  <x t=\"1\">a &lt; b</x>\n  <e/>\n</h>\n")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n"
                      "<h>\n  <x t=\"1\">a &lt; b</x>\n  <e />\n</h>");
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
    QTest::newRow("undeclared entity") << QByteArray("<r>&nbsp;</r>");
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
    root.children.push_back(XmlNode::text_node(u"a\u0001b\tc\uFFFE"_s + QChar(0xD800) + u"d😀"_s));
    const QByteArray written = write_xml_as_is(root);
    QCOMPARE(written, (u"<?xml version='1.0' encoding='utf-8'?>\n<r>ab\tcd😀</r>"_s).toUtf8());
    QVERIFY(parse_xml_tree(written).root);
}

QTEST_GUILESS_MAIN(TestXmlTree)
#include "test_xml_tree.moc"
