// Sortivo, the random verse generator window, over small version files and verse lists in a
// fresh application directory.

#include "media/core/random_verse.h"
#include "media/widgets/random_bible_generator.h"

#include "tool_window_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tag in front of each text shows which version a passage came from. John 3:16 and 1 John 3:16
// are both present, so a search that compares only the end of the book name can be caught.
QByteArray version_json(const QString &tag)
{
    return QStringLiteral(R"({"verses": [
        {"book_name": "Psalms", "chapter": 23, "verse": 1, "text": "%1 one"},
        {"book_name": "Psalms", "chapter": 23, "verse": 2, "text": "%1 two"},
        {"book_name": "Psalms", "chapter": 23, "verse": 3, "text": "%1 three"},
        {"book_name": "John", "chapter": 3, "verse": 16, "text": "%1 gospel"},
        {"book_name": "1 John", "chapter": 3, "verse": 16, "text": "%1 epistle"}]})")
        .arg(tag)
        .toUtf8();
}

// Makes a JPEG of one colour, 1000 by 600, which is wider than the 800 by 600 background and so
// has to be fitted. JPEG is lossy, so tests must compare its colours by range and not exactly.
QByteArray picture(QColor colour)
{
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Writes two versions and the verse list before any window opens, since the window loads them on
// opening. Empty messages leave messages.json out altogether, which is how the missing list is
// tested.
struct GeneratorFixture : ToolWindowFixture
{
    GeneratorFixture(const QByteArray &messages = R"([{"verse": "Psalms 23:1-3"}])")
    {
        if (!messages.isEmpty())
            dir.write(u"messages.json"_s, messages);
        dir.write(u"WEB.json"_s, version_json(u"web"_s));
        dir.write(u"KJV.json"_s, version_json(u"kjv"_s));
    }
    RandomBibleGenerator *open_generator()
    {
        return open_as<RandomBibleGenerator>(u"RandomBibleGenerator"_s);
    }
};

QString passage(RandomBibleGenerator *window)
{
    return window->findChild<QLabel *>(u"verse_label"_s)->text();
}

} // namespace

// Each test creates its own fixture and so starts from files it wrote itself. Settings that a test
// needs must be written before open_generator is called.
class TestRandomGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shows_a_passage_from_the_list_data();
    void shows_a_passage_from_the_list();
    void missing_verse_list_says_so();
    void settings_restore_version_and_size();
    void damaged_settings_give_defaults();
    void font_size_steps_stop_at_limits();
    void interval_starts_and_stops_the_timer();
    void two_pictures_alternate();
    void copy_puts_the_passage_on_the_clipboard();
    void screenshot_saved_without_controls_data();
    void screenshot_saved_without_controls();
};

void TestRandomGenerator::shows_a_passage_from_the_list_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("shown");
    // The verses of a range are joined by spaces, and the reference follows after an empty line.
    QTest::newRow("range") << QByteArray(R"([{"verse": "Psalms 23:1-3"}])")
                           << u"web one web two web three\n\n- Psalms 23:1-3"_s;
    // The file also holds 1 John 3:16 with the text "epistle". Getting "gospel" shows that the
    // book name is matched whole.
    QTest::newRow("gospel first") << QByteArray(R"([{"verse": "John 3:16"}])")
                                  << u"web gospel\n\n- John 3:16"_s;
    // The file says Psalms, so the singular finds nothing: names are not matched loosely. The
    // reference is still shown as it stands in the list.
    QTest::newRow("not found") << QByteArray(R"([{"verse": "Psalm 23:1"}])")
                               << u"Verse not found in WEB\n\n- Psalm 23:1"_s;
    // A reference without a colon cannot be split into chapter and verse. The error takes the
    // place of the passage, and the window opens all the same.
    QTest::newRow("no colon") << QByteArray(R"([{"verse": "Genesis 1"}])")
                              << u"Error generating verse: no chapter and verse in 'Genesis 1'"_s;
    // The tags are part of the book name and so nothing is found. They must appear as typed and
    // not turn the name bold.
    QTest::newRow("markup shown as text") << QByteArray(R"([{"verse": "<b>John</b> 3:16"}])")
                                          << u"Verse not found in WEB\n\n- <b>John</b> 3:16"_s;
}

void TestRandomGenerator::shows_a_passage_from_the_list()
{
    QFETCH(QByteArray, messages);
    QFETCH(QString, shown);
    GeneratorFixture fx(messages);
    RandomBibleGenerator *window = fx.open_generator();
    // Stops here if the window did not open, as the checks below would use a null pointer.
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Sortivo"_s);
    QCOMPARE(passage(window), shown);
    // text() returns the same string in either mode, so the format is checked by itself. With Qt's
    // default, AutoText, a passage with tags could be drawn as rich text.
    QCOMPARE(window->findChild<QLabel *>(u"verse_label"_s)->textFormat(), Qt::PlainText);
}

