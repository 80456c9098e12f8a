/*
 * Drives the highlights window through its widgets and checks the text it lists, the message boxes
 * it raises and the bytes left in the highlights file. Each test that wants a file writes it
 * before open_viewer(), because opening the window already loads it. The deletion tests then
 * select text in the text area, queue the answer to the confirmation question and call
 * delete_highlight(), which takes its target from that selection. Messages and file bytes are
 * compared afterwards.
 */
#include "records/widgets/highlight_viewer.h"
#include "nested_xml.h"
#include "tool_window_fixture.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two passages share their text and differ only in timestamp, so text alone cannot tell them
// apart. The third is escaped twice: XML parsing turns its last part into an ampersand reference,
// and the viewer's own decoding turns that into a plain ampersand.
const QByteArray twins = "<?xml version='1.0' encoding='utf-8'?>\n"
                         "<highlights>\n"
                         "  <highlight timestamp=\"2024-01-02T10:00:00\">God is love</highlight>\n"
                         "  <highlight timestamp=\"2024-03-01T09:00:00\">God is love</highlight>\n"
                         "  <highlight>&lt;b&gt;no stamp&lt;/b&gt; &amp;amp;</highlight>\n"
                         "</highlights>";

struct ViewerFixture : ToolWindowFixture
{
    // Null until open_viewer() runs. text_area() and select_block() dereference it, so they may
    // only be called afterwards.
    HighlightViewer *viewer = nullptr;

    HighlightViewer *open_viewer()
    {
        viewer = open_as<HighlightViewer>(u"HighlightViewer"_s);
        return viewer;
    }
    QTextEdit *text_area() const { return viewer->findChild<QTextEdit *>(u"text_area"_s); }

    // Selects the listed paragraph `block` (counted from 0), as a user would drag over it.
    void select_block(int block) const
    {
        // A listed passage takes four blocks: stamp, text and two empty ones. The first passage
        // therefore has its text in block 1 and the second in block 5.
        const QTextBlock found = text_area()->document()->findBlockByNumber(block);
        QTextCursor cursor(found);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The cursor is a separate object, so moving it selects nothing in the widget until it is
        // set back.
        text_area()->setTextCursor(cursor);
    }
};

} // namespace

class TestHighlightViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_newest_first_as_plain_text();
    void deletes_exactly_the_selected_twin();
    void nothing_selected_or_nothing_matching();
    void missing_or_malformed_file_data();
    void missing_or_malformed_file();
};

void TestHighlightViewer::lists_newest_first_as_plain_text()
{
    ViewerFixture fx;
    fx.dir.write(highlights_file_name(), twins);
    fx.open_viewer();
    QCOMPARE(fx.viewer->windowTitle(), u"Highlighted Bookmarks Viewer"_s);
    // January stands first in the file but is listed after March, and the passage without a
    // timestamp comes last.
    QCOMPARE(fx.text_area()->toPlainText(), u"[2024-03-01T09:00:00]\nGod is love\n\n\n"
                                            "[2024-01-02T10:00:00]\nGod is love\n\n\n"
                                            "[Unknown]\n<b>no stamp</b> &\n\n"_s);
    // The decoded markup is text, not formatting.
    QVERIFY(!fx.text_area()->toHtml().contains(u"<b>no stamp"_s));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestHighlightViewer::deletes_exactly_the_selected_twin()
{
    ViewerFixture fx;
    fx.dir.write(highlights_file_name(), twins);
    fx.open_viewer();
    // Block 1 is the text of the first listed passage: the March one, second in the file, whose
    // text is also the first passage's.
    fx.select_block(1);
    // Confirms that the stamp line is not part of the selection, so the right twin can only be
    // found by where the selection lies.
    QCOMPARE(fx.text_area()->textCursor().selectedText(), u"God is love"_s);
    // The answer has to be queued before the call, since the question is asked inside
    // delete_highlight().
    fx.dialogs.question_answers = {true};
    fx.viewer->delete_highlight();
    QCOMPARE(fx.dialogs.messages.first().title, u"Confirmation"_s);
    QCOMPARE(fx.dialogs.last().title, u"Success"_s);
    QCOMPARE(fx.dialogs.last().text, u"Highlight deleted successfully."_s);
    // The January twin survives although it comes first in the file. The removed element takes the
    // line break and indent after it along, so no blank line is left.
    QCOMPARE(fx.dir.read(highlights_file_name()),
             QByteArray("<?xml version='1.0' encoding='utf-8'?>\n"
                        "<highlights>\n"
                        "  <highlight timestamp=\"2024-01-02T10:00:00\">God is love</highlight>\n"
                        "  <highlight>&lt;b&gt;no stamp&lt;/b&gt; &amp;amp;</highlight>\n"
                        "</highlights>"));
    QVERIFY(fx.text_area()->toPlainText().startsWith(u"[2024-01-02T10:00:00]"_s));

    // No: nothing changes.
    fx.select_block(1);
    fx.dialogs.question_answers = {false};
    // Taken after the first deletion, because the file no longer equals the starting bytes.
    const QByteArray before = fx.dir.read(highlights_file_name());
    fx.viewer->delete_highlight();
    QCOMPARE(fx.dir.read(highlights_file_name()), before);
}

void TestHighlightViewer::nothing_selected_or_nothing_matching()
{
    ViewerFixture fx;
    fx.dir.write(highlights_file_name(), twins);
    fx.open_viewer();
    fx.viewer->delete_highlight();
    QCOMPARE(fx.dialogs.last().title, u"Info"_s);
    QCOMPARE(fx.dialogs.last().text, u"Please select a highlight to delete."_s);

    // The decoded passage is not its text in the file, so selecting it matches nothing.
    fx.select_block(8);
    fx.dialogs.question_answers = {true};
    fx.viewer->delete_highlight();
    QCOMPARE(fx.dialogs.last().title, u"Info"_s);
    QCOMPARE(fx.dialogs.last().text, u"No matching highlight found in the selection."_s);
    QCOMPARE(fx.dir.read(highlights_file_name()), twins);
}

void TestHighlightViewer::missing_or_malformed_file_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("malformed") << QByteArray("<highlights><highlight>x</highlights>");
    QTest::newRow("nested 400,000 levels")
        << test::nested_xml("highlights", "highlight", 400'000, "x");
}

void TestHighlightViewer::missing_or_malformed_file()
{
    QFETCH(QByteArray, file);
    ViewerFixture fx;
    if (!file.isEmpty())
        fx.dir.write(highlights_file_name(), file);
    fx.open_viewer();
    // Nothing but opening the window has happened yet, so this message comes from the initial
    // load.
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().text, u"Failed to load highlights.xml"_s);
    // Refreshing keeps what the view showed.
    fx.text_area()->setPlainText(u"kept"_s);
    fx.viewer->load_highlights();
    QCOMPARE(fx.text_area()->toPlainText(), u"kept"_s);
    // A non-empty selection gets past the request to select something, so the failure below comes
    // from the file itself.
    fx.text_area()->selectAll();
    fx.dialogs.question_answers = {true};
    fx.viewer->delete_highlight();
    QCOMPARE(fx.dialogs.last().text, u"Failed to delete the highlight."_s);
    // The "missing" row has no bytes to compare with.
    if (!file.isEmpty())
        QCOMPARE(fx.dir.read(highlights_file_name()), file);
}

// Widgets need a full application object, which this macro creates. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestHighlightViewer)
#include "test_highlight_viewer.moc"
