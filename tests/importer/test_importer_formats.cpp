// The conversions of module entries into the program's files, on small entries written the
// way the installed modules write them.

#include "importer/bible_texts.h"
#include "importer/commentary.h"
#include "importer/concordance.h"
#include "importer/lexicons.h"
#include "importer/markup.h"
#include "importer/naves.h"
#include "importer/note_references.h"
#include "importer/version_file.h"
#include "importer/xml_output.h"
#include "scripture/version_reader.h"

#include <QTest>

#include <pugixml.hpp>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// An entry that does not parse puts the same marker text in both readings, so a comparison fails
// with a message that says why. Returning empty texts would let the case that expects an empty
// verse pass on a parse failure.
VerseTexts texts_of(const QByteArray &markup)
{
    pugi::xml_document doc;
    if (!parse_entry_markup(markup, doc))
        return {u"(does not parse)"_s, u"(does not parse)"_s};
    // The document owns the nodes and is destroyed when this function returns, so the result has
    // to hold strings of its own and no node handles.
    return verse_texts(doc.first_child());
}

// A parse failure gives a null string, which compares equal to an empty one. A case that expects
// empty HTML could not tell the two apart, so use this for entries with visible output.
QString html_of(const QByteArray &markup)
{
    pugi::xml_document doc;
    return parse_entry_markup(markup, doc) ? markup_html(doc.first_child()) : QString();
}

// The marks of a text as "kind:words" items, the words being what the span covers.
QStringList spans_described(const QString &text, const MarkSpans &spans, const QString &prefix)
{
    QStringList out;
    // Start is the first character and end is one past the last, both counted in QString code
    // units of the text passed in. With "it is I", a span from 3 to 5 is described as "added:is".
    const auto add = [&](const QList<MarkSpan> &list, const char *kind) {
        for (const MarkSpan &span : list)
            out << prefix + QLatin1StringView(kind) + u':' +
                       text.mid(span.start, span.end - span.start);
    };
    // The kinds come out in this fixed order and not by their place in the text. Expected lists
    // must put the words of Jesus first, then added words, then divine names.
    add(spans.jesus, "jesus");
    add(spans.added, "added");
    add(spans.divine_name, "divine");
    return out;
}

// Flattens the marks into one list that a data row can spell out: spans of the verse, then each
// title followed by its own spans, then each note followed by its spans and its targets. The
// "title." and "note." prefixes show which text a span was cut from, since its offsets count
// within that text and not within the verse.
QStringList marks_described(const VerseTexts &texts)
{
    QStringList out = spans_described(texts.plain, texts.marks.spans, {});
    for (const VerseTitle &title : texts.marks.titles) {
        // The position goes in before the text. Were the text inserted first, a percent sign and
        // digit inside it could be taken for a placeholder by the next arg call.
        out << u"title@%1:%2"_s.arg(title.at).arg(title.text);
        out << spans_described(title.text, title.spans, u"title."_s);
    }
    for (const VerseNote &note : texts.marks.notes) {
        out << u"note@%1:%2"_s.arg(note.at).arg(note.text);
        out << spans_described(note.text, note.spans, u"note."_s);
        for (const QString &target : note.targets)
            out << u"target:"_s + target;
    }
    return out;
}

// Builds an entry that carries markup and leaves the last field, the ready plain text, empty. The
// Psalm 23 entry of bible_in_canonical_order does the reverse and is therefore written out by
// hand.
VerseEntry verse(const char *book, int chapter, int number, const QByteArray &markup)
{
    return {QString::fromLatin1(book), chapter, number, markup, {}};
}

} // namespace

// Conversion tests that work on literals in memory and share no state, so each can be run alone by
// name. Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for
// each row; the pairing is by name only, so rename both together. The helpers above turn markup
// into strings or string lists, which keeps the expected values readable in the rows.
class TestImporterFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verse_text_data();
    void verse_text();
    void titles_and_speakers_kept_apart_data();
    void titles_and_speakers_kept_apart();
    void verse_marks_data();
    void verse_marks();
    void note_targets_data();
    void note_targets();
    void bible_in_canonical_order();
    void version_file_reads_back();
    void commentary_html();
    void commentary_pages_by_chapter();
    void greek_entry();
    void greek_entry_skipped_data();
    void greek_entry_skipped();
    void hebrew_entry();
    void restore_commas_data();
    void restore_commas();
    void lexicon_files_as_the_windows_read_them();
    void topic_entry();
    void dictionary_search_terms_data();
    void dictionary_search_terms();
    void concordance_terms();
    void xml_text_drops_what_xml_forbids();
};

