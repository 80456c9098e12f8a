/*
 * Drives the reader's read-aloud through the context menu and read_selection_aloud(), and checks
 * the words that reach a recording engine. init() builds a new recorder and a started reader, then
 * hands the reader the recorder's engine factory; cleanup() takes them down in the reverse order.
 * Speech can come after the call that asks for it has returned, so the tests poll with the QTRY
 * macros or wait on the recorder instead of comparing at once. What was spoken is read from the
 * recorder's record, and what the user was told from the fixture's dialogs.
 */
#include "reader_view_fixture.h"
#include "recording_speech_engine.h"

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {
const QString john_3_16 = u"For God so loved the world, that he gave his only begotten Son."_s;
} // namespace

// The reader's read-aloud as the user drives it: the context menu's entries, what is spoken, and
// the warnings. The controller's threading is tested on its own; here engines only record.
class TestReaderReadAloud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void verse_under_the_mouse_is_read_with_its_reference();
    void selection_is_read_with_breaks_as_spaces();
    void whole_view_is_read_without_selection_or_right_click();
    void empty_view_warns_no_passage();
    void stop_entry_shows_only_while_reading();
    void engine_failure_warns();

private:
    // cleanup() resets both by hand. Left to the member order, the recorder would be destroyed
    // before the fixture, whose reader was given the recorder's factory.
    std::unique_ptr<ReaderViewFixture> fixture;
    std::unique_ptr<SpeechRecorder> recorder;
    // Borrowed from the fixture: it points at a live reader from init() until cleanup() resets the
    // fixture.
    BibleReaderApp *reader = nullptr;

    QStringList spoken() const { return recorder->record().spoken; }
    // What tells the user a reading is under way: the stop entry of the view's menu.
    bool stop_offered(const QPoint &point) const
    {
        return open_menu(*reader, point).entries.contains(u"Stop Audio Reader"_s);
    }
};

void TestReaderReadAloud::init()
{
    recorder = std::make_unique<SpeechRecorder>();
    fixture = std::make_unique<ReaderViewFixture>();
    QVERIFY(fixture->start());
    reader = fixture->reader.get();
    reader->set_speech_engine_factory(recorder->factory());
}

void TestReaderReadAloud::cleanup()
{
    // The reader goes first because it was given the factory. The wait then lets the remaining
    // holders of a factory let go before the recorder behind it is destroyed.
    fixture.reset();
    QVERIFY(recorder->wait_until_factories_released());
    recorder.reset();
}

void TestReaderReadAloud::verse_under_the_mouse_is_read_with_its_reference()
{
    reader->model().display_passage(u"John"_s, 3);
    const QPoint verse = fixture->point_of(u"so loved"_s);
    open_menu(*reader, verse, u"Read Aloud"_s);
    QTRY_COMPARE(spoken(), QStringList{u"John 3:16. "_s + john_3_16});
    QTRY_VERIFY(!stop_offered(verse));
}

void TestReaderReadAloud::selection_is_read_with_breaks_as_spaces()
{
    reader->model().display_passage(u"John"_s, 3);
    fixture->select(u"John 3:16"_s, u"condemn the world."_s);
    QCOMPARE(reader->read_selection_aloud(), u"Reading passage aloud."_s);
    // Waiting for the one reading also guards the next line, since first() must not be called on
    // an empty list.
    QTRY_COMPARE(spoken().size(), 1);
    const QString text = spoken().first();
    QVERIFY2(text.startsWith(u"John 3:16 For God so loved"_s), qPrintable(text));
    QVERIFY(text.contains(u"John 3:17 For God sent not"_s));
    // Qt marks block and line breaks in selected text with these two characters. A space has to
    // stand in their place, as in "John 3:16 For God" above.
    QVERIFY(!text.contains(QChar::ParagraphSeparator) && !text.contains(QChar::LineSeparator));
}

void TestReaderReadAloud::whole_view_is_read_without_selection_or_right_click()
{
    reader->model().display_book_list();
    QCOMPARE(reader->read_selection_aloud(), u"Reading passage aloud."_s);
    QTRY_COMPARE(spoken().size(), 1);
    QVERIFY(spoken().first().startsWith(u"Books of the Bible"_s));
    QVERIFY(spoken().first().endsWith(u"Revelation"_s));
}

void TestReaderReadAloud::empty_view_warns_no_passage()
{
    fixture->search(u"abc3"_s); // rejected: the view is left empty
    fixture->dialogs.clear();
    QCOMPARE(reader->read_selection_aloud(), u"No passage text found to read aloud."_s);
    QCOMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->dialogs.last().kind, u"warning"_s);
    QCOMPARE(fixture->dialogs.last().title, u"No Passage"_s);
    QCOMPARE(fixture->dialogs.last().text, u"No passage text found to read aloud."_s);
    // The missing text is noticed before an engine is asked for, so the factory has made none.
    QCOMPARE(recorder->record().created, 0);
}

void TestReaderReadAloud::stop_entry_shows_only_while_reading()
{
    reader->model().display_passage(u"John"_s, 3);
    const QPoint verse = fixture->point_of(u"so loved"_s);
    QVERIFY(!open_menu(*reader, verse).entries.contains(u"Stop Audio Reader"_s));

    // Speech that lasts until it is stopped keeps the reading under way while the menu is opened
    // and compared.
    recorder->set_speech(u"John 3:16. "_s + john_3_16, Speech::UntilStopped);
    open_menu(*reader, verse, u"Read Aloud"_s);
    QVERIFY(recorder->wait_until_speaking(1));
    const QStringList during = open_menu(*reader, verse, u"Stop Audio Reader"_s).entries;
    QCOMPARE(during, (QStringList{u"Add to Bookmarks"_s, u"Read Aloud"_s, u"Stop Audio Reader"_s,
                                  u"Add to Memorization"_s, u"Compare Versions"_s}));
    QVERIFY(!stop_offered(verse));
    // The stop entry has to be gone at once, but the engine's record of the interruption may come
    // later, so only this check polls.
    QTRY_COMPARE(recorder->record().interrupted.size(), 1);
    QVERIFY(!open_menu(*reader, verse).entries.contains(u"Stop Audio Reader"_s));
    QVERIFY(fixture->dialogs.messages.isEmpty());
}

void TestReaderReadAloud::engine_failure_warns()
{
    recorder->fail_creation(u"no voice installed"_s);
    reader->model().display_passage(u"John"_s, 3);
    // The call still answers that reading has begun. The engine's failure is reported separately,
    // as a dialog, and is waited for below.
    QCOMPARE(reader->read_selection_aloud(), u"Reading passage aloud."_s);
    QTRY_COMPARE(fixture->dialogs.messages.size(), 1);
    QCOMPARE(fixture->dialogs.last().title, u"TTS Error"_s);
    QCOMPARE(fixture->dialogs.last().text, u"Text-to-speech engine error: no voice installed"_s);
    QTRY_VERIFY(!stop_offered(fixture->point_of(u"so loved"_s)));
}

QTEST_MAIN(TestReaderReadAloud)
#include "test_reader_read_aloud.moc"
