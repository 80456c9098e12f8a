/*
 * Checks the path of a commentary page from its file on disk to plain text, and the font size read
 * from the preferences. File names become list entries and entries lead back to file names, a
 * conversion that loses information and so may miss the original file. Page bytes are decoded
 * first, and the HTML is then reduced to its text. Most cases are rows of a table fed to a single
 * function; only the listing test needs a real folder.
 */
#include "reference/commentary_pages.h"

#include "temp_app_dir.h"

#include <QDir>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestCommentaryPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void page_names_data();
    void page_names();
    void listing_and_reading();
    void decoding_data();
    void decoding();
    void text_extraction_data();
    void text_extraction();
    void hostile_pages_data();
    void hostile_pages();
    void font_size_from_preferences_data();
    void font_size_from_preferences();
};

void TestCommentaryPages::page_names_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("is_page");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("found_as"); // the file an entry leads back to

    QTest::newRow("underscores shown as spaces")
        << u"Psalm_23.htm"_s << true << u"Psalm 23"_s << u"Psalm_23.htm"_s;
    QTest::newRow("book with a number")
        << u"1_Samuel_17.htm"_s << true << u"1 Samuel 17"_s << u"1_Samuel_17.htm"_s;
    // The extension is recognised in either case, but the way back always produces ".htm" in lower
    // case.
    QTest::newRow("upper-case extension")
        << u"Jude_1.HTM"_s << true << u"Jude 1"_s << u"Jude_1.htm"_s;
    // Spaces and underscores both show as spaces, and the way back turns each space into an
    // underscore, so this page cannot be reached from its own entry.
    QTest::newRow("a space in the name leads to another file")
        << u"Psalm 23.htm"_s << true << u"Psalm 23"_s << u"Psalm_23.htm"_s;
    QTest::newRow(".html is not a page") << u"manual.html"_s << false << QString() << QString();
    QTest::newRow("htm not at the end") << u"page.htm.bak"_s << false << QString() << QString();
}

void TestCommentaryPages::page_names()
{
    QFETCH(QString, file);
    QFETCH(bool, is_page);
    QFETCH(QString, entry);
    QFETCH(QString, found_as);
    QCOMPARE(is_commentary_page(file), is_page);
    // For a file that is not a page the entry name has no meaning, so the conversions are not
    // called.
    if (is_page) {
        QCOMPARE(commentary_entry_name(file), entry);
        QCOMPARE(commentary_file_name(entry), found_as);
    }
}

void TestCommentaryPages::listing_and_reading()
{
    test::TempAppDir dir;
    dir.write(u"Psalm_23.htm"_s, "<p>The Lord is my shepherd</p>");
    dir.write(u"genesis_1.HTM"_s, "<p>In the beginning</p>");
    dir.write(u"Psalm 24.htm"_s, "<p>The earth is the Lord's</p>");
    dir.write(u"manual.html"_s, "<p>not a page</p>");
    dir.write(u"KJV.json"_s, "{}");
    // A folder with a page's name, to show that the extension alone does not make a page.
    QVERIFY(QDir(dir.path()).mkdir(u"folder.htm"_s));

    // By file name without regard to case, as a folder lists them (a space before an
    // underscore); folders are not pages.
    QCOMPARE(list_commentary_entries(dir.path()),
             QStringList({u"genesis 1"_s, u"Psalm 24"_s, u"Psalm 23"_s}));

    const CommentaryPage psalm = read_commentary_page(dir.path(), u"Psalm 23"_s);
    QCOMPARE(psalm.status, CommentaryPage::Status::Ok);
    QCOMPARE(psalm.html, u"<p>The Lord is my shepherd</p>"_s);
    // The entry leads to "genesis_1.htm" while the file is "genesis_1.HTM", so reading must find
    // it without regard to the case of the extension.
    QCOMPARE(read_commentary_page(dir.path(), u"genesis 1"_s).status, CommentaryPage::Status::Ok);
    // Listed, but its entry leads to "Psalm_24.htm", which does not exist.
    QCOMPARE(read_commentary_page(dir.path(), u"Psalm 24"_s).status,
             CommentaryPage::Status::Missing);
    // The name exists on disk, but as a folder, and that counts as missing.
    QCOMPARE(read_commentary_page(dir.path(), u"folder"_s).status, CommentaryPage::Status::Missing);
}

void TestCommentaryPages::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << "caf\xc3\xa9 \xe2\x80\x94"_ba << u"café —"_s;
    QTest::newRow("byte-order mark skipped") << "\xef\xbb\xbfGod"_ba << u"God"_s;
    // A Windows-1252 page: é and ü are the same in Latin-1.
    QTest::newRow("invalid UTF-8 read as Latin-1") << "Caf\xe9 M\xfcller"_ba << u"Café Müller"_s;
    // The first two bytes would be a valid é, but 0xFF never occurs in UTF-8. The whole page is
    // then read again byte by byte, giving three characters instead of a mix of two encodings.
    QTest::newRow("one bad byte among valid UTF-8 makes it all Latin-1")
        << "\xc3\xa9\xff"_ba << u"Ã©ÿ"_s;
}

void TestCommentaryPages::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decode_commentary_page(bytes), text);
}