void TestImporterFormats::verse_text_data()
{
    // The values of a row are matched to these columns by order and exact type. A row has to
    // stream a QByteArray and then two QStrings, or Qt Test stops with an assertion.
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("with_strongs");

    // The number goes in braces directly behind its word and loses its leading zeros, so H0430
    // becomes {H430}. The full stop stands after the closing tag and so follows the brace.
    QTest::newRow("words keep their spacing, numbers follow their word")
        << QByteArray(
               R"(In the <w lemma="strong:H7225">beginning</w> <w lemma="strong:H0430">God</w>.)")
        << u"In the beginning God."_s << u"In the beginning{H7225} God{H430}."_s;
    // Dropping the title and the speaker leaves the space before "Blessed" at the start of the
    // verse, where it must be trimmed. The space before the note is the one that parts "Blessed"
    // from "is".
    QTest::newRow("notes, headings and speakers left out")
        << QByteArray(
               R"(<title type="psalm">A Psalm.</title><speaker>Beloved</speaker> Blessed <note placement="foot">or, happy</note>is he)")
        << u"Blessed is he"_s << u"Blessed is he"_s;
    // There is no space on either side of the note, so merely cutting it out would give
    // "Godcreated".
    QTest::newRow("a note between two words leaves a space")
        << QByteArray(R"(<w>God</w><note><reference>1:1 </reference>Elohim</note><w>created</w>)")
        << u"God created"_s << u"God created"_s;
    // The first two bytes are the UTF-8 form of the pilcrow. The line break and the verse-line
    // milestone have no text of their own but must count as white space, or "so" and "loved" would
    // run together.
    QTest::newRow("pilcrow, line breaks and runs of spaces")
        << QByteArray("\xc2\xb6 For  God\n so<lb/>loved <l sID=\"a\"/>the world")
        << u"For God so loved the world"_s << u"For God so loved the world"_s;
    // Capitals are applied to the words and the number is added behind them, even though the
    // tagged word sits inside the divine name element.
    QTest::newRow("divine name in capitals")
        << QByteArray(R"(the <divineName><w lemma="strong:H3068">Lord</w></divineName> God)")
        << u"the LORD God"_s << u"the LORD{H3068} God"_s;
    // The closing tag here has no opening tag in the same entry, which a strict XML parser would
    // refuse. Inside the raw string \nd is a backslash and two letters, not a line break, and it
    // has to disappear together with the extra space.
    QTest::newRow("element closed in the next entry, conversion code left in")
        << QByteArray(
               R"(by my name \nd <w lemma="strong:H3068">JEHOVAH</w></divineName> was I not)")
        << u"by my name JEHOVAH was I not"_s << u"by my name JEHOVAH{H3068} was I not"_s;
    // The list and its last item are not closed, yet the text up to the end of the entry must be
    // read. The white space between the two items becomes the single space after "Gershom."
    QTest::newRow("elements left open for the next entry")
        << QByteArray(
               R"(<list> <item>Of the sons of Phinehas, Gershom.</item> <item><w>Of</w> David)")
        << u"Of the sons of Phinehas, Gershom. Of David"_s
        << u"Of the sons of Phinehas, Gershom. Of David"_s;
    // In the first lemma only H8672 has the strong: prefix, and H3967 still counts as a second
    // number in braces of its own. In the second the Greek word is skipped and G0026 is written as
    // {G26}.
    QTest::newRow("bare numbers after the first, other lemmas ignored")
        << QByteArray(
               R"(<w lemma="strong:H8672 H3967">novecientos</w> <w lemma="lemma.TR:agape strong:G0026">love</w>)")
        << u"novecientos love"_s << u"novecientos{H8672}{H3967} love{G26}"_s;
    // The entities become characters of the text after the markup has been read, so the decoded
    // "<3" is not taken for the start of a tag.
    QTest::newRow("entities decoded")
        << QByteArray("Tom &amp; Jerry &lt;3") << u"Tom & Jerry <3"_s << u"Tom & Jerry <3"_s;
    // The mark U+FEFF goes wherever it stands, at the start or between words. The zero-width
    // joiner U+200D inside a word stays, because it can affect how a script is shaped.
    QTest::newRow("byte-order marks dropped, joiners kept")
        << QByteArray("\xEF\xBB\xBFIn the\xEF\xBB\xBF begin\xE2\x80\x8Dning")
        << u"In the begin\u200Dning"_s << u"In the begin\u200Dning"_s;
    // The entry has only spaces and zero-width characters. It must read as an empty string,
    // because bible_texts leaves out verses without text and would otherwise keep a blank one.
    QTest::newRow("nothing visible is empty")
        << QByteArray("\xEF\xBB\xBF \xE2\x80\x8B\xE2\x80\x8C \xE2\x81\xA0\xE2\x80\x8F") << QString()
        << QString();
}

void TestImporterFormats::verse_text()
{
    QFETCH(QByteArray, markup);
    QFETCH(QString, plain);
    QFETCH(QString, with_strongs);
    const VerseTexts texts = texts_of(markup);
    QCOMPARE(texts.plain, plain);
    QCOMPARE(texts.with_strongs, with_strongs);
}

void TestImporterFormats::titles_and_speakers_kept_apart_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QString>("with_strongs");
    QTest::addColumn<QString>("title");

    // The title's numbers belong to the title's text and must not turn up in the verse. What
    // remains of the verse starts at "LORD", without the space that followed the closing tag.
    QTest::newRow("canonical psalm title with its numbers")
        << QByteArray(
               R"(<title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w> of <w lemma="strong:H1732">David</w>.</title> <w lemma="strong:H3068">LORD</w>, how)")
        << u"LORD{H3068}, how"_s << u"A Psalm{H4210} of David{H1732}."_s;
    // A speaker label lands in the same field as a psalm title, trimmed of its inner spaces. The
    // same number occurs in both places, which shows that each text keeps its own: one {H1730} in
    // the label and one in the verse.
    QTest::newRow("speaker label with its number")
        << QByteArray(
               R"(<speaker> <w lemma="strong:H1730">Beloved</w> </speaker> My <w lemma="strong:H1730">beloved</w>)")
        << u"My beloved{H1730}"_s << u"Beloved{H1730}"_s;
    // The heading is not marked canonical, so its words and its number H1 go neither into the
    // verse nor into the title field.
    QTest::newRow("section heading is no title")
        << QByteArray(R"(<title type="x-s2">The <w lemma="strong:H1">Flood</w></title>And it)")
        << u"And it"_s << QString();
}

