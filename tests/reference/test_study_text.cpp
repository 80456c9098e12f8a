// The study text a version's marks file carries, as the reader's verse blocks draw it: real
// verses show their words of Jesus, added words, divine name, titles and notes where the module
// puts them and copy as their plain words; a damaged file shows the verse as it is.
#include "reference/verse_block_html.h"
#include "reference/verse_document.h"
#include "scripture/strongs_tags.h"
#include "scripture/study_marks.h"
#include "scripture/version_reader.h"
#include "themes/contrast.h"
#include "themes/theme.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>

#include <functional>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

const HighlightColors colors{u"#fbbc04"_s, u"black"_s};
// Used on both sides: draw() hands this colour to the document, and runs() finds the words of
// Jesus by looking for exactly the same colour.
const QColor red(u"#a00000"_s);

const StudyDisplay everything{true, true, true, true, true};

QString data_folder()
{
    return qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
}

// A reader's document, laid out as the reader lays it out.
std::unique_ptr<VerseDocument> reader_document()
{
    // QPlainTextDocumentLayout is the layout a QPlainTextEdit requires of its document. The
    // document takes ownership of it, so the bare new needs no delete. The font is set outright so
    // that the result doesn't follow the system's default.
    auto document = std::make_unique<VerseDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(QFont(u"DejaVu Sans"_s, 12));
    return document;
}

// Draws one verse with the given marks. A bookmark is named by its reference, such as "John 3:16",
// and an empty set leaves the verse without a highlight.
void draw(QTextDocument &document,
          const Verse &verse,
          const std::shared_ptr<const StudyMarks> &marks,
          const StudyDisplay &display,
          const QSet<QString> &bookmarks = {})
{
    VerseDisplay shown;
    shown.words_of_jesus = red;
    // The source is added only if it can be called. When there is nothing to show, the list stays
    // empty and the verse is drawn without study text.
    if (MarkSource source = study_mark_source(marks, display))
        shown.sources.push_back(std::move(source));
    append_reader_verse_paragraphs(document, {&verse}, bookmarks, colors, false, shown);
}

// The document's runs in the style `kind` names, a "|" between runs apart.
QString runs(const QTextDocument &document, const QString &kind)
{
    // The order of these tests must match the names in `kinds` below, since the position of a name
    // picks the test.
    const std::function<bool(const QTextCharFormat &)> tests[] = {
        [](const QTextCharFormat &f) { return f.foreground().color() == red; },
        [](const QTextCharFormat &f) {
            // The alignment check keeps raised text, such as a marker, out of the italic words.
            return f.fontItalic() && f.verticalAlignment() == QTextCharFormat::AlignNormal;
        },
        [](const QTextCharFormat &f) { return f.fontCapitalization() == QFont::SmallCaps; },
        [](const QTextCharFormat &f) { return f.hasProperty(RAISED_NUMBERS_PROPERTY); },
    };
    const QStringList kinds{u"red"_s, u"italic"_s, u"small capitals"_s, u"marker"_s};
    // `kind` has to be one of the four names: indexOf gives -1 for another, which is no valid
    // position in the array.
    const auto &test = tests[kinds.indexOf(kind)];
    QStringList found;
    int last_end = -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!test(fragment.charFormat()))
                continue;
            // Qt starts a new fragment wherever any part of the format changes, so one marked
            // phrase may come in pieces. Pieces that touch are joined: one ending at 15 and one
            // starting at 15 make a single run, while one starting at 16 is a new run. Blocks are
            // at least one position apart, so no run crosses from one to the next.
            if (fragment.position() == last_end)
                found.last() += fragment.text();
            else
                found << fragment.text();
            last_end = fragment.position() + fragment.length();
        }
    }
    return found.join(u'|');
}

// Asks for the words of the whole document. If words_only has no result to give, the document's
// plain text stands in for it.
QString copied(const QTextDocument &document)
{
    return words_only(document, 0, document.characterCount()).value_or(document.toPlainText());
}

} // namespace

// Two of the tests, real_verses and tagged_form_shares_the_offsets, read imported versions and
// skip without them. The others parse short JSON written in place, so they run on a machine with
// no imported data.
class TestStudyText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void real_verses_data();
    void real_verses();
    void notes_open_their_references();
    void tagged_form_shares_the_offsets();
    void damaged_file_never_moves_the_text_data();
    void damaged_file_never_moves_the_text();
    void bookmarked_verse_keeps_its_colours();
    void parallel_html_draws_the_kinds();
};

