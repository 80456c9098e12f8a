// Results of thousands of verses: the view fills in steps from the event loop, and everything the
// user does meanwhile acts on the whole result.

#include "pdf_text.h"
#include "reader_view_fixture.h"
#include "reader_widgets.h"

#include "reference/bookmark_context_actions.h"

#include <QClipboard>
#include <QTextBlock>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Genesis with 50 chapters of 40 verses: every verse says "the" and a mark of its own number
// ("mark17." is only in the 17th verse).
constexpr int chapters = 50;
constexpr int verses_per_chapter = 40;
// 2000 verses. The helpers below number them with one running n from 1 to total.
constexpr int total = chapters * verses_per_chapter;

// `late_book` names the book of the last chapter.
QByteArray long_version(const QString &late_book = u"Genesis"_s)
{
    QByteArray json = R"({"verses": [)";
    for (int n = 1; n <= total; ++n) {
        // Counts from zero for the division and back to one for the result: n = 40 gives 1:40, n =
        // 41 gives 2:1 and n = 2000 gives 50:40.
        const int chapter = (n - 1) / verses_per_chapter + 1;
        const int verse = (n - 1) % verses_per_chapter + 1;
        // Each arg() fills the lowest-numbered marker still there, so the calls must keep the
        // order of %1 to %5. %4 stands twice, and both places get n.
        json += QStringLiteral(R"(%1{"book_name": "%5", "chapter": %2, "verse": %3, )"
                               R"("text": "Verse %4 of the long result, mark%4."})")
                    .arg(n == 1 ? u""_s : u", "_s)
                    .arg(chapter)
                    .arg(verse)
                    .arg(n)
                    .arg(chapter == chapters ? late_book : u"Genesis"_s)
                    .toUtf8();
    }
    return json + "]}";
}

// The reference of verse n, by the same arithmetic as long_version(), so the two must change
// together. The book is always Genesis, also for a version made with another `late_book`.
QString reference(int n)
{
    return u"Genesis %1:%2"_s.arg((n - 1) / verses_per_chapter + 1)
        .arg((n - 1) % verses_per_chapter + 1);
}

// Verse n is at index n - 1.
QStringList all_references()
{
    QStringList references;
    for (int n = 1; n <= total; ++n)
        references.append(reference(n));
    return references;
}

} // namespace

class TestReaderLongResults : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReaderViewFixture> fixture;
    // Borrowed from `fixture`, so it must be set again whenever the fixture is replaced.
    BibleReaderApp *reader = nullptr;

    // Counts the verses that are in the view so far. During a fill this is below `total`, which is
    // how the tests make sure they act in the middle of one.
    int verse_blocks() const
    {
        int count = 0;
        for (QTextBlock block = fixture->view()->document()->begin(); block.isValid();
             block = block.next())
            count += block.text().contains(u" of the long result"_s) ? 1 : 0;
        return count;
    }

    // True when the view holds the whole long result, in order: the first line of every verse
    // block (a whole book's opens with the break under its heading).
    bool holds_whole_result() const
    {
        QStringList headings;
        for (QTextBlock block = fixture->view()->document()->begin(); block.isValid();
             block = block.next()) {
            // Heading and text of a verse share one block, parted by line separators. Skipping
            // empty parts drops the one a leading break would put in front of the heading.
            const QStringList lines = block.text().split(QChar::LineSeparator, Qt::SkipEmptyParts);
            // Blocks with a single line or none, such as a book's title, are not verses.
            if (lines.size() > 1)
                headings.append(lines.front());
        }
        // Comparing whole lists catches a missing, doubled or misplaced verse, which a count might
        // not.
        return headings == all_references();
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<ReaderViewFixture>();
        // The files have to be in place before start(). The bookmark is on the very last verse,
        // 50:40, so the tests can see whether the end of a result gets its highlight and its menu
        // entry.
        fixture->dir.write(u"KJV.json"_s, long_version());
        fixture->dir.write(u"bookmarks.json"_s,
                           u"[{\"reference\": \"%1\"}]"_s.arg(reference(total)).toUtf8());
        QVERIFY(fixture->start());
        reader = fixture->reader.get();
    }
    void cleanup() { fixture.reset(); }

    void fills_whole_result_in_order_data();
    void fills_whole_result_in_order();
    void action_during_fill_acts_on_whole_result_data();
    void action_during_fill_acts_on_whole_result();
    void new_display_during_fill_shows_only_it_data();
    void new_display_during_fill_shows_only_it();
    void end_of_result_is_highlighted_and_looked_up();
    void prints_whole_result_to_pdf();
    void late_book_name_with_spaces_shows_as_html_does();
    void replaced_documents_are_freed();
};