void TestImporterFormats::titles_and_speakers_kept_apart()
{
    QFETCH(QByteArray, markup);
    QFETCH(QString, with_strongs);
    QFETCH(QString, title);
    const VerseTexts texts = texts_of(markup);
    QCOMPARE(texts.with_strongs, with_strongs);
    QCOMPARE(texts.title_with_strongs, title);
}

void TestImporterFormats::verse_marks_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("marks");
    // The marker attribute is printed as part of the verse but stays outside the span, which
    // begins at "Follow". The full stop behind the closing tag is outside it as well.
    QTest::newRow("words of Jesus after the quotation mark")
        << "He said, <q who=\"Jesus\" marker=\"\xe2\x80\x9c\">Follow me</q>."_ba
        << u"He said, \u201cFollow me."_s << QStringList{u"jesus:Follow me"_s};
    // Spans may overlap. The words of Jesus run from 0 to 7 and the added word from 3 to 5 within
    // them, so code that uses the marks cannot assume one kind for each character. An empty marker
    // prints nothing.
    QTest::newRow("added word within the words of Jesus")
        << "<q who=\"Jesus\" marker=\"\">it <transChange type=\"added\">is</transChange> I</q>"_ba
        << u"it is I"_s << QStringList{u"jesus:it is I"_s, u"added:is"_s};
    // The speech starts with a milestone whose partner is in a later verse. Its span is closed at
    // the end of this text, from 4 to 16, so no offset points past the string.
    QTest::newRow("a speech opened and not closed ends with its verse")
        << "And <q who=\"Jesus\" sID=\"q1\"/>Verily I say"_ba << u"And Verily I say"_s
        << QStringList{u"jesus:Verily I say"_s};
    // Here the opening and closing elements are both empty and the speech is what lies between
    // them. The span ends at the second milestone, after "Come", so the narrator's words stay
    // unmarked.
    QTest::newRow("speech closed by its milestone")
        << "<q who=\"Jesus\" sID=\"q1\"/>Come<q eID=\"q1\"/>, he said"_ba << u"Come, he said"_s
        << QStringList{u"jesus:Come"_s};
    QTest::newRow("divine name in capitals")
        << "the <divineName><w lemma=\"strong:H3068\">Lord</w></divineName> God"_ba
        << u"the LORD God"_s << QStringList{u"divine:LORD"_s};
    // Spaces touch the element on both sides of its tags. They collapse to one space before and
    // one after, and neither belongs to the span, which covers only position 2 to 3 of "a b c".
    QTest::newRow("white space around a span collapses outside it")
        << "a  <transChange type=\"added\">  b  </transChange>  c"_ba << u"a b c"_s
        << QStringList{u"added:b"_s};
    // The element is still open when the entry ends, so the span takes the length of the text as
    // its end, here from 9 to 12.
    QTest::newRow("unclosed span ends with the verse")
        << "darkness <transChange type=\"added\">was"_ba << u"darkness was"_s
        << QStringList{u"added:was"_s};
    // An unknown element loses its tags and keeps its words. A transChange whose type is not
    // "added" is plain text too, and the stray closing tag must not cost the entry its reading.
    QTest::newRow("unknown markup and other changes read as text")
        << "<foo bar=\"1\">kept</foo> <transChange type=\"tenseChange\">too</transChange></bar>"_ba
        << u"kept too"_s << QStringList{};
    // The note is anchored at 3, right after "God" and before the space put in its place. The
    // verse label is left out of the note's text while the catch word stays, and the divine name
    // is marked from 10 to 16 within the note.
    QTest::newRow("note between words, its verse label left out")
        << "God<note placement=\"foot\"><reference type=\"annotateRef\">1.1 </reference>"
           "<catchWord>God:</catchWord> Heb. <divineName>Elohim</divineName></note>created"_ba
        << u"God created"_s << QStringList{u"note@3:God: Heb. ELOHIM"_s, u"note.divine:ELOHIM"_s};
    // The reference has no target attribute, so its words serve as the note's text and also as its
    // target. The target stays one string here; resolve_note_target takes such a list apart.
    QTest::newRow("cross-reference note")
        << "gave.<note type=\"crossReference\"><reference type=\"annotateRef\">1:2 </reference>"
           "<reference>Exodus 30:12; Wisdom 1:1</reference></note>"_ba
        << u"gave."_s
        << QStringList{u"note@5:Exodus 30:12; Wisdom 1:1"_s, u"target:Exodus 30:12; Wisdom 1:1"_s};
    // The note inside the title is listed with the notes of the verse and is missing from the
    // title's text. Its position 0 counts in the verse, since in the title it would stand at the
    // end, after sixteen characters.
    QTest::newRow("title before the verse, with its own spans and note")
        << "<title canonical=\"true\">A Psalm <transChange type=\"added\">of</transChange> "
           "David<note>Or, for</note></title> LORD, how"_ba
        << u"LORD, how"_s
        << QStringList{u"title@0:A Psalm of David"_s, u"title.added:of"_s, u"note@0:Or, for"_s};
}