void TestStudyText::real_verses_data()
{
    // Every row names one verse and one kind, and `expected` is the full answer of runs() for it.
    // A word too many fails the row just as a missing one does.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("John 3:16 red") << u"KJV"_s << u"John 3:16"_s << u"red"_s
                                   << u"For God so loved the world, that he gave his only "
                                      "begotten Son, that whosoever believeth in him should not "
                                      "perish, but have everlasting life."_s;
    QTest::newRow("John 3:3 red from the quotation")
        << u"KJV"_s << u"John 3:3"_s << u"red"_s
        << u"Verily, verily, I say unto thee, Except a man be born again, he can not see the "
           "kingdom of God."_s;
    // The WEB's note in the middle of the quotation cuts it, and its marker is no word of it.
    QTest::newRow("WEB John 3:16 red around its note")
        << u"WEB"_s << u"John 3:16"_s << u"red"_s
        << u"For God so loved the world, that he gave his only born|Son, that whoever believes "
           "in him should not perish, but have eternal life."_s;
    // "LORD" must be the only run in small capitals in the verse, not just one of several.
    QTest::newRow("Genesis 2:7 divine name") << u"KJV"_s << u"Genesis 2:7"_s
                                             << u"small capitals"_s << u"LORD"_s;
    QTest::newRow("Genesis 2:7 added") << u"KJV"_s << u"Genesis 2:7"_s << u"italic"_s << u"of"_s;
    // The module marks no divine name here: "I AM" stays as printed.
    QTest::newRow("Exodus 3:14 nothing marked")
        << u"KJV"_s << u"Exodus 3:14"_s << u"small capitals"_s << QString();
    QTest::newRow("Genesis 1:2 added") << u"KJV"_s << u"Genesis 1:2"_s << u"italic"_s << u"was"_s;
    // The title is drawn in italics like the added words, so it comes first in the answer and a
    // "|" divides it from "are".
    QTest::newRow("Psalm 3 title and added")
        << u"KJV"_s << u"Psalms 3:1"_s << u"italic"_s
        << u"A Psalm of David, when he fled from Absalom his son.|are"_s;
    // Expects exactly one marker: a second one elsewhere in the verse would appear after a "|" and
    // fail the comparison.
    QTest::newRow("Genesis 2:7 note marker") << u"KJV"_s << u"Genesis 2:7"_s << u"marker"_s
                                             << QString(NOTE_MARKER);
    QTest::newRow("WEB Matthew 1:23 note marker")
        << u"WEB"_s << u"Matthew 1:23"_s << u"marker"_s << QString(NOTE_MARKER);
}

// Draws the verse twice, once with every kind shown and once with none, to check both that the
// marks fall on the right words and that they leave nothing behind when switched off.
void TestStudyText::real_verses()
{
    QFETCH(QString, version);
    QFETCH(QString, reference);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    const auto marks = StudyMarks::of_version(version, data_folder());
    // An empty set of marks is taken as data that was never imported, and so the row is skipped
    // before the version itself is read.
    if (marks->size() == 0)
        QSKIP("the versions' marks are not imported; orvane-import makes them");
    VersionReadOptions options;
    options.directory = data_folder();
    const LoadResult<VerseList> verses = read_version_file(version, options);
    QVERIFY(verses);
    // Points into the list held by `verses`, which lives to the end of the test. It stays null
    // when no reference matches, and the check after the loop catches that.
    const Verse *verse = nullptr;
    for (const Verse &v : *verses) {
        if (verse_reference(v) == reference)
            verse = &v;
    }
    QVERIFY(verse);

    const auto document = reader_document();
    draw(*document, *verse, marks, everything);
    QCOMPARE(runs(*document, kind), expected);

    // The copy holds the verse's words as the version prints them, and no marker.
    const QString copy = copied(*document);
    // Looks for the lines inside the copy instead of comparing the whole, which leaves room for a
    // title line such as the one of Psalms 3:1.
    QVERIFY2(copy.contains(reference + u'\n' + verse->text + u'\n'), qPrintable(copy));
    QVERIFY(!copy.contains(NOTE_MARKER));

    // Nothing shown draws the verse as it always was.
    const auto plain = reader_document();
    draw(*plain, *verse, marks, {});
    // With nothing shown the comparison is exact: the reference, the verse and an empty line, with
    // no title and no marker.
    QCOMPARE(plain->toPlainText(), reference + u'\n' + verse->text + u"\n\n"_s);
    QCOMPARE(runs(*plain, kind), QString());
}