void TestRandomGenerator::missing_verse_list_says_so()
{
    GeneratorFixture fx(QByteArray{});
    RandomBibleGenerator *window = fx.open_generator();
    // Without a list the window still opens and says what is missing in place of a passage.
    QCOMPARE(passage(window), u"No verses available. Please check messages.json file."_s);

    // The list is there but cut short, which brings up an error dialog, unlike a list that is
    // absent.
    GeneratorFixture broken("[{\"verse\": ");
    broken.open_generator();
    QCOMPARE(broken.dialogs.last().title, u"Error"_s);
    QVERIFY(broken.dialogs.last().text.startsWith(u"Failed to load data: "_s));

    // A list far beyond any real one is refused before it is read.
    QByteArray huge(MAX_VERSE_LIST_SIZE + 1, ' ');
    // With brackets at both ends the spaces form a valid empty JSON array, so the file can be
    // refused only for its size, one byte over the limit.
    huge.front() = '[';
    huge.back() = ']';
    GeneratorFixture oversized(huge);
    RandomBibleGenerator *refused = oversized.open_generator();
    QCOMPARE(oversized.dialogs.last().title, u"Error"_s);
    QVERIFY2(oversized.dialogs.last().text.contains(u"too large"_s),
             qPrintable(oversized.dialogs.last().text));
    // After the refusal the window behaves as if there were no list.
    QCOMPARE(passage(refused), u"No verses available. Please check messages.json file."_s);
}

void TestRandomGenerator::settings_restore_version_and_size()
{
    GeneratorFixture fx;
    // Both values differ from the defaults, WEB and 18, so the checks cannot pass by accident.
    fx.dir.write(u"bible_random_settings.json"_s, R"({"version": "KJV", "font_size": 24})");
    RandomBibleGenerator *window = fx.open_generator();
    QCOMPARE(window->current_version, u"KJV"_s);
    QCOMPARE(window->findChild<QComboBox *>(u"version_combo"_s)->currentText(), u"KJV"_s);
    QCOMPARE(passage(window), u"kjv one kjv two kjv three\n\n- Psalms 23:1-3"_s);
    QCOMPARE(window->findChild<QLabel *>(u"verse_label"_s)->font().pointSize(), 24);
    // The interval is not among the settings, so the window starts without automatic changes.
    QCOMPARE(window->findChild<QComboBox *>(u"interval_combo"_s)->currentText(), u"Manual"_s);

    // A version without a file keeps the verses loaded before.
    window->findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(u"ASV"_s);
    QCOMPARE(passage(window), u"kjv one kjv two kjv three\n\n- Psalms 23:1-3"_s);
    // The new choice is saved although the passage still comes from KJV. The bytes are compared
    // exactly: two-space indent, version before font_size, no newline at the end.
    QCOMPARE(fx.dir.read(u"bible_random_settings.json"_s),
             QByteArray("{\n  \"version\": \"ASV\",\n  \"font_size\": 24\n}"));
}

void TestRandomGenerator::damaged_settings_give_defaults()
{
    GeneratorFixture fx;
    // JSON cut off after the colon, so nothing in it can be used and both settings fall back to
    // their defaults.
    fx.dir.write(u"bible_random_settings.json"_s, "{\"version\": ");
    RandomBibleGenerator *window = fx.open_generator();
    QCOMPARE(window->current_version, u"WEB"_s);
    QCOMPARE(window->font_size, 18);
    QCOMPARE(passage(window), u"web one web two web three\n\n- Psalms 23:1-3"_s);
    QVERIFY(fx.dialogs.messages.isEmpty()); // reported on the console only
}

void TestRandomGenerator::font_size_steps_stop_at_limits()
{
    GeneratorFixture fx;
    // Starts just below the upper limit, so the first click reaches 36 and the second must leave
    // it there.
    fx.dir.write(u"bible_random_settings.json"_s, R"({"version": "WEB", "font_size": 34})");
    RandomBibleGenerator *window = fx.open_generator();
    auto *increase = window->findChild<QPushButton *>(u"increase_button"_s);
    auto *decrease = window->findChild<QPushButton *>(u"decrease_button"_s);
    increase->click();
    QCOMPARE(window->font_size, 36);
    increase->click();
    QCOMPARE(window->font_size, 36);
    // The label has to follow the stored size, otherwise the number would change and the text
    // would not.
    QCOMPARE(window->findChild<QLabel *>(u"verse_label"_s)->font().pointSize(), 36);
    QVERIFY(fx.dir.read(u"bible_random_settings.json"_s).contains("\"font_size\": 36"));
    // Set directly to get near the lower limit without a long row of clicks: the first click gives
    // 10, the second must change nothing.
    window->font_size = 12;
    decrease->click();
    decrease->click();
    QCOMPARE(window->font_size, 10);
    QVERIFY(fx.dir.read(u"bible_random_settings.json"_s).contains("\"font_size\": 10"));
}