void TestImporterFormats::verse_marks()
{
    QFETCH(QByteArray, markup);
    const VerseTexts texts = texts_of(markup);
    // QTEST fetches the expected value from the named column and compares it, so only the markup
    // needs a QFETCH. The column types must match the compared expressions exactly.
    QTEST(texts.plain, "plain");
    QTEST(marks_described(texts), "marks");
}

void TestImporterFormats::note_targets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<int>("unresolved");
    QTest::newRow("OSIS") << u"Matt.15.13"_s << QStringList{u"Matthew 15:13"_s} << 0;
    // Both ends of an OSIS range name book and chapter. When these agree the result is shortened
    // to one reference with a verse range, "Genesis 1:1-3".
    QTest::newRow("OSIS range") << u"Gen.1.1-Gen.1.3"_s << QStringList{u"Genesis 1:1-3"_s} << 0;
    QTest::newRow("short name and range")
        << u"mt 19:4-6"_s << QStringList{u"Matthew 19:4-6"_s} << 0;
    // The part before the first colon names a work and must be cut off first. Otherwise that colon
    // could be taken for the one between chapter and verse.
    QTest::newRow("a note of the commentary itself")
        << u"Scofield:Ro 3:23"_s << QStringList{u"Romans 3:23"_s} << 0;
    // Only a space parts the two references, while a book name such as "1 Samuel" contains a space
    // itself. Splitting at spaces is therefore not enough; a new reference has to be recognised by
    // its book.
    QTest::newRow("several, space separated")
        << u"lu 17:26-29 lu 17:32"_s << QStringList{u"Luke 17:26-29"_s, u"Luke 17:32"_s} << 0;
    QTest::newRow("whole chapter") << u"ge 1"_s << QStringList{u"Genesis 1"_s} << 0;
    QTest::newRow("numbered book") << u"1 Samuel 3:4"_s << QStringList{u"1 Samuel 3:4"_s} << 0;
    // Three of the four parts resolve, with "Psalm" turned into the program's name "Psalms". The
    // fourth names a book outside the canon, adds one to the count and leaves no entry in the
    // list.
    QTest::newRow("words, a book outside the sixty-six kept as text")
        << u"Exodus 23:13; Psalm 16:4; Hosea 2:17; Wisdom 14:21"_s
        << QStringList{u"Exodus 23:13"_s, u"Psalms 16:4"_s, u"Hosea 2:17"_s} << 1;
    // Text without any reference counts as one unresolved part, not one for each word.
    QTest::newRow("no reference at all") << u"see above"_s << QStringList{} << 1;
    // The book "1jo" is known, but the whole reference is refused. Cutting 2111 down to fewer
    // digits would send the reader to a wrong chapter.
    QTest::newRow("a chapter number too long is no reference")
        << u"1jo 2111:5"_s << QStringList{} << 1;
}

void TestImporterFormats::note_targets()
{
    QFETCH(QString, target);
    int unresolved = 0;
    // This call also fills in the count, so it has to come before the check of unresolved.
    QTEST(resolve_note_target(target, &unresolved), "references");
    QTEST(unresolved, "unresolved");
}

void TestImporterFormats::bible_in_canonical_order()
{
    // A versification with the deuterocanon between the books, and a book placed after the one
    // that follows it in the canon.
    const std::vector<VerseEntry> entries = {
        verse("Matt", 1, 1, "The book of the generation"),
        verse("Tob", 1, 1, "The book of the words of Tobit"),
        verse("Gen", 1, 0, "<title>Chapter heading only</title>"),
        verse("Gen", 1, 1, "In the beginning"),
        verse("Gen", 1, 2, "<note>a note and nothing else</note>"),
        verse("Gen", 1, 3, "And God said"),
        verse("Gen", 1, 4, "\xEF\xBB\xBF"),
        verse("1Sam", 1, 1, "Now there was a certain man"),
        verse("Ps", 3, 1,
              R"(<title canonical="true">A <w lemma="strong:H4210">Psalm</w></title>LORD, how)"),
        {u"Ps"_s, 23, 1, {}, u"  The LORD is my  shepherd "_s},
    };
    // Four of the ten entries must drop out: Tobit, because its book is not among the sixty-six,
    // and Genesis 1:0, 1:2 and 1:4, because nothing is left of them once the heading, the note and
    // the byte-order mark are gone. Psalm 23 has no markup and is read from its plain text, with
    // the spaces cleaned in the same way.
    const BibleTexts texts = bible_texts(entries);
    // An entry that was read and found empty or outside the canon is not an unreadable one, so the
    // count stays at zero despite the four that were dropped.
    QCOMPARE(texts.unreadable, 0);
    QStringList references;
    for (const Verse &v : texts.plain)
        references << u"%1 %2:%3 %4"_s.arg(v.book_name).arg(v.chapter).arg(v.verse).arg(v.text);
    QCOMPARE(references,
             (QStringList{u"Genesis 1:1 In the beginning"_s, u"Genesis 1:3 And God said"_s,
                          u"1 Samuel 1:1 Now there was a certain man"_s, u"Psalms 3:1 LORD, how"_s,
                          u"Psalms 23:1 The LORD is my shepherd"_s,
                          u"Matthew 1:1 The book of the generation"_s}));
    // The two lists run in step. A verse dropped from one must be dropped from the other as well.
    QCOMPARE(texts.with_strongs.size(), texts.plain.size());
    // Of the two titles in the entries only the canonical one over Psalm 3 is kept. It is stored
    // as a verse of its own, under the address of the verse it stands above and with its number in
    // braces.
    QCOMPARE(texts.titles.size(), std::size_t(1));
    QCOMPARE(texts.titles[0].book_name, u"Psalms"_s);
    QCOMPARE(texts.titles[0].verse, 1);
    QCOMPARE(texts.titles[0].text, u"A Psalm{H4210}"_s);
}

