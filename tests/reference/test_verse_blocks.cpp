/*
 * Checks that verses look the same in the reader whether they are put into a document directly or
 * as HTML. Each comparison fills one document through append_reader_verse_paragraphs() and another
 * through setHtml(), then reduces both to lists of strings with appearance(). Further tests feed
 * in verses with broken or hostile markup and check that the verse after them is unaffected and
 * that no image is loaded. The functions under test take pointers to verses, so the lists made by
 * the tests must stay alive during the calls.
 */
#include "reference/verse_block_html.h"
#include "reference/verse_document.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both colours are given explicitly and differ from the fallbacks of highlight_colors(), so an
// expected result that contains them shows that the passed colours were used.
const HighlightColors colors{u"#fbbc04"_s, u"green"_s};

// The result borrows from the list: it becomes invalid if the list is destroyed or reallocated.
std::vector<const Verse *> pointers(const VerseList &verses)
{
    std::vector<const Verse *> result;
    for (const Verse &verse : verses)
        result.push_back(&verse);
    return result;
}

// What a reader sees of a document: per paragraph its text, heading level and margins, and per
// run of equal formatting its text, weight and colours.
QStringList appearance(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // The line starts with "block", which from_block() counts and which keeps the joining step
        // below from merging text across paragraphs.
        lines.append(u"block h%1 margins %2/%3"_s.arg(format.headingLevel())
                         .arg(format.topMargin())
                         .arg(format.bottomMargin()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            QString text = fragment.text();
            // A line break inside a paragraph is a separator character in the text. Writing it as
            // a bar keeps it visible in a failure message.
            text.replace(QChar::LineSeparator, u"|"_s);
            lines.append(u"  '%1' weight %2 size %3 bg %4 fg %5"_s.arg(text)
                             .arg(chars.fontWeight())
                             .arg(chars.fontPointSize())
                             .arg(chars.background().style() == Qt::NoBrush
                                      ? u"none"_s
                                      : chars.background().color().name())
                             .arg(chars.foreground().style() == Qt::NoBrush
                                      ? u"none"_s
                                      : chars.foreground().color().name()));
        }
    }
    // Fragments split where only the (invisible) shaping hint differs; join equal neighbours.
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        // Cuts off everything from the closing quote on, that is weight, size and colours. It
        // searches from the end, because the text itself may contain a quote followed by a space
        // and a w, as in "the fathers' ways".
        const auto tail = [](const QString &line) {
            return line.mid(line.lastIndexOf(u"' w"_s));
        };
        // Only two text lines with the same formatting are joined. The loop runs from the end, so
        // removing line i does not shift lines still to be visited, and a longer run of equal
        // pieces shrinks to one.
        if (lines[i].startsWith(u"  '"_s) && lines[i - 1].startsWith(u"  '"_s) &&
            tail(lines[i]) == tail(lines[i - 1])) {
            // The 3 skips the two spaces and the opening quote of the second line. The lines 'For'
            // and ' God' with equal formatting become the single line 'For God'.
            const QString joined = lines[i - 1].left(lines[i - 1].lastIndexOf(u"' w"_s)) +
                                   lines[i].mid(3, lines[i].lastIndexOf(u"' w"_s) - 3) +
                                   tail(lines[i]);
            lines[i - 1] = joined;
            lines.removeAt(i);
        }
    }
    return lines;
}

// The lines of appearance() from the paragraph numbered `number` (from 0) on.
QStringList from_block(const QStringList &lines, int number)
{
    // Starts at -1 so that the first paragraph has number 0. The counter moves only on block
    // lines, because the test to the left of && is evaluated first.
    int seen = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u"block"_s) && ++seen == number)
            return lines.mid(i);
    }
    // With too few paragraphs the result is empty, and two empty results compare equal. A caller
    // has to check the number of paragraphs separately.
    return {};
}

} // namespace

class TestVerseBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verse_block_html_data();
    void verse_block_html();
    void highlight_colours_fall_back();
    void document_reads_as_its_html_data();
    void document_reads_as_its_html();
    void markup_reads_as_html_data();
    void markup_reads_as_html();
    void verse_markup_stays_in_its_verse_data();
    void verse_markup_stays_in_its_verse();
    void no_resource_is_loaded();
};

