/*
 * Checks how verses whose words carry numbers in braces are drawn in the reader document and as
 * HTML. Table rows feed one test that builds a three-verse document twice, with numbers hidden and
 * then raised, and compares the text, the word ranges and what copying gives. The helpers read a
 * block back both through its user data and through strongs_word_at, so stored ranges and pointer
 * lookup are checked against each other. A further test passes search hits through a display
 * source and collects the fragments that have a background.
 */
#include "reference/verse_block_html.h"
#include "reference/verse_document.h"
#include "scripture/passage_search.h"

#include <QTest>
#include <QTextBlock>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

const HighlightColors colors{u"#fbbc04"_s, u"green"_s};

// The verse text of a reader block: what follows the reference's line break, without the
// closing breaks.
QString shown_text(const QTextBlock &block, const Verse &verse)
{
    // The extra 1 skips the line break after the reference, which counts as a single character in
    // a block's text.
    QString text = block.text().mid(verse_reference(verse).size() + 1);
    text.chop(2);
    return text;
}

// Each Strong's word the block knows, as "shown text=numbers".
QStringList shown_words(const QTextDocument &document, const QTextBlock &block)
{
    QStringList words;
    // The cast gives null both for a block without user data and for data of another type; either
    // way the block has no words to list.
    const auto *data = dynamic_cast<const VerseBlockData *>(block.userData());
    if (!data)
        return words;
    for (const ShownWord &word : data->words) {
        QStringList keys;
        for (const StrongsNumber &number : word.numbers)
            keys << number.key();
        words << block.text().mid(word.start, word.end - word.start) + u'=' + keys.join(u',');
        // The pointer finds the word over its first and last character.
        const ShownWord *first = strongs_word_at(document, block.position() + word.start);
        // Word ranges are offsets within the block with an exclusive end, so the last character is
        // at end - 1, and block.position() turns the offset into a document position.
        const ShownWord *last = strongs_word_at(document, block.position() + word.end - 1);
        // Addresses are compared, not contents: the lookup has to return the very element held in
        // the block's data. The suffix makes a failed list comparison name the word concerned.
        if (first != &word || last != &word)
            words.last() += u" (not found under the pointer)"_s;
    }
    return words;
}

} // namespace

class TestVerseMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagged_verse_shown_data();
    void tagged_verse_shown();
    void found_words_highlighted();
    void parallel_html_shows_words();
};