void TestImporterFormats::version_file_reads_back()
{
    // The book names include one with spaces, and the second text holds what JSON must escape,
    // quotation marks and a backslash, together with Latin and Hebrew letters beyond ASCII.
    const VerseList verses = {{u"Song of Solomon"_s, 2, 1, u"I am the rose of Sharon"_s},
                              {u"John"_s, 3, 16, u"\"Quoted\", back\\slash, caf\u00e9 \u05d0"_s}};
    const QByteArray bytes = version_file_json(verses);
    // The JSON is written without line breaks, so even a break in a layout of otherwise valid JSON
    // fails here.
    QVERIFY(!bytes.contains('\n'));
    const LoadResult<VerseList> loaded = parse_version_json(bytes, u"Test"_s);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error_message()));
    // The sizes are compared before the loop, which indexes both lists with the same counter. A
    // mismatch ends the test here and not with a read past the end.
    QCOMPARE(loaded->size(), verses.size());
    for (std::size_t i = 0; i < verses.size(); ++i) {
        QCOMPARE((*loaded)[i].book_name, verses[i].book_name);
        QCOMPARE((*loaded)[i].chapter, verses[i].chapter);
        QCOMPARE((*loaded)[i].verse, verses[i].verse);
        QCOMPARE((*loaded)[i].text, verses[i].text);
    }
    // The titles of a tagged version are no version to any loader.
    QVERIFY(!parse_version_json(titles_file_json(verses), u"Test"_s).has_value());
}

void TestImporterFormats::commentary_html()
{
    // An entry the way the commentary module writes one: paragraph milestones, headings, an
    // outline table, bold verse ranges and references.
    const QByteArray markup =
        R"(<title type="x-s2">Chapter 1</title> <div sID="g5" type="x-p"/> <div eID="g5" type="x-p"/>)"
        R"(<table> <row><cell>God creates heaven &amp; earth.</cell><cell>(1-2)</cell></row> </table>)"
        R"(<div sID="g6" type="x-p"/><hi type="bold">Verses 1-2</hi> <div eID="g6" type="x-p"/>)"
        R"(<div sID="g7" type="x-p"/> The first verse,   <reference osisRef="John.1.3">Joh 1:3</reference>.<note>n</note>)"
        R"(<div eID="g7" type="x-p"/><lb/>Then a <hi type="italic">line</hi><lb/>and more)";
    // A paragraph opens at an sID milestone and closes at the matching eID, and the first pair,
    // with nothing between, leaves no empty paragraph. The reference keeps its words without a
    // link and the note is dropped. The break right after the last paragraph disappears, and the
    // loose text behind it gets a paragraph of its own, where the next break is written as a br
    // tag.
    QCOMPARE(
        html_of(markup),
        u"<h3>Chapter 1</h3>\n\n"
        "<table>\n<tr><td>God creates heaven &amp; earth.</td> <td>(1-2)</td></tr>\n</table>\n\n"
        "<p><b>Verses 1-2</b></p>\n\n"
        "<p>The first verse, Joh 1:3.</p>\n\n"
        "<p>Then a <i>line</i><br>\nand more</p>\n\n"_s);
}

void TestImporterFormats::commentary_pages_by_chapter()
{
    // The entries cover the awkward cases: an introduction filed under chapter 0, a note for
    // chapter 1 that comes after chapter 2, a book outside the canon, and a chapter whose only
    // entry is blank.
    const std::vector<VerseEntry> entries = {
        verse("Gen", 0, 0, "<title type=\"x-ms\">Genesis</title>Introduction"),
        verse("Gen", 1, 1, "On verse one"),
        verse("Gen", 2, 4, "On chapter two"),
        verse("Gen", 1, 31, "Late note on chapter one"),
        verse("Sir", 1, 1, "Outside the sixty-six"),
        verse("Song", 2, 1, "The rose"),
        verse("Song", 3, 1, "  "),
    };
    const std::vector<CommentaryPage> pages = commentary_pages(entries);
    QStringList names;
    for (const CommentaryPage &page : pages)
        names << page.file_name;
    // Chapter 0 makes no page, since the introduction goes on the page of chapter 1, and the blank
    // entry for Song 3 makes none either. Spaces in a book's name become underscores in the file
    // name.
    QCOMPARE(names,
             (QStringList{u"Genesis_1.htm"_s, u"Genesis_2.htm"_s, u"Song_of_Solomon_2.htm"_s}));
    // The comparison of names above has already shown that there is a first page and that it is
    // Genesis 1, so front() cannot meet an empty list.
    const QString first = QString::fromUtf8(pages.front().html);
    QVERIFY(first.contains(u"<title>Genesis 1</title>"_s));
    // The introduction has to stand above the first verse's comment on the shared page, not merely
    // somewhere on it.
    QVERIFY(first.indexOf(u"Introduction"_s) < first.indexOf(u"On verse one"_s));
    QVERIFY(first.contains(u"Late note on chapter one"_s));
    QVERIFY(!first.contains(u"On chapter two"_s));
}