void TestVerseBlocks::verse_block_html_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bookmarked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"John"_s << u"For God"_s << false
                           << u"<b>John 3:16</b><br>For God<br><br>"_s;
    // The highlight covers the reference and the text but closes before the two line breaks, so
    // the gap between verses is not coloured.
    QTest::newRow("bookmarked")
        << u"John"_s << u"For God"_s << true
        << u"<span style=\"background-color: #fbbc04; color: green; padding: 2px;\">"
           "<b>John 3:16</b><br>For God</span><br><br>"_s;
    // The two inputs are treated differently: markup in the text is kept but rewritten, the i
    // element becoming an italic span, while markup in the book name is shown as characters.
    QTest::newRow("verse markup kept, book name escaped")
        << u"<a href='book:x'>J</a>"_s << u"<i>For</i> God"_s << false
        << u"<b>&lt;a href='book:x'&gt;J&lt;/a&gt; 3:16</b><br>"
           "<span style=\"font-style:italic;\">For</span> God<br><br>"_s;
}

void TestVerseBlocks::verse_block_html()
{
    QFETCH(QString, book);
    QFETCH(QString, text);
    QFETCH(bool, bookmarked);
    QFETCH(QString, expected);

    const Verse verse{book, 3, 16, text};
    // The set holds references as verse_reference() spells them, so the bookmarked row finds its
    // verse by the same key the function under test is given.
    const QSet<QString> bookmarks{bookmarked ? verse_reference(verse) : QString()};
    QCOMPARE(reader_verse_block(verse, bookmarks, colors), expected);
}

void TestVerseBlocks::highlight_colours_fall_back()
{
    // A theme as constructed, with neither colour set, has to yield the fallbacks. Each is
    // replaced once the theme names a colour of its own.
    Theme theme;
    QCOMPARE(highlight_colors(theme).background, u"#4a4a2a"_s);
    QCOMPARE(highlight_colors(theme).foreground, u"white"_s);
    theme.accent_color = u"#f0883e"_s;
    theme.text_fg = u"black"_s;
    QCOMPARE(highlight_colors(theme).background, u"#f0883e"_s);
    QCOMPARE(highlight_colors(theme).foreground, u"black"_s);
}

void TestVerseBlocks::document_reads_as_its_html_data()
{
    QTest::addColumn<VerseList>("verses");
    QTest::addColumn<QStringList>("bookmarked");
    QTest::addColumn<QString>("book"); // empty: no heading

    const VerseList john{{u"John"_s, 1, 1, u"In the beginning was the Word."_s},
                         {u"John"_s, 3, 16, u"For God so loved the world."_s},
                         {u"John"_s, 3, 17, u"For God sent not his Son."_s}};
    QTest::newRow("chapter") << john << QStringList() << QString();
    QTest::newRow("chapter, one verse bookmarked")
        << john << QStringList{u"John 3:16"_s} << QString();
    QTest::newRow("whole book, first verse bookmarked")
        << john << QStringList{u"John 1:1"_s} << u"John"_s;
    // Arabic and Hebrew run from right to left, and shaping can split their text into more
    // fragments than Latin text, which is what the joining in appearance() evens out.
    QTest::newRow("other scripts")
        << VerseList{{u"Genesis"_s, 1, 1, u"في البدء خلق الله السماوات والأرض"_s},
                     {u"Genesis"_s, 1, 2, u"בְּרֵאשִׁית בָּרָא"_s}}
        << QStringList{u"Genesis 1:2"_s} << QString();
    // HTML collapses the white space of such names: a run of spaces, a tab, a line break, and
    // any at the start of the block. Bookmarks still go by the name as the file spells it.
    const VerseList spaced{{u"Song  of\tSolomon"_s, 2, 1, u"I am the rose of Sharon."_s},
                           {u" Late\nBook"_s, 1, 1, u"The last book."_s},
                           {u"Odd & <Book>"_s, 1, 2, u"Escaped, not markup."_s}};
    // The bookmark is written with the two spaces and the tab. A lookup by the collapsed name
    // would miss it and leave the verse without its highlight.
    QTest::newRow("book names HTML collapses")
        << spaced << QStringList{u"Song  of\tSolomon 2:1"_s} << QString();
    // Here the name appears twice, in the heading and in the verse reference, and begins with a
    // space that HTML drops at the start of a block.
    QTest::newRow("whole book, book name HTML collapses")
        << VerseList{spaced[1]} << QStringList{u" Late\nBook 1:1"_s} << u" Late\nBook"_s;
}