void TestVerseMarks::tagged_verse_shown_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("raised");
    QTest::addColumn<QStringList>("hidden_words");
    // Raised digits belong to the word's range, so the same word reads beginning=H7225 when
    // numbers are hidden and beginning7225=H7225 when they show. The letter H or G appears in the
    // key but is not drawn.
    QTest::addColumn<QStringList>("raised_words");

    QTest::newRow("Genesis 1:1")
        << u"In the beginning{H7225} God{H430} created{H1254} the heaven{H8064} and{H853} the "
           "earth{H776}."_s
        << u"In the beginning God created the heaven and the earth."_s
        << u"In the beginning7225 God430 created1254 the heaven8064 and853 the earth776."_s
        << QStringList{u"beginning=H7225"_s, u"God=H430"_s, u"created=H1254"_s,
                       u"heaven=H8064"_s,    u"and=H853"_s, u"earth=H776"_s}
        << QStringList{u"beginning7225=H7225"_s, u"God430=H430"_s, u"created1254=H1254"_s,
                       u"heaven8064=H8064"_s,    u"and853=H853"_s, u"earth776=H776"_s};
    // A tag belongs to the single word right before it: in "only begotten{G3439}" the entry is
    // begotten, and "only" gets none.
    QTest::newRow("John 3:16, two words under one number")
        << u"For{G1063} God{G2316} so{G3779} loved{G25} the world{G2889}, that{G5620} he "
           "gave{G1325} his{G846} only begotten{G3439} Son{G5207}."_s
        << u"For God so loved the world, that he gave his only begotten Son."_s
        << u"For1063 God2316 so3779 loved25 the world2889, that5620 he gave1325 his846 only "
           "begotten3439 Son5207."_s
        << QStringList{u"For=G1063"_s,  u"God=G2316"_s, u"so=G3779"_s,       u"loved=G25"_s,
                       u"world=G2889"_s, u"that=G5620"_s, u"gave=G1325"_s,   u"his=G846"_s,
                       u"begotten=G3439"_s, u"Son=G5207"_s}
        << QStringList{u"For1063=G1063"_s,  u"God2316=G2316"_s,  u"so3779=G3779"_s,
                       u"loved25=G25"_s,    u"world2889=G2889"_s, u"that5620=G5620"_s,
                       u"gave1325=G1325"_s, u"his846=G846"_s,    u"begotten3439=G3439"_s,
                       u"Son5207=G5207"_s};
    // Adjacent tags make one word with two numbers, kept in tag order and drawn with a comma
    // between them, not two entries for the same word.
    QTest::newRow("two numbers on one word")
        << u"Mathusalam{H4968}, trescientos{H7969}{H3967} años{H8141}:"_s
        << u"Mathusalam, trescientos años:"_s << u"Mathusalam4968, trescientos7969,3967 años8141:"_s
        << QStringList{u"Mathusalam=H4968"_s, u"trescientos=H7969,H3967"_s, u"años=H8141"_s}
        << QStringList{u"Mathusalam4968=H4968"_s, u"trescientos7969,3967=H7969,H3967"_s,
                       u"años8141=H8141"_s};
    // A marker stands for no printed word: nothing to point at unless its numbers show.
    QTest::newRow("untranslated markers")
        << u"{H853} And the end {H1}"_s << u"And the end"_s << u"853And the end1"_s
        << QStringList{} << QStringList{u"853=H853"_s, u"1=H1"_s};
    // An unclosed brace, a letter without digits and a letter other than H or G all stay visible
    // as typed. The unclosed {H430 must not swallow the valid tag that follows it.
    QTest::newRow("malformed tag stays text, the next word still tagged")
        << u"God{H430 created{H1254} a{G} b{X12}"_s << u"God{H430 created a{G} b{X12}"_s
        << u"God{H430 created1254 a{G} b{X12}"_s << QStringList{u"created=H1254"_s}
        << QStringList{u"created1254=H1254"_s};
}

void TestVerseMarks::tagged_verse_shown()
{
    QFETCH(QString, tagged);
    QFETCH(QString, words);
    QFETCH(QString, raised);
    QFETCH(QStringList, hidden_words);
    QFETCH(QStringList, raised_words);

    // The tagged verse between two neighbours, which it must leave as they are.
    const VerseList verses{{u"Genesis"_s, 1, 1, u"Before."_s},
                           {u"Genesis"_s, 1, 2, tagged},
                           {u"Genesis"_s, 1, 3, u"After."_s}};
    // These pointers refer to elements of the list above, so that list must stay unchanged while
    // they are in use.
    const std::vector<const Verse *> shown{&verses[0], &verses[1], &verses[2]};
    for (const bool numbers : {false, true}) {
        VerseDocument document;
        append_reader_verse_paragraphs(document, shown, {}, colors, false,
                                       VerseDisplay{numbers, {}});
        // Each verse takes one block, which is why the tagged verse can be fetched as block 1
        // below.
        QCOMPARE(document.blockCount(), 3);
        const QTextBlock block = document.findBlockByNumber(1);
        QCOMPARE(shown_text(document.findBlockByNumber(0), verses[0]), u"Before."_s);
        QCOMPARE(shown_text(document.findBlockByNumber(2), verses[2]), u"After."_s);
        QCOMPARE(shown_text(block, verses[1]), numbers ? raised : words);
        QCOMPARE(shown_words(document, block), numbers ? raised_words : hidden_words);

        // What is copied, saved or printed is the words, never the raised numbers.
        const std::optional<QString> copied = words_only(document, 0, document.characterCount());
        // words_only gives a value just when raised numbers had to be taken out; with numbers
        // hidden it gives none.
        QCOMPARE(copied.has_value(), numbers && !raised_words.isEmpty());
        if (copied)
            QVERIFY2(copied->split(u'\n').contains(words), qPrintable(*copied));
        // This changes the document in place and also runs when numbers are hidden, where it must
        // leave the text alone.
        remove_raised_numbers(document);
        QCOMPARE(shown_text(document.findBlockByNumber(1), verses[1]), words);
    }
}