void TestImporterFormats::greek_entry()
{
    const QByteArray markup =
        R"(<entryFree n="00025">     <orth>ἀγαπάω</orth> <orth type="writing">A)GAPA/W</orth>   <orth rend="bold" type="trans">agapáō</orth>    <pron rend="italic">ag-ap-ah'-o</pron><lb/> <lb/> perhaps from  <orth>ἄγαν</orth> <orth type="writing">A)/GAN</orth>   <orth rend="bold" type="trans">ágan</orth> (much) [or compare <ref target="StrongsGreek:5689">H5689</ref>];<lb/> <def>to love (in a social or moral sense):--(be-)love(-ed). Compare <ref target="StrongsGreek:5368">G5368</ref>. </def> </entryFree>)";
    const std::optional<GreekEntry> entry = read_greek_entry(u"00025"_s, markup);
    QVERIFY(entry);
    // The key and the attribute both say 00025, and the entry drops the zeros to match the {G25}
    // form used in the verse texts.
    QCOMPARE(entry->number, u"G25"_s);
    // The headword appears in three orth elements told apart by type: none for the Greek letters,
    // "writing" for the beta code, "trans" for the transliteration. A second set follows for a
    // related word, so the first of each has to win.
    QCOMPARE(entry->unicode, u"ἀγαπάω"_s);
    QCOMPARE(entry->translit, u"agapáō"_s);
    QCOMPARE(entry->beta, u"A)GAPA/W"_s);
    QCOMPARE(entry->pronunciation, u"ag-ap-ah'-o"_s);
    // The definition ends where ":--" begins the renderings, and the mark itself is in neither
    // part. Of the related word the Greek and the transliteration stay in the sentence, while its
    // beta code is taken out.
    QCOMPARE(
        entry->definition,
        u"perhaps from ἄγαν ágan (much) [or compare H5689]; to love (in a social or moral sense)"_s);
    QCOMPARE(entry->kjv, u"(be-)love(-ed). Compare G5368."_s);

    // A few entries lead the renderings with "--" alone.
    const std::optional<GreekEntry> short_mark = read_greek_entry(
        u"00574"_s,
        R"(<entryFree n="00574"><orth>ἁπλῶς</orth> <orth rend="bold" type="trans">haplōs</orth> <pron>hap-loce'</pron><lb/> <def><orig>adverb from <ref>G573</ref>;</orig><lb/> bountifully; --liberally. </def></entryFree>)");
    QVERIFY(short_mark);
    // Before a bare "--" the definition ends in a semicolon, which must go too. Single hyphens, as
    // in "(be-)love(-ed)" above, do not split the entry.
    QCOMPARE(short_mark->definition, u"adverb from G573; bountifully"_s);
    QCOMPARE(short_mark->kjv, u"liberally."_s);
}

void TestImporterFormats::greek_entry_skipped_data()
{
    QTest::addColumn<QByteArray>("markup");
    // This entry has a number but no headword, and its definition says only that the number is not
    // used.
    QTest::newRow("number left unused")
        << QByteArray(R"(<entryFree n="02717">   <def>Not Used </def> </entryFree>)");
    QTest::newRow("no number") << QByteArray(R"(<entryFree><orth>λόγος</orth></entryFree>)");
}

void TestImporterFormats::greek_entry_skipped()
{
    QFETCH(QByteArray, markup);
    // The key is passed empty so that, for the row without an n attribute, neither argument
    // supplies a number.
    QVERIFY(!read_greek_entry(QString(), markup));
}

void TestImporterFormats::hebrew_entry()
{
    const QByteArray elohim =
        R"(<entryFree n="430"> 		<orth>אלהים</orth><lb/> 		<orth rend="bold" type="trans">'ĕlôhîym</orth> 		<pron rend="italic">el-o-heem'</pron><lb/> 		<def>Plural of <ref target="StrongsHebrew:433">H433</ref>; <hi rend="italic">gods</hi> in the ordinary sense; but specifically used (in the plural {thus} especially with the article) of the supreme <hi rend="italic">God</hi>; and sometimes as a <hi rend="bold">superlative:</hi> - {angels} X {exceeding} God (gods) ({-dess} {-ly}) X (very) {great} {judges} X mighty.</def> 	</entryFree>)";
    const std::optional<HebrewEntry> entry = read_hebrew_entry(u"00430"_s, elohim);
    QVERIFY(entry);
    QCOMPARE(entry->number, u"H430"_s);
    QCOMPARE(entry->lemma, u"אלהים"_s);
    QCOMPARE(entry->xlit, u"'ĕlôhîym"_s);
    QCOMPARE(entry->pronunciation, u"el-o-heem'"_s);
    // There is no line break within this definition, so the derivation ends at its first
    // semicolon.
    QCOMPARE(entry->exegesis, u"Plural of H433"_s);
    // The explanation runs to the dash that opens the renderings and loses the colon in front of
    // it. The braces around "thus" stand for a comma and are turned back into one, giving "thus,
    // especially".
    QCOMPARE(entry->explanation,
             u"gods in the ordinary sense; but specifically used (in the plural thus, especially "
             "with the article) of the supreme God; and sometimes as a superlative"_s);
    QCOMPARE(entry->translation,
             u"angels, X exceeding, God (gods) (-dess, -ly) X (very) great, judges, X mighty."_s);
    // Renderings are split only at commas outside brackets. The comma in "(-dess, -ly)" therefore
    // keeps that item whole, and the full stop is taken off the last one.
    QCOMPARE(entry->items, (QStringList{u"angels"_s, u"X exceeding"_s,
                                        u"God (gods) (-dess, -ly) X (very) great"_s, u"judges"_s,
                                        u"X mighty"_s}));

    // A line break, where there is one, ends the derivation; a remark after the list of
    // renderings is not a rendering.
    const std::optional<HebrewEntry> father = read_hebrew_entry(
        u"00001"_s,
        R"(<entryFree n="1"><orth>אב</orth><lb/><orth type="trans">'âb</orth><pron>awb</pron><lb/><def>A primitive word;<lb/> <hi rend="italic">father</hi> in a literal and {immediate} or figurative and remote <hi rend="bold">application:</hi> - {chief} (fore-) father ({[-less]}) X {patrimony} principal. Compare names in "Abi-"</def></entryFree>)");
    QVERIFY(father);
    QCOMPARE(father->exegesis, u"A primitive word"_s);
    QCOMPARE(father->explanation,
             u"father in a literal and immediate, or figurative and remote application"_s);
    // The list ends at the full stop after "principal", which keeps the remark about names out of
    // it. "(fore-) father" has no comma behind it in the entry and so stays in one item with what
    // follows.
    QCOMPARE(father->items,
             (QStringList{u"chief"_s, u"(fore-) father ([-less]) X patrimony"_s, u"principal"_s}));
}