void TestStudyText::notes_open_their_references()
{
    // The first note stands at offset 6, right after the six letters of "Behold". The second asks
    // for 99 in a verse of 16 characters.
    const StudyMarks parsed = StudyMarks::parse(R"({"marks": [
        {"book_name": "Matthew", "chapter": 1, "verse": 23, "notes": [
            {"at": 6, "text": "Isaiah 7:14", "references": ["Isaiah 7:14"],
             "cross_reference": true},
            {"at": 99, "text": "beyond the verse"}]}]})");
    const auto marks = std::make_shared<const StudyMarks>(parsed);
    const Verse verse{u"Matthew"_s, 1, 23, u"Behold, a virgin"_s};
    const auto document = reader_document();
    draw(*document, verse, marks, everything);

    // The reference and the verse share the first block. That block starts at position 0, so an
    // index in its text is also a position in the document and can go straight to note_at.
    const QString block = document->firstBlock().text();
    const int first = int(block.indexOf(NOTE_MARKER));
    // Takes the six characters before the marker and the marker itself, which shows that it
    // follows "Behold" and precedes the comma.
    QCOMPARE(block.mid(first - 6, 7), u"Behold"_s + NOTE_MARKER);
    const ShownNote *note = note_at(*document, first);
    QVERIFY(note);
    QCOMPARE(note->text, u"Isaiah 7:14"_s);
    QCOMPARE(note->references, QStringList{u"Isaiah 7:14"_s});
    // A note past the verse's end stands at its end.
    const int last = int(block.lastIndexOf(NOTE_MARKER));
    QCOMPARE(note_at(*document, last)->text, u"beyond the verse"_s);
    QCOMPARE(block.mid(last - 6, 6), u"virgin"_s);
    // Position 2 lies inside the word "Matthew" of the reference, where no note stands, so the
    // answer has to be null.
    QVERIFY(!note_at(*document, 2));
}

// The tagged form reads the plain version's marks file: its words read out of the tags must be
// the plain version's text, verse by verse, or every mark after a difference would shift.
void TestStudyText::tagged_form_shares_the_offsets()
{
    VersionReadOptions options;
    options.directory = data_folder();
    const LoadResult<VerseList> plain = read_version_file(u"KJV"_s, options);
    const LoadResult<VerseList> tagged = read_version_file(u"KJV_Strongs"_s, options);
    if (!plain || !tagged)
        QSKIP("the KJV is not imported; orvane-import makes it");
    // The name drops the "_Strongs" ending, which is how both forms of the version come to share
    // one marks file.
    QCOMPARE(study_marks_file_name(u"KJV_Strongs"_s), u"KJV_marks.json"_s);
    // Verses are paired by reference and not by index. A tagged verse without a plain partner is
    // compared with an empty string and so counts as a difference if it has words.
    QHash<QString, QString> texts;
    for (const Verse &verse : *plain)
        texts.insert(verse_reference(verse), verse.text);
    qsizetype differ = 0;
    for (const Verse &verse : *tagged) {
        if (read_tagged_verse(verse.text).plain != texts.value(verse_reference(verse)))
            ++differ;
    }
    QCOMPARE(differ, 0);
}

void TestStudyText::damaged_file_never_moves_the_text_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("italic");

    // Leaves the record, the list and the outer object open. Each row that uses it adds members
    // and closes all three with "}]}".
    const QByteArray head = R"({"marks": [{"book_name": "John", "chapter": 3, "verse": 16, )";
    QTest::newRow("not JSON") << QByteArray("{\"marks\": [") << QString();
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QString();
    QTest::newRow("nested") << QByteArray(2000, '[') << QString();
    // The pairs are a start and an end, the end not included. [5, 2] runs backwards and marks
    // nothing, [-4, 3] is cut to 0 to 3 and gives "For", and [11, 99999] is cut at the verse's
    // length of 16 and gives "loved".
    QTest::newRow("reversed, negative and past the end")
        << head + R"("added": [[5, 2], [-4, 3], [11, 99999]]}]})" << u"For|loved"_s;
    // The usable pair [0, 3] comes last, behind entries of the wrong shape, and must still mark
    // "For". The malformed note and titles may not cost the record its good part.
    QTest::newRow("members of the wrong type")
        << head + R"("added": [["a", 3], [1], 7, [0, 3, 5], [0, 3]], "notes": [{"text": 5}],
                    "titles": "x"}]})"
        << u"For"_s;
    // With no chapter and verse the record can't be matched to John 3:16, so its pair marks
    // nothing there.
    QTest::newRow("record without its verse")
        << QByteArray(R"({"marks": [{"book_name": "John", "added": [[0, 3]]}]})") << QString();
    // Values far beyond the range of an integer. The first pair begins past the end and marks
    // nothing; the second is cut to the 16 characters of the verse and marks all of it.
    QTest::newRow("huge numbers") << head + R"("added": [[1e300, 2e300], [0, 1e300]]}]})"
                                  << u"For God so loved"_s;
}

