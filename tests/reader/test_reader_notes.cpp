// A note's marker in the reader: the pointer over it shows the note, leaving the marker hides
// it, a click keeps it open, and a reference it gives opens in the reader.
#include "reader/widgets/main_window.h"
#include "reader/widgets/note_popup.h"
#include "reader/widgets/reader_view.h"
#include "reader_fixture.h"
#include "reader_widgets.h"

#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// The pointer moved to, or clicked at, a point of the view's text.
void pointer(ReaderView *view, const QPoint &at, bool click)
{
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    if (click) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
}

QPoint marker_point(ReaderView *view)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(int(view->document()->toPlainText().indexOf(NOTE_MARKER)));
    return view->cursorRect(cursor).center();
}

} // namespace

class TestReaderNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marker_shows_its_note();
};

void TestReaderNotes::marker_shows_its_note()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.dir.write(u"KJV_marks.json"_s, QByteArray(R"({"marks": [
        {"book_name": "John", "chapter": 3, "verse": 16,
         "notes": [{"at": 7, "text": "Compare <b>this</b>", "references": ["Genesis 1:1"]}]}]})"));
    fx.dir.write(u"preferences.json"_s, QByteArray(R"({"show_notes": true})"));
    BibleReaderApp &reader = fx.start();
    reader.show();
    reader.model().display_passage(u"John"_s, 3);
    ReaderView *view = widgets(reader).text_widget;
    QCOMPARE(view->document()->toPlainText().section(u'\n', 1, 1),
             u"For God"_s + NOTE_MARKER + u" so loved KJV"_s);

    const QPoint marker = marker_point(view);
    pointer(view, marker, false);
    NotePopup *popup = view->note_popup_window();
    QVERIFY(popup && popup->isVisible() && !popup->is_pinned());
    // The note's words are text, never markup; its reference a link.
    QVERIFY(popup->text().contains(u"Compare &lt;b&gt;this&lt;/b&gt;"_s));
    QVERIFY(popup->text().contains(u"href=\"ref:Genesis 1:1\""_s));

    // Away from the marker, on the same line's words: the hover's popup goes.
    const QPoint away(view->viewport()->width() / 2, marker.y() + 40);
    pointer(view, away, false);
    QVERIFY(!popup->isVisible());

    // Clicked, it stays while the pointer moves on.
    pointer(view, marker, true);
    QVERIFY(popup->isVisible() && popup->is_pinned());
    pointer(view, away, false);
    QVERIFY(popup->isVisible());

    Q_EMIT popup->linkActivated(u"ref:Genesis 1:1"_s);
    QVERIFY(!popup->isVisible());
    QCOMPARE(view->document()->toPlainText().section(u'\n', 0, 1),
             u"Genesis 1:1\nIn the beginning KJV"_s);
}

QTEST_MAIN(TestReaderNotes)
#include "test_reader_notes.moc"