void TestVerseMarks::found_words_highlighted()
{
    // The words a number search finds are drawn highlighted, the rest of the verse as it is.
    const VerseList verses{
        {u"John"_s, 3, 16, u"For{G1063} God{G2316} so{G3779} loved{G25} the world{G2889}"_s},
        {u"John"_s, 3, 17, u"For{G1063} God{G2316} sent{G649} not his Son{G5207}"_s},
        {u"1 John"_s, 4, 8, u"for God{G2316} is love{G26}. God{G2316}"_s}};
    const StrongsSearchResult result =
        search_by_strongs(verses, u"KJV_Strongs"_s, {u'G', 2316});
    QCOMPARE(result.verses.size(), size_t(3));
    // The verse's address is the key, so the marks belong to these very objects and an equal copy
    // of a verse would find none.
    QHash<const Verse *, std::vector<TextMark>> found;
    std::vector<const Verse *> shown;
    for (const StrongsVerseMatch &match : result.verses) {
        found.insert(match.verse, found_marks(match.hits));
        shown.push_back(match.verse);
    }
    VerseDisplay display;
    // The source looks marks up by address, so it works only if the display code hands it the same
    // Verse objects that were searched. The map is captured by reference and must outlive the
    // display.
    display.sources.push_back([&found](const Verse &verse, MarkedVerse &marked) {
        for (const TextMark &mark : found.value(&verse))
            marked.marks.push_back(mark);
    });
    for (const bool numbers : {false, true}) {
        display.strongs_numbers = numbers;
        VerseDocument document;
        append_reader_verse_paragraphs(document, shown, {}, colors, false, display);
        QStringList highlighted;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // A fragment is a run of characters with one format, so a highlighted word comes out
            // separately from the plain text around it.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().background().style() != Qt::NoBrush)
                    highlighted << u"%1:%2"_s.arg(block.blockNumber()).arg(fragment.text());
            }
        }
        // The third verse has the number twice and gives two entries. The list is the same with
        // numbers showing, so the raised digits next to God must not share its background.
        QCOMPARE(highlighted, (QStringList{u"0:God"_s, u"1:God"_s, u"2:God"_s, u"2:God"_s}));
        // The neighbouring words keep their numbers under the pointer.
        QVERIFY(shown_words(document, document.begin()).contains(
            numbers ? u"loved25=G25"_s : u"loved=G25"_s));
    }
}

void TestVerseMarks::parallel_html_shows_words()
{
    const Verse verse{u"Genesis"_s, 5, 27, u"Mathusalam{H4968}, trescientos{H7969}{H3967} a"_s};
    QCOMPARE(verse_words_html(verse, false), u"Mathusalam, trescientos a"_s);
    // Two tags on one word share a single sup element, with the numbers joined by a comma.
    QCOMPARE(verse_words_html(verse, true),
             u"Mathusalam<sup>4968</sup>, trescientos<sup>7969,3967</sup> a"_s);
    // Markup already in the verse passes through unescaped, and text without tags is unchanged
    // even when numbers are asked for.
    const Verse plain{u"John"_s, 11, 35, u"Jesus <i>wept</i>."_s};
    QCOMPARE(verse_words_html(plain, true), plain.text);
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestVerseMarks)
#include "test_verse_marks.moc"