void TestStudyText::damaged_file_never_moves_the_text()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, italic);
    const auto marks = std::make_shared<const StudyMarks>(StudyMarks::parse(json));
    const Verse verse{u"John"_s, 3, 16, u"For God so loved"_s};
    const auto document = reader_document();
    draw(*document, verse, marks, everything);
    // The copied text must be the same for every row, whatever the file holds. Only the italics
    // may differ, which the next check compares.
    QCOMPARE(copied(*document), u"John 3:16\nFor God so loved\n\n"_s);
    QCOMPARE(runs(*document, u"italic"_s), italic);
}

void TestStudyText::bookmarked_verse_keeps_its_colours()
{
    const auto marks = std::make_shared<const StudyMarks>(StudyMarks::parse(
        R"({"marks": [{"book_name": "John", "chapter": 3, "verse": 16, "jesus": [[0, 3]]}]})"));
    const Verse verse{u"John"_s, 3, 16, u"For God so loved"_s};
    const auto document = reader_document();
    // The same marks are drawn with and without the bookmark, so the missing red can only come
    // from the highlight and not from marks that failed to load.
    draw(*document, verse, marks, everything, {u"John 3:16"_s});
    // The highlight's own text colour is the one that reads on it.
    QCOMPARE(runs(*document, u"red"_s), QString());
    const auto plain = reader_document();
    draw(*plain, verse, marks, everything);
    QCOMPARE(runs(*plain, u"red"_s), u"For"_s);
}

// The parallel Bible's columns are HTML: the same kinds, a title heading the block and a note
// as a raised marker whose tooltip is the note.
void TestStudyText::parallel_html_draws_the_kinds()
{
    // Offsets count from the start of the verse's words, without the reference: 0 to 3 is "For", 8
    // to 12 is "LORD" and 13 to 15 is "so".
    const auto marks = std::make_shared<const StudyMarks>(StudyMarks::parse(R"({"marks": [
        {"book_name": "Psalms", "chapter": 3, "verse": 1, "jesus": [[0, 3]],
         "divine_name": [[8, 12]], "added": [[13, 15]],
         "titles": [{"at": 0, "text": "A Psalm of David"}],
         "notes": [{"at": 3, "text": "See", "references": ["Isaiah 7:14"]}]}]})"));
    const Verse verse{u"Psalms"_s, 3, 1, u"For the LORD so loved"_s};
    StudyTextHtml study;
    // The colour goes into the HTML by its name and comes back as the same colour when the
    // document parses it, so runs() can look for it here as it does in the reader.
    study.words_of_jesus = red.name();
    study.pixel_size = 18;
    study.source = study_mark_source(marks, everything);
    QTextDocument document;
    // The HTML is loaded into a document and judged by its formats, so the checks hold however the
    // tags are written.
    document.setHtml(parallel_verse_block(verse, {}, colors, false, study));

    // The title stands on a line above the reference, and the marker follows "For" at offset 3.
    // The later marks keep to their words although the marker was put in before them.
    QCOMPARE(document.toPlainText(),
             u"A Psalm of David\nPsalms 3:1\nFor\u2020 the LORD so loved"_s);
    QCOMPARE(runs(document, u"red"_s), u"For"_s);
    QCOMPARE(runs(document, u"italic"_s), u"A Psalm of David|so"_s);
    QCOMPARE(runs(document, u"small capitals"_s), u"LORD"_s);
    // find() leaves the cursor at the end of what it found, and charFormat() describes the
    // character before the cursor, which is the marker itself. The tooltip joins the note's text
    // with its references in brackets.
    const QTextCursor marker = document.find(QString(NOTE_MARKER));
    QCOMPARE(marker.charFormat().toolTip(), u"See (Isaiah 7:14)"_s);

    // Without study text the block is the one it always was.
    QCOMPARE(parallel_verse_block(verse, {}, colors, false, {}),
             parallel_verse_block(verse, {}, colors, false));
    QCOMPARE(parallel_verse_block(verse, {}, colors),
             u"<p><b>Psalms 3:1</b><br>For the LORD so loved</p>"_s);
}

// Fonts and text documents need a GUI application, so the guiless main won't do here.
QTEST_MAIN(TestStudyText)
#include "test_study_text.moc"
