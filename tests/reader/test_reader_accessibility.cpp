/*
 * Moves through a passage with simulated keys and checks what the text view's accessible interface
 * describes, and what text reaches the speech engine when a selection is read aloud. Before each
 * test init() builds a recorder and a reader window and waits for the view to have focus. The
 * tests then alternate press() and described(), and cleanup() takes everything down in a fixed
 * order.
 */
#include "reader/widgets/reader_accessibility.h"
#include "reader_view_fixture.h"
#include "recording_speech_engine.h"

#include <QAccessible>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

// The reader's text view as a screen reader hears it while the keyboard moves through a passage.
class TestReaderAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void arrows_tell_each_verse_once_with_its_reference();
    void a_selection_made_by_keys_is_read_aloud();

private:
    // What the view's accessible interface describes now.
    QString described() const
    {
        return QAccessible::queryAccessibleInterface(fixture->view())
            ->text(QAccessible::Description);
    }
    // Runs the event loop once after the key, so that work the key has queued is done before
    // described() is asked.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(fixture->view(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ReaderViewFixture> fixture;
    std::unique_ptr<SpeechRecorder> recorder;
    // Borrowed from the fixture; it is valid from init() until cleanup() resets the fixture.
    BibleReaderApp *reader = nullptr;
};

void TestReaderAccessibility::init()
{
    recorder = std::make_unique<SpeechRecorder>();
    fixture = std::make_unique<ReaderViewFixture>();
    QVERIFY(fixture->start());
    reader = fixture->reader.get();
    reader->set_speech_engine_factory(recorder->factory());
    reader->activateWindow();
    fixture->view()->setFocus();
    // The window system may grant focus later, so this waits instead of checking once.
    QTRY_VERIFY(fixture->view()->hasFocus());
}

void TestReaderAccessibility::cleanup()
{
    // The reader goes first because it holds the recorder's factory; the recorder may be freed
    // only once the factories are released.
    fixture.reset();
    QVERIFY(recorder->wait_until_factories_released());
    recorder.reset();
}

void TestReaderAccessibility::arrows_tell_each_verse_once_with_its_reference()
{
    reader->model().display_passage(u"John"_s, 3);
    // Each description as it changes: a verse wrapped over several lines is told once.
    QStringList heard;
    const auto listen = [&] {
        if (heard.isEmpty() || heard.last() != described())
            heard << described();
    };
    // Going to the end first makes the following Home a real move, even if the cursor already
    // stood at the top.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Home, Qt::ControlModifier);
    listen();
    // More presses than the short passage needs. At the last line the description stays the same,
    // so the surplus adds nothing to `heard`.
    for (int step = 0; step < 40; ++step) {
        press(Qt::Key_Down);
        listen();
    }
    QStringList back;
    for (int step = 0; step < 40 && back.size() < 3; ++step) {
        press(Qt::Key_Up);
        if (back.isEmpty() || back.last() != described())
            back << described();
    }
    const QStringList verses = {
        u"John 3:16. For God so loved the world, that he gave his only begotten Son."_s,
        u"John 3:17. For God sent not his Son into the world to condemn the world."_s,
        u"John 3:18. He that believeth on him is not condemned."_s,
    };
    // Only the tail is compared, as lines above the first verse may add descriptions of their own.
    QCOMPARE(heard.mid(heard.size() - verses.size()), verses);
    QCOMPARE(back, QStringList({verses[2], verses[1], verses[0]}));
    // The name stays what the view is; the verse is what it says now.
    QCOMPARE(QAccessible::queryAccessibleInterface(fixture->view())->text(QAccessible::Name),
             u"Bible text"_s);
}

void TestReaderAccessibility::a_selection_made_by_keys_is_read_aloud()
{
    reader->model().display_passage(u"John"_s, 3);
    press(Qt::Key_Home, Qt::ControlModifier);
    // atEnd() ends the loop if the verse is never described.
    while (!described().startsWith(u"John 3:17"_s) && !fixture->view()->textCursor().atEnd())
        press(Qt::Key_Down);
    // Back to the start of the line, so the selection opens with the reference and not in the
    // middle of it.
    press(Qt::Key_Home);
    for (int step = 0; step < 3; ++step)
        press(Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(fixture->view()->textCursor().hasSelection());
    QCOMPARE(reader->read_selection_aloud(), u"Reading passage aloud."_s);
    QTRY_COMPARE(recorder->record().spoken.size(), 1);
    const QString text = recorder->record().spoken.first();
    // Only the beginning is checked: how far three lines reach depends on the wrapping.
    QVERIFY2(text.startsWith(u"John 3:17 For God sent not"_s), qPrintable(text));
}

QTEST_MAIN(TestReaderAccessibility)
#include "test_reader_accessibility.moc"