void TestImporterFormats::restore_commas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A closing brace marks where a comma belongs, so "{chief} (" becomes "chief, (" and the
    // braces go.
    QTest::newRow("word in braces ends a list item")
        << u"{chief} (fore-) father"_s << u"chief, (fore-) father"_s;
    // Before a closing bracket the braces are removed and nothing is added, because "([-less],)"
    // would put a comma where no list goes on.
    QTest::newRow("no comma before a closing bracket")
        << u"father ({[-less]}) X"_s << u"father ([-less]) X"_s;
    QTest::newRow("no comma before a full stop") << u"{great} {judges}."_s << u"great, judges."_s;
    QTest::newRow("text without braces unchanged") << u"a green plant"_s << u"a green plant"_s;
    // A brace without its partner marks no list item, so it is removed without a comma.
    QTest::newRow("stray brace dropped") << u"to wander {away"_s << u"to wander away"_s;
}

void TestImporterFormats::restore_commas()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The namespace is needed: inside the class the bare name finds the test slot, which takes no
    // arguments, and the call would not compile.
    QCOMPARE(orvane::restore_commas(text), expected);
}

void TestImporterFormats::lexicon_files_as_the_windows_read_them()
{
    GreekEntry greek{u"G26"_s,
                     u"ἀγάπη"_s,
                     u"agápē"_s,
                     u"A)GA/PH"_s,
                     u"ag-ah'-pay"_s,
                     u"love, i.e. affection"_s,
                     u"(feast of) charity(-ably)."_s};
    HebrewEntry hebrew{u"H1"_s,
                       u"אב"_s,
                       u"'âb"_s,
                       u"awb"_s,
                       u"A primitive word"_s,
                       u"father"_s,
                       u"chief, father"_s,
                       {u"chief"_s, u"father"_s}};

    pugi::xml_document doc;
    const QByteArray greek_xml = greek_lexicon_xml({greek});
    // Loading discards what the document held before. The handles taken from the Greek file become
    // invalid when the Hebrew one is loaded into the same document further down, so finish with
    // them first.
    QVERIFY(doc.load_buffer(greek_xml.constData(), std::size_t(greek_xml.size())));
    const pugi::xml_node entry = doc.select_node("//entry").node();
    QCOMPARE(QString::fromUtf8(entry.child("strongs").child_value()), u"G26"_s);
    QCOMPARE(QString::fromUtf8(entry.child("greek").attribute("unicode").value()), u"ἀγάπη"_s);
    QCOMPARE(QString::fromUtf8(entry.child("greek").attribute("translit").value()), u"agápē"_s);
    // The file keeps the pronunciation in an attribute called "strongs", while the element of that
    // name holds the number.
    QCOMPARE(QString::fromUtf8(entry.child("pronunciation").attribute("strongs").value()),
             u"ag-ah'-pay"_s);
    QCOMPARE(QString::fromUtf8(entry.child("strongs_def").child_value()),
             u"love, i.e. affection"_s);
    // The entry stores the renderings without their lead-in, and the writer puts ":--" back in
    // front. Reading an entry and writing it again thus restores the mark of the longer form.
    QCOMPARE(QString::fromUtf8(entry.child("kjv_def").child_value()),
             u":--(feast of) charity(-ably)."_s);

    const QByteArray hebrew_xml = hebrew_lexicon_xml({hebrew});
    QVERIFY(doc.load_buffer(hebrew_xml.constData(), std::size_t(hebrew_xml.size())));
    const pugi::xml_node div = doc.select_node("//div[@type='entry']").node();
    // The word is read as the first child of the entry, so the writer must put nothing ahead of
    // it. Its POS attribute carries the pronunciation.
    const pugi::xml_node w = div.first_child();
    QCOMPARE(QString::fromUtf8(w.name()), u"w"_s);
    QCOMPARE(QString::fromUtf8(w.attribute("ID").value()), u"H1"_s);
    QCOMPARE(QString::fromUtf8(w.attribute("xlit").value()), u"'âb"_s);
    QCOMPARE(QString::fromUtf8(w.attribute("lemma").value()), u"אב"_s);
    QCOMPARE(QString::fromUtf8(w.attribute("POS").value()), u"awb"_s);
    QCOMPARE(
        QString::fromUtf8(div.find_child_by_attribute("note", "type", "exegesis").child_value()),
        u"A primitive word"_s);
    QCOMPARE(
        QString::fromUtf8(div.find_child_by_attribute("note", "type", "translation").child_value()),
        u"chief, father"_s);
    QCOMPARE(doc.select_nodes("//div[@type='entry']//item").size(), std::size_t(2));
}