void TestReaderLongResults::fills_whole_result_in_order_data()
{
    QTest::addColumn<bool>("whole_book");
    QTest::newRow("keyword search") << false;
    QTest::newRow("whole book") << true;
}

void TestReaderLongResults::fills_whole_result_in_order()
{
    QFETCH(bool, whole_book);
    if (whole_book)
        fixture->click_tree({u"Genesis"_s});
    else
        fixture->search(u"the"_s);
    // The first screen is there at once, the rest follows from the event loop.
    QVERIFY(verse_blocks() > 0);
    // Has to come before anything that waits: QTRY_VERIFY on the next line runs the event loop and
    // lets the fill go on.
    QVERIFY(verse_blocks() < total);
    QTRY_VERIFY(holds_whole_result());
    // Only the whole book opens with its name on a line of its own; search results begin with a
    // reference.
    QCOMPARE(fixture->text().startsWith(u"Genesis\n"_s), whole_book);
    QVERIFY(fixture->text().endsWith(u"Verse 2000 of the long result, mark2000.\n\n"_s));
    QVERIFY(fixture->dialogs.messages.isEmpty());
}

void TestReaderLongResults::action_during_fill_acts_on_whole_result_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save to txt") << u"save"_s;
    QTest::newRow("select all and copy with the keys") << u"copy"_s;
    QTest::newRow("scroll to the end with the keys, then save") << u"end"_s;
}

void TestReaderLongResults::action_during_fill_acts_on_whole_result()
{
    QFETCH(QString, action);
    fixture->search(u"the"_s);
    // Without this the test could pass on a result that was already complete.
    QVERIFY(verse_blocks() < total);

    QString got;
    if (action == u"copy") {
        fixture->view()->setFocus();
        QTest::keyClick(fixture->view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(fixture->view(), Qt::Key_C, Qt::ControlModifier);
        got = QApplication::clipboard()->text();
    } else {
        if (action == u"end") {
            QTest::keyClick(fixture->view(), Qt::Key_End, Qt::ControlModifier);
            // The last verse is on the screen.
            const QWidget *viewport = fixture->view()->viewport();
            // Looks up the text block five pixels inside the lower left corner of the viewport, so
            // the check is about what is visible and not just where the cursor is.
            const QTextBlock bottom =
                fixture->view()->cursorForPosition(QPoint(5, viewport->height() - 5)).block();
            QVERIFY(bottom.text().contains(u"mark2000."_s));
        }
        // The answer must be ready before the menu entry is chosen, because the file dialog is
        // asked for during choose().
        fixture->dialogs.file_answers = {fixture->dir.file(u"out.txt"_s)};
        QVERIFY(choose(*reader, u"File"_s, u"Save to TXT"_s));
        got = QString::fromUtf8(fixture->dir.read(u"out.txt"_s));
    }
    // A plain check without waiting: by the time the action returns, the view must already hold
    // all verses.
    QVERIFY(holds_whole_result());
    // Each verse has the phrase once, so the count shows 2000 verses with none left out or
    // repeated.
    QCOMPARE(got.count(u" of the long result"_s), total);
    QVERIFY(got.contains(u"Genesis 50:40\nVerse 2000 of the long result, mark2000."_s));
    QVERIFY(got.startsWith(u"Genesis 1:1\nVerse 1 of the long result, mark1."_s));
}

void TestReaderLongResults::new_display_during_fill_shows_only_it_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");
    QTest::newRow("another search")
        << u"search"_s << u"Genesis 1:17\nVerse 17 of the long result, mark17.\n\n"_s;
    // A null `expected` means that the test takes the text from the new display itself, right
    // after it appears.
    QTest::newRow("a chapter from the tree") << u"chapter"_s << QString();
    QTest::newRow("the home page") << u"home"_s << QString();
    QTest::newRow("another version") << u"version"_s << QString();
}

void TestReaderLongResults::new_display_during_fill_shows_only_it()
{
    QFETCH(QString, display);
    QFETCH(QString, expected);
    fixture->search(u"the"_s);
    QVERIFY(verse_blocks() < total);
    if (display == u"search") {
        fixture->search(u"mark17."_s);
    } else if (display == u"chapter") {
        reader->model().display_passage(u"Genesis"_s, 2);
        expected = fixture->text();
        // A chapter of 40 verses is complete at once, so the text stored above is its final one.
        QCOMPARE(fixture->block_headings().size(), verses_per_chapter);
        QCOMPARE(fixture->block_headings().front(), u"Genesis 2:1"_s);
    } else {
        // Changing the version during a search also leads to the home page, so both rows share the
        // check of its first line.
        if (display == u"version")
            widgets(*reader).version_combo->setCurrentText(u"WEB"_s);
        else
            reader->model().display_book_list();
        expected = fixture->text();
        QVERIFY(expected.startsWith(u"Books of the Bible"_s));
    }
    QCOMPARE(fixture->text(), expected);
    // Long enough for every step the old fill would have taken.
    QTest::qWait(300);
    // A leftover step of the replaced fill would have added verses to the new text by now.
    QCOMPARE(fixture->text(), expected);
}