void TestRandomGenerator::interval_starts_and_stops_the_timer()
{
    GeneratorFixture fx;
    RandomBibleGenerator *window = fx.open_generator();
    auto *timer = window->findChild<QTimer *>(u"update_timer"_s);
    auto *intervals = window->findChild<QComboBox *>(u"interval_combo"_s);
    // The interval starts at Manual, so nothing runs until the user picks a time.
    QVERIFY(!timer->isActive());
    intervals->setCurrentText(u"30 Seconds"_s);
    QVERIFY(timer->isActive());
    // QTimer counts in milliseconds: 30 seconds are 30000 and one hour is 3600000.
    QCOMPARE(timer->interval(), 30000);
    intervals->setCurrentText(u"1 Hour"_s);
    QCOMPARE(timer->interval(), 3600000);
    // Going back to Manual must stop the running timer, or passages would go on changing by
    // themselves.
    intervals->setCurrentText(u"Manual"_s);
    QVERIFY(!timer->isActive());
}

void TestRandomGenerator::two_pictures_alternate()
{
    GeneratorFixture fx;
    fx.dir.write(u"bg_red.jpg"_s, picture(Qt::red));
    // The other picture ends in .jpg; both spellings have to be found.
    fx.dir.write(u"bg_blue.jpeg"_s, picture(Qt::blue));
    RandomBibleGenerator *window = fx.open_generator();
    QCOMPARE(window->wallpaper_files.size(), 2);
    auto *background = window->findChild<QLabel *>(u"background_label"_s);
    // A free random choice would repeat a picture about every second time, so six changes in a row
    // show that the current one is left out.
    for (int i = 0; i < 6; ++i) {
        const int before = window->current_wallpaper;
        window->findChild<QPushButton *>(u"generate_button"_s)->click();
        // The index is 0 or 1, and 1 - before is the other one.
        QCOMPARE(window->current_wallpaper, 1 - before);
        // The picture is 1000 by 600 but fills the background at exactly 800 by 600.
        QCOMPARE(background->pixmap().size(), QSize(800, 600));
    }
    // Deletes the picture not on screen. With two pictures that is the one due next, so the call
    // below is sure to meet the missing file.
    QFile::remove(window->wallpaper_files.at(1 - window->current_wallpaper));
    window->generate_verse(); // a vanished picture gives the plain background
    QVERIFY(background->pixmap().isNull());
}

void TestRandomGenerator::copy_puts_the_passage_on_the_clipboard()
{
    GeneratorFixture fx;
    RandomBibleGenerator *window = fx.open_generator();
    window->findChild<QPushButton *>(u"copy_button"_s)->click();
    // The copy is the whole label, reference included, and not just the verse text.
    QCOMPARE(QApplication::clipboard()->text(), passage(window));
    QCOMPARE(fx.dialogs.last().title, u"Copied"_s);
    QCOMPARE(fx.dialogs.last().text, u"Verse copied to clipboard!"_s);
}

void TestRandomGenerator::screenshot_saved_without_controls_data()
{
    QTest::addColumn<QString>("name");
    // The format read back from the saved file. Empty means that saving must fail.
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpg") << u"verse.jpg"_s << QByteArray("jpeg");
    QTest::newRow("png") << u"verse.png"_s << QByteArray("png");
    // The file type follows from the extension, and none is known for .xyz, so the user gets an
    // error and no file in a format picked silently.
    QTest::newRow("no known extension") << u"verse.xyz"_s << QByteArray();
}

void TestRandomGenerator::screenshot_saved_without_controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    GeneratorFixture fx;
    fx.dir.write(u"bg_red.jpg"_s, picture(Qt::red));
    RandomBibleGenerator *window = fx.open_generator();
    // The answer for the file dialog must be in place before the click, because the click asks for
    // the name straight away.
    fx.dialogs.file_answers = {fx.dir.file(name)};
    window->findChild<QPushButton *>(u"screenshot_button"_s)->click();
    if (format.isEmpty()) {
        QCOMPARE(fx.dialogs.last().title, u"Save Failed"_s);
        QCOMPARE(fx.dialogs.last().text, u"Failed to save screenshot."_s);
        return;
    }
    QCOMPARE(fx.dialogs.last().title, u"Save Successful"_s);
    QImageReader reader(fx.dir.file(name));
    // QImageReader calls the format "jpeg" even where the file name ends in .jpg.
    QCOMPARE(reader.format(), format);
    const QImage saved = reader.read();
    // The saved picture has the size of the background, 800 by 600.
    QCOMPARE(saved.size(), QSize(800, 600));
    // The row of controls lies at the bottom: only the red picture is there in the file.
    const QColor bottom = saved.pixelColor(100, 585);
    QVERIFY2(bottom.red() > 200 && bottom.green() < 60 && bottom.blue() < 60,
             qPrintable(bottom.name()));
    // The controls are missing from the picture only: in the window they must be there again
    // afterwards.
    QVERIFY(window->findChild<QPushButton *>(u"screenshot_button"_s)->isVisible());
}

// The clipboard, pixmaps and widgets used here need a full QApplication, not just a core one.
QTEST_MAIN(TestRandomGenerator)
#include "test_random_generator.moc"