void TestCommentaryPages::text_extraction_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    // Neither paragraphs nor <br> produce a line break; words in adjacent blocks run together.
    QTest::newRow("nothing added between nodes") << u"<p>a</p><p>b</p><br>c"_s << u"abc"_s;
    QTest::newRow("line breaks and indentation of the source stay")
        << u"<body>\n  <h2>Genesis</h2>\n  <p>One\n  two</p>\n</body>"_s
        << u"\n  Genesis\n  One\n  two\n"_s;
    // The title counts as text even though it stands in the head; the doctype and the comment do
    // not.
    QTest::newRow("title, doctype and comments")
        << u"<!DOCTYPE html><html><head><title>Genesis 1</title></head><body><!-- note -->"
           "<p>Text</p></body></html>"_s
        << u"Genesis 1Text"_s;
    // A non-breaking space stays U+00A0 and is not turned into a plain space.
    QTest::newRow("named, decimal and hex references")
        << u"&lt;b&gt; &amp; &eacute; &#233; &#xE9; &mdash; &nbsp;."_s
        << u"<b> & é é é — \u00a0."_s;
    QTest::newRow("named references without a semicolon")
        << u"a &amp b &copy c"_s << u"a & b © c"_s;
    QTest::newRow("script and style are not text")
        << u"<style>p { color: red }</style><p>Seen</p><script>alert('<p>x</p>')</script>"_s
        << u"Seen"_s;
    // A '<' followed by a space does not open a tag.
    QTest::newRow("a stray < is text") << u"<p>1 < 2 and 3 > 2</p>"_s << u"1 < 2 and 3 > 2"_s;
    QTest::newRow("unclosed tags") << u"<p><b>bold<i>both</p>after"_s << u"boldbothafter"_s;
    QTest::newRow("empty page") << QString() << QString();
}

void TestCommentaryPages::text_extraction()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(parse_html(html), text);
}

void TestCommentaryPages::hostile_pages_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    // One nested call per level would exhaust the stack at this depth, so the tree has to be
    // walked, and also freed, without recursion.
    const int depth = 300000;
    QTest::newRow("nested deeper than any stack")
        << u"<div>"_s.repeated(depth) + u"deep"_s + u"</div>"_s.repeated(depth) << u"deep"_s;
    QString layered, expected;
    for (int i = 0; i < 2000; ++i) {
        // The '>' inside the quoted attribute must not end the tag. The level's number is its
        // text, so a lost or misplaced level shows up in the result.
        layered += u"<div class=\"a>b\">%1<b>"_s.arg(i);
        expected += QString::number(i);
    }
    // HTML parsing moves text that stands in a table outside any cell to a place before the table,
    // so "stray" comes ahead of "cell". The line break right after <pre> is dropped, and so is the
    // script.
    layered += u"<table><tr><td>cell</td></tr>stray</table><pre>\nkept</pre><script>x</script>"_s;
    expected += u"straycellkept"_s;
    // Closes the levels again with a dash after each, which checks that text following a deeply
    // nested child is still reached on the way out.
    for (int i = 0; i < 2000; ++i) {
        layered += u"</b>-</div>"_s;
        expected += u"-"_s;
    }
    QTest::newRow("deep pages keep their text and its order") << layered << expected;
    // Each <b> stays open inside the one before it, and its text must still come out exactly once.
    QTest::newRow("many unclosed formatting tags")
        << u"<b>x"_s.repeated(20000) << u"x"_s.repeated(20000);
    QTest::newRow("a comment that never ends") << u"text<!-- and so on"_s << u"text"_s;
}

void TestCommentaryPages::hostile_pages()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(parse_html(html), text);
}

// Whole numbers are held to the range 10 to 24, so 30 becomes 24 and -3 becomes 10. A value of
// another type, a missing key or an unreadable file gives the default of 14.
void TestCommentaryPages::font_size_from_preferences_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<int>("size");
    QTest::newRow("in range") << R"({"font_size": 18})"_ba << 18;
    QTest::newRow("above the limit") << R"({"theme": "dark", "font_size": 30})"_ba << 24;
    QTest::newRow("below the limit") << R"({"font_size": 8})"_ba << 10;
    QTest::newRow("negative") << R"({"font_size": -3})"_ba << 10;
    // The type decides, not the value: 16.0 is rejected although it equals a whole number in
    // range.
    QTest::newRow("a float is not an integer") << R"({"font_size": 16.0})"_ba << 14;
    QTest::newRow("a text is not an integer") << R"({"font_size": "16"})"_ba << 14;
    QTest::newRow("a boolean is not an integer") << R"({"font_size": true})"_ba << 14;
    QTest::newRow("absent") << R"({"theme": "dark"})"_ba << 14;
    QTest::newRow("not an object") << R"([18])"_ba << 14;
    QTest::newRow("not JSON") << "{font_size: 18"_ba << 14;
    // The bad byte is in another key's text, but it spoils the whole file, so the valid 18 is not
    // used either.
    QTest::newRow("invalid UTF-8") << "{\"font_size\": 18, \"x\": \"\xff\"}"_ba << 14;
}

void TestCommentaryPages::font_size_from_preferences()
{
    QFETCH(QByteArray, preferences);
    QFETCH(int, size);
    QCOMPARE(commentary_font_size(preferences), size);
}

// Runs with a QCoreApplication only, so the functions tested here have to work without widgets or
// a display.
QTEST_GUILESS_MAIN(TestCommentaryPages)
#include "test_commentary_pages.moc"