void TestReaderLongResults::end_of_result_is_highlighted_and_looked_up()
{
    fixture->search(u"the"_s);
    QTRY_VERIFY(holds_whole_result());
    const QTextDocument *document = fixture->view()->document();
    const QString accent = theme_manager().get_theme_colors().accent_color;
    // Gives the colour as a name, and the accent goes through QColor as well, so that both sides
    // are compared in the same notation.
    const auto background = [document](const QString &needle) {
        return document->find(needle).charFormat().background().color().name();
    };
    QCOMPARE(background(u"mark2000."_s), QColor(accent).name());
    // The neighbouring verse has no bookmark; this shows that the highlight does not spill over.
    QVERIFY(background(u"mark1999."_s) != QColor(accent).name());

    // Taken after the fill is complete, as the position depends on the layout of the text above
    // it.
    const QPoint last = fixture->point_of(u"mark2000."_s);
    QCOMPARE(reference_at(fixture->view(), last), reference(total));
    QVERIFY(open_menu(*reader, last).entries.contains(u"Remove Bookmark"_s));
    QVERIFY(!open_menu(*reader, fixture->point_of(u"mark1999."_s))
                 .entries.contains(u"Remove Bookmark"_s));
}

void TestReaderLongResults::prints_whole_result_to_pdf()
{
    fixture->search(u"the"_s);
    // Printing starts in the middle of the fill, so the checks below on the first, a middle and
    // the last verse show that the PDF is not cut off at what the view held.
    QVERIFY(verse_blocks() < total);
    fixture->dialogs.pdf_path = fixture->dir.file(u"long.pdf"_s);
    QVERIFY(choose(*reader, u"File"_s, u"Print..."_s));
    QVERIFY(fixture->dialogs.messages.isEmpty());
    const QString text = pdf_text(fixture->dialogs.pdf_path);
    QVERIFY2(text.contains(u"Genesis 1:1"_s), qPrintable(text.left(200)));
    QVERIFY(text.contains(u"mark1000."_s));
    QVERIFY(text.contains(u"Genesis 50:40"_s));
    QVERIFY(text.contains(u"mark2000."_s));
}

// A book name with a run of spaces shows with one space, as HTML shows it, also when such a name
// only comes late in a result that goes in in steps.
void TestReaderLongResults::late_book_name_with_spaces_shows_as_html_does()
{
    // init() has already started a reader on the plain Genesis text. It is destroyed before the
    // new fixture is built, so the two never exist side by side.
    fixture.reset();
    fixture = std::make_unique<ReaderViewFixture>();
    fixture->dir.write(u"KJV.json"_s, long_version(u"Late  Book"_s));
    QVERIFY(fixture->start());
    // The pointer from init() went with the old fixture.
    reader = fixture->reader.get();

    fixture->search(u"the"_s);
    // holds_whole_result() would never become true here, since it expects Genesis in the last
    // chapter too.
    QTRY_VERIFY(!reader->is_view_filling());
    QStringList expected = all_references();
    // Replaces the last 40 entries, n = 1961 to 2000, which are 50:1 to 50:40. The file has two
    // spaces in the name and the expected heading has one.
    for (int n = total - verses_per_chapter + 1; n <= total; ++n)
        expected[n - 1] = u"Late Book %1:%2"_s.arg(chapters).arg((n - 1) % verses_per_chapter + 1);
    QCOMPARE(fixture->block_headings(), expected);
}

void TestReaderLongResults::replaced_documents_are_freed()
{
    const auto documents = [this] {
        // Objects given to deleteLater() live until their event is delivered. Delivering those
        // events first keeps documents already on their way out from being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return reader->findChildren<QTextDocument *>().size();
    };
    fixture->search(u"the"_s);
    QTRY_VERIFY(holds_whole_result());
    // Other widgets of the reader may own documents too, so the test compares with this count
    // instead of a fixed number.
    const qsizetype kept = documents();
    for (int i = 0; i < 3; ++i) {
        // Replaced while filling, and once filled.
        fixture->search(u"the"_s);
        // Follows the search without waiting, so the document is replaced while it may still be
        // filling. The next round's first search replaces one that is complete.
        reader->model().display_book_list();
        fixture->search(u"the"_s);
        QTRY_VERIFY(holds_whole_result());
    }
    // A document kept by mistake in each round would make the count grow by at least three.
    QCOMPARE(documents(), kept);
}

QTEST_MAIN(TestReaderLongResults)
#include "test_reader_long_results.moc"