// The document built without HTML shows exactly what its HTML shows.
void TestVerseBlocks::document_reads_as_its_html()
{
    QFETCH(VerseList, verses);
    QFETCH(QStringList, bookmarked);
    QFETCH(QString, book);

    const QSet<QString> bookmarks(bookmarked.begin(), bookmarked.end());
    QTextDocument from_html;
    // Without a book the HTML holds the verses only; with one it also holds the heading, and the
    // other document must then get its heading separately.
    from_html.setHtml(book.isEmpty() ? reader_verse_paragraphs(pointers(verses), bookmarks, colors)
                                     : reader_book_html(book, pointers(verses), bookmarks, colors));
    QTextDocument built;
    // The heading goes in first, since setHtml() replaces the whole content. The last argument of
    // the call below tells that the document already has something in it.
    if (!book.isEmpty())
        built.setHtml(book_heading_html(book));
    append_reader_verse_paragraphs(built, pointers(verses), bookmarks, colors, !book.isEmpty());

    // The first comparison covers formatting and margins, with equal neighbours joined; the second
    // covers the plain text as Qt gives it out.
    QCOMPARE(appearance(built), appearance(from_html));
    QCOMPARE(built.toPlainText(), from_html.toPlainText());
}

void TestVerseBlocks::markup_reads_as_html_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("same");

    // Quotes, an apostrophe and a lone > mean the same in plain text and in HTML, so such a verse
    // needs no HTML parsing.
    QTest::newRow("plain text") << u"And God said, \"Let there be light\": 'light' > dark."_s
                                << true;
    QTest::newRow("tag") << u"In the <i>beginning</i>"_s << false;
    QTest::newRow("entity") << u"Alpha &amp; Omega"_s << false;
    // No markup here, but HTML shows two spaces as one, so inserting the text unchanged would look
    // different. The same holds for the rows with space at an end, a tab or a line break.
    QTest::newRow("double space") << u"In the  beginning"_s << false;
    QTest::newRow("leading space") << u" In the beginning"_s << false;
    QTest::newRow("trailing space") << u"In the beginning "_s << false;
    QTest::newRow("tab") << u"In the\tbeginning"_s << false;
    QTest::newRow("line break") << u"In the\nbeginning"_s << false;
    QTest::newRow("styles") << u"<b>In</b> <u>the</u> <sup>1</sup><font color=red>be</font>"_s
                            << false;
}

// Markup and white space read as HTML would read them, whichever way the view is filled.
void TestVerseBlocks::markup_reads_as_html()
{
    QFETCH(QString, text);
    QFETCH(bool, same);

    QCOMPARE(reads_same_as_html(text), same);
    // The plain verse comes first, so the one under test is appended to a document with content
    // and is also its last block.
    const VerseList verses{{u"John"_s, 1, 1, u"plain"_s}, {u"John"_s, 1, 2, text}};
    VerseDocument from_html;
    from_html.setHtml(reader_verse_paragraphs(pointers(verses), {}, colors));
    VerseDocument built;
    append_reader_verse_paragraphs(built, pointers(verses), {}, colors);
    QCOMPARE(appearance(built), appearance(from_html));
    // Qt's own reading of the bare text serves as the reference. In the built paragraph the verse
    // text is the second piece between line separators, after the reference and before the closing
    // breaks, which is why section 1 is taken.
    QTextDocument as_html;
    as_html.setHtml(u"<div>"_s + text + u"</div>"_s);
    // Spaces at either end show nothing and are not kept.
    QCOMPARE(built.lastBlock().text().section(QChar::LineSeparator, 1, 1),
             as_html.toPlainText().trimmed());
}

void TestVerseBlocks::verse_markup_stays_in_its_verse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the verse's text in the view, break opportunities aside

    // The comment is never closed, so it takes the rest of the verse with it, but it must not take
    // the next verse as well.
    QTest::newRow("unclosed comment") << u"Darkness <!-- was upon"_s << u"Darkness"_s;
    QTest::newRow("unclosed tags") << u"<b><i><u><font size=7>Darkness"_s << u"Darkness"_s;
    QTest::newRow("closing tags of the page")
        << u"Darkness</b></span></div></p></body></html>"_s << u"Darkness"_s;
    // Block elements would start paragraphs of their own. They become line separators instead, so
    // the verse remains a single paragraph.
    QTest::newRow("paragraphs, lists and tables become lines")
        << u"<p>Darkness</p><ul><li>was</li></ul><table><tr><td>upon</td></tr></table>"_s
        << u"Darkness\u2028was\u2028upon"_s;
    QTest::newRow("a link keeps its text only")
        << u"<a href=\"book:Exodus\">Darkness</a>"_s << u"Darkness"_s;
    // Nothing is left in place of the picture, so the two halves of the word meet again.
    QTest::newRow("a picture is dropped")
        << u"Dark<img src=\"x.png\" width=9999>ness"_s << u"Darkness"_s;
    QTest::newRow("style block and script")
        << u"<style>p { font-size: 99pt }</style><script>x</script>Darkness"_s << u"Darkness"_s;
    // A million letters without a space also show that the cost of breaking up a word stays
    // bearable.
    QTest::newRow("a long word gets break opportunities")
        << QString(1'000'000, u'a') << QString(1'000'000, u'a');
    QTest::newRow("a long word in markup")
        << u"<b>"_s + QString(5000, u'b') + u"</b>"_s << QString(5000, u'b');
}

