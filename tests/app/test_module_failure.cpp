/*
 * Points the module search at a folder that holds no modules and checks how the code that needs
 * them fails. One test first confirms that pictures and MP3 encoding work with the default search;
 * a data-driven one then collects the error text of six users, and the last clicks the reader's
 * own button. The search folders and the failure reporter outlive a single test, so cleanup resets
 * them after each one.
 */
#include "reader/widgets/main_window.h"
#include "common/image/lanczos_image.h"
#include "common/modules/module_loader.h"
#include "media/audio/mp3_encoder.h"
#include "media/core/audio_mixer.h"
#include "records/backup/user_data_backup.h"
#include "reader_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

// The heavy libraries live in modules opened on first use; these tests take them away.
class TestModuleFailure : public QObject
{
    Q_OBJECT

    QTemporaryDir no_modules;

    // The tests write at most a picture into this temporary folder, so a search there finds no
    // module.
    void take_modules_away() { set_module_folders({no_modules.path()}); }

private Q_SLOTS:
    void cleanup()
    {
        set_module_folders({});
        // The reporter set in users_say_why refers to a local list that is gone by the time
        // cleanup runs, so it must be dropped before another load can fail.
        set_module_failure_reporter({});
    }

    void found_beside_the_program()
    {
        const QString picture = QDir(no_modules.path()).filePath(u"dot.png"_s);
        QImage dot(3, 2, QImage::Format_RGB32);
        dot.fill(Qt::red);
        QVERIFY(dot.save(picture));
        const LanczosImage::Opened opened = LanczosImage::open(picture);
        QVERIFY2(opened.error.isEmpty(), qPrintable(opened.error));
        QCOMPARE(opened.image.resized(QSize(6, 4)).size(), QSize(6, 4));
        QVERIFY(!encode_mp3(std::vector<int16_t>(4410), 22050).isEmpty());
    }

    // Each user of a missing module fails the way it fails on a bad file or device, and says
    // which module is missing; the reason reaches the reporter once.
    void users_say_why_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("module_file");
        QTest::newRow("picture opened") << u"image"_s << u"liborvane_image_vips.so"_s;
        QTest::newRow("picture saved as JPEG") << u"jpeg"_s << u"liborvane_image_vips.so"_s;
        QTest::newRow("MP3 encoded") << u"mp3"_s << u"liborvane_mp3_lame.so"_s;
        QTest::newRow("mixer opened") << u"mixer"_s << u"liborvane_audio_sdl.so"_s;
        QTest::newRow("backup written") << u"backup"_s << u"liborvane_zip_quazip.so"_s;
        QTest::newRow("backup read") << u"restore"_s << u"liborvane_zip_quazip.so"_s;
    }
    void users_say_why()
    {
        QFETCH(QString, user);
        QFETCH(QString, module_file);
        QStringList reports;
        set_module_failure_reporter([&reports](const QString &title, const QString &reason) {
            reports << title + u": "_s + reason;
        });
        // Two rows miss the picture module, which the test before has already used, yet each row
        // expects one report. So resetting the folders or the reporter has to make a loaded or
        // already reported module count as new.
        take_modules_away();
        const QString target = QDir(no_modules.path()).filePath(u"out.jpg"_s);
        // Gives the error text of the chosen user, or an empty string when the call succeeds,
        // which then fails the check for the module's name.
        const auto error = [&]() -> QString {
            if (user == u"image")
                return LanczosImage::open(u"any.png"_s).error;
            if (user == u"jpeg")
                return save_as_jpeg(u"any.png"_s, target);
            if (user == u"mp3") {
                try {
                    encode_mp3(std::vector<int16_t>(100), 22050);
                } catch (const std::runtime_error &failure) {
                    return QString::fromStdString(failure.what());
                }
                return {};
            }
            if (user == u"backup")
                return write_backup(target, QDateTime::currentDateTime()).error;
            if (user == u"restore") {
                // A missing module has to show as a damaged backup; another status gives an empty
                // text and fails the row.
                const BackupContents contents = read_backup(u"any.orvbackup"_s);
                return contents.status == BackupContents::Status::Damaged ? contents.error
                                                                          : QString();
            }
            // What is left is the mixer row. A successful acquire is released at once so the mixer
            // is not held into the next test.
            if (audio_mixer().acquire()) {
                audio_mixer().release();
                return {};
            }
            return audio_mixer().error();
        };
        const QString first = error();
        QVERIFY2(first.contains(u"could not be loaded"_s) && first.contains(module_file),
                 qPrintable(first));
        // The second try must fail with the same words, while the report count below stays at one
        // for both tries.
        QCOMPARE(error(), first);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains(module_file), qPrintable(reports[0]));
        // Matters for the jpeg and backup rows, which were given this path: a failed write leaves
        // no file there.
        QVERIFY(!QFile::exists(target));
    }

    // The reader tells the user in a message box and goes on; the player opens with its sound
    // off, and opening it again tells nothing new.
    void reader_goes_on_without_the_audio_module()
    {
        ReaderFixture fixture;
        fixture.write_versions({u"KJV"_s});
        BibleReaderApp &reader = fixture.start();
        // Taken away after the start, so the reader comes up as usual and the failure belongs to
        // the click below.
        take_modules_away();

        reader.findChild<QPushButton *>(u"module_mp3"_s)->click();
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        const RecordingDialogs::Message message = fixture.dialogs.last();
        QCOMPARE(message.kind, u"critical"_s);
        QCOMPARE(message.title, u"Error"_s);
        QVERIFY2(message.text.startsWith(u"Failed to load the audio module: "_s) &&
                     message.text.contains(u"liborvane_audio_sdl.so"_s),
                 qPrintable(message.text));
        QWidget *player = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("orvane::BibleMediaPlayer"))
                player = window;
        }
        QVERIFY(player);
        const QLabel *sound_off = player->findChild<QLabel *>(u"sound_off_label"_s);
        QVERIFY(sound_off && sound_off->text().contains(u"could not be loaded"_s));

        reader.findChild<QPushButton *>(u"module_mp3"_s)->click();
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QVERIFY(reader.isVisible());
        QCOMPARE(reader.windowTitle(), u"Orvane Lite"_s);
    }
};

QTEST_MAIN(TestModuleFailure)
#include "test_module_failure.moc"