void TestImporterFormats::topic_entry()
{
    const std::optional<TopicEntry> entry = read_topic_entry(
        u"LOVE"_s,
        R"(<entryFree n="LOVE"> <def> <lb/>→ OF CHILDREN FOR PARENTS <list> <item>See <ref target="Nave:CHILDREN">CHILDREN</ref></item> </list> <lb/>→ OF MAN FOR GOD <ref osisRef="Exod.20.6">Ex 20:6</ref>; <ref osisRef="Deut.5.10">De 5:10</ref> <lb/>→ Tom &amp; Jerry</def> </entryFree>)");
    QVERIFY(entry);
    QCOMPARE(entry->name, u"LOVE"_s);
    // The break before the first arrow makes no empty line, the list closes the paragraph before
    // it, and the break between the last two arrows becomes a br tag. The definition is HTML, so
    // the ampersand stays escaped in it.
    QCOMPARE(entry->definition,
             u"<p>→ OF CHILDREN FOR PARENTS</p>\n\n<ul>\n<li>See CHILDREN</li>\n</ul>\n\n"
             "<p>→ OF MAN FOR GOD Ex 20:6; De 5:10<br>\n→ Tom &amp; Jerry</p>"_s);

    pugi::xml_document doc;
    const QByteArray xml = dictionary_xml({*entry});
    QVERIFY(doc.load_buffer(xml.constData(), std::size_t(xml.size())));
    const pugi::xml_node word = doc.document_element().child("word");
    QCOMPARE(QString::fromUtf8(word.attribute("name").value()), u"LOVE"_s);
    QCOMPARE(QString::fromUtf8(word.attribute("verse").value()), u"LOVE"_s);
    // The HTML is stored as escaped text, not as child elements. Reading the text node back must
    // return the definition unchanged, with its tags and its own "&amp;" intact.
    QCOMPARE(QString::fromUtf8(word.child("text").child_value()), entry->definition);
}

void TestImporterFormats::dictionary_search_terms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("terms");
    QTest::newRow("plain name") << u"AARON"_s << u"AARON"_s;
    QTest::newRow("second spelling in brackets")
        << u"ALPHEUS (ALPHAEUS)"_s << u"ALPHEUS|ALPHAEUS"_s;
    // The bar separates the terms, so one inside a name has to become a space or the name would be
    // searched as two terms.
    QTest::newRow("separator inside a name") << u"A|B"_s << u"A B"_s;
    // Both spellings are the same here, and listing the term twice would only repeat the search.
    QTest::newRow("bracket repeating the name") << u"GOD (GOD)"_s << u"GOD"_s;
}

void TestImporterFormats::dictionary_search_terms()
{
    QFETCH(QString, name);
    QFETCH(QString, terms);
    QCOMPARE(orvane::dictionary_search_terms(name), terms);
}

void TestImporterFormats::concordance_terms()
{
    const VerseList verses = {
        {u"Genesis"_s, 1, 1, u"In the beginning God created the heaven and in it"_s},
        {u"Genesis"_s, 1, 2, u"And the LORD said, the LORD, Lord of lords: love and in"_s},
        {u"Genesis"_s, 1, 3,
         u"Love is of God; Jacob came to Beth-el and Ai. Behold, "
         "the ark of God. Selah, selah-tide"_s},
    };
    // Words that differ only in case share one entry: "LORD" stands for "Lord" too, and "love" for
    // "Love" at the start of a verse. Common short words are absent and so is "ark", yet the
    // shorter name "Ai" is kept. Hyphenated words stay whole, and capitals sort before small
    // letters because the order is by character code.
    QCOMPARE(orvane::concordance_terms(verses),
             (QStringList{u"Ai"_s, u"Behold"_s, u"Beth-el"_s, u"God"_s, u"Jacob"_s, u"LORD"_s,
                          u"Selah"_s, u"beginning"_s, u"came"_s, u"created"_s, u"heaven"_s,
                          u"lords"_s, u"love"_s, u"said"_s, u"selah-tide"_s}));
}

void TestImporterFormats::xml_text_drops_what_xml_forbids()
{
    // Two control characters, half of a surrogate pair and U+FFFF are not allowed in XML and must
    // go. The tab and the emoji, which is a complete pair in UTF-16, must stay.
    const QString text = u"a\u0001b\u000bc\tok"_s + QChar(0xD800) + u"\uFFFF\U0001F600"_s;
    const QByteArray xml = name_list_xml("list", "item", {text});
    pugi::xml_document doc;
    QVERIFY(doc.load_buffer(xml.constData(), std::size_t(xml.size())));
    // The tab survives only if it is written as a character reference, since a parser turns a
    // literal tab in an attribute into a space.
    QCOMPARE(QString::fromUtf8(doc.document_element().child("item").attribute("name").value()),
             u"abc\tok\U0001F600"_s);
}

// This main sets up a core application without a GUI, so the tests run without a display. The moc
// include below is needed because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestImporterFormats)
#include "test_importer_formats.moc"