// Whatever a verse's markup holds, the next verse and the page look as they would without it,
// and each verse is one paragraph, whichever way the view is filled.
void TestVerseBlocks::verse_markup_stays_in_its_verse()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const VerseList verses{{u"Genesis"_s, 1, 1, u"In the beginning"_s},
                           {u"Genesis"_s, 1, 2, text},
                           {u"Genesis"_s, 1, 3, u"And God said"_s}};
    // The verse after the one under test is bookmarked, so a tag leaking out of its neighbour
    // would also disturb a highlighted span.
    const QSet<QString> bookmarks{u"Genesis 1:3"_s};
    VerseDocument built;
    append_reader_verse_paragraphs(built, pointers(verses), bookmarks, colors);
    VerseDocument from_html;
    from_html.setHtml(reader_verse_paragraphs(pointers(verses), bookmarks, colors));
    VerseDocument expected;
    // The same three verses with a harmless second one give the look that the third must have,
    // whatever stood before it.
    const VerseList harmless{verses[0], {u"Genesis"_s, 1, 2, u"x"_s}, verses[2]};
    append_reader_verse_paragraphs(expected, pointers(harmless), bookmarks, colors);

    for (const VerseDocument *document : {&built, &from_html}) {
        // Three verses have to give three paragraphs. This also makes the next comparison
        // meaningful, because from_block() returns an empty list for a paragraph that does not
        // exist.
        QCOMPARE(document->blockCount(), 3);
        QCOMPARE(from_block(appearance(*document), 2), from_block(appearance(expected), 2));
        QString verse = document->findBlockByNumber(1).text();
        // Removes the zero-width spaces that serve as break opportunities, since the expected
        // texts are written without them.
        verse.remove(QChar(0x200B));
        QCOMPARE(verse, u"Genesis 1:2\u2028"_s + shown + u"\u2028\u2028"_s);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            qsizetype word = 0;
            for (const QChar c : block.text()) {
                // Counts letters in a row and starts again at any other character. A zero-width
                // space is no letter, so the million-letter word passes only if it is broken at
                // least once every LONG_WORD letters.
                word = c.isLetter() ? word + 1 : 0;
                QVERIFY(word <= LONG_WORD);
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().isAnchor());
                QVERIFY(!it.fragment().charFormat().isImageFormat());
                // A size that is not set reads as 0 and passes. The 99pt of the style row would
                // fail here if the rule took effect.
                QVERIFY(it.fragment().charFormat().fontPointSize() < 20);
            }
        }
    }
}

void TestVerseBlocks::no_resource_is_loaded()
{
    QTemporaryDir dir;
    const QString picture = QDir(dir.path()).filePath(u"picture.png"_s);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture has to exist and be readable; otherwise a document that did try to load it would
    // also come back empty-handed and the test would prove nothing.
    QVERIFY(image.save(picture));
    const QUrl url = QUrl::fromLocalFile(picture);
    // A plain document reads the file: this is what a verse's markup must not reach.
    QTextDocument plain;
    QVERIFY(plain.resource(QTextDocument::ImageResource, url).isValid());

    VerseDocument document;
    // Covers two ways to name a file, an img element and a CSS background.
    document.setHtml(
        u"<img src=\"%1\"><p style=\"background-image: url(%1)\">x</p>"_s.arg(url.toString()));
    // Setting a width and asking for the size forces the layout, the stage at which a document
    // asks for the images it contains.
    document.setTextWidth(400);
    QVERIFY(document.size().height() > 0);
    QVERIFY(!document.resource(QTextDocument::ImageResource, url).isValid());
    // The same file given as a bare path, without a scheme, must be refused as well as the file
    // URL.
    QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl(picture)).isValid());
}

// Laying out text needs fonts, and those need a GUI application object, so the variant without a
// GUI would not do here.
QTEST_MAIN(TestVerseBlocks)
#include "test_verse_blocks.moc"
