// A start with no Bible text imports the default texts through orvane-import run as a child
// process. The failure cases run a stand-in importer (a shell script) that prints what the real
// one prints when a disk fills, a module fails or nothing is installed; one import runs the real
// importer.
#include "app/first_import.h"
#include "app/first_start.h"
#include "common/app_paths.h"
#include "recording_dialogs.h"
#include "scripture/version_reader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// What `orvane-import --list` prints for the default modules.
const QByteArray all_listed = "engKJV2006eb  [Biblical Texts]  King James Version\n"
                              "    -> KJV.json, KJV_Strongs.json\n"
                              "engWEB2015eb  [Biblical Texts]  World English Bible\n"
                              "spaRV1909eb  [Biblical Texts]  Reina-Valera\n"
                              "StrongsGreek  [Lexicons / Dictionaries]  Greek\n"
                              "StrongsHebrew  [Lexicons / Dictionaries]  Hebrew\n"
                              "Nave  [Lexicons / Dictionaries]  Nave's\n"
                              "MHCC  [Commentaries]  Matthew Henry\n";

const QByteArray kjv_json =
    R"({"verses": [{"book_name": "Genesis", "chapter": 1, "verse": 1, "text": "In the beginning"}]})";

// Writes a stand-in importer: `--list` prints `listed`, an import runs `body` with $OUT set.
QString write_stand_in(const QTemporaryDir &dir, const QByteArray &listed, const QByteArray &body)
{
    // An empty path comes back if either file cannot be written.
    const QString path = dir.filePath(u"stand-in-import"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QFile kjv(dir.filePath(u"kjv-source.json"_s));
    if (!kjv.open(QIODevice::WriteOnly) || kjv.write(kjv_json) != kjv_json.size())
        return {};
    kjv.close();
    // The heredoc word is quoted, so the shell prints `listed` without expanding anything in it.
    // `listed` has to end with a newline, or the closing LIST would not stand on a line of its
    // own. An import takes the folder from the second argument, its place in `--out FOLDER
    // module`.
    file.write("#!/bin/sh\nKJV_SOURCE='" + dir.filePath(u"kjv-source.json"_s).toUtf8() +
               "'\nif [ \"$1\" = --list ]; then\ncat <<'LIST'\n" + listed +
               "LIST\nexit 0\nfi\nOUT=\"$2\"\n" + body + "\n");
    // The script must be closed before it is run: that flushes its text, and Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    // A new file has no execute permission, and without it the script could not be started as a
    // program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void data_folder_data();
    void data_folder();
    void reads_the_importers_lines_data();
    void reads_the_importers_lines();
    void import_outcomes_data();
    void import_outcomes();
    void cancel_keeps_what_was_imported();
    void real_import_through_the_child_process();

private:
    // A member rather than a local, because init() hands out its address and the tests read it
    // after the call under test has returned.
    RecordingDialogs recorder;
};

void TestFirstStart::init()
{
    // QtTest calls init() before every data row, so messages and prepared answers from one row
    // never reach the next.
    recorder = RecordingDialogs();
    set_dialogs(&recorder);
}

void TestFirstStart::cleanup()
{
    // Takes the recorder out of use after each row, passed or failed, as it is destroyed with the
    // test object.
    set_dialogs(nullptr);
}

void TestFirstStart::data_folder_data()
{
    QTest::addColumn<bool>("program_has_text");
    QTest::addColumn<bool>("user_has_text");
    QTest::addColumn<bool>("user_folder_chosen");
    QTest::newRow("the program's own texts win") << true << true << false;
    // The user's folder is chosen only in this combination: no text beside the program, and one in
    // the user's folder.
    QTest::newRow("imported texts read from the user's folder") << false << true << true;
    QTest::newRow("nothing anywhere: the program's folder") << false << false << false;
}

void TestFirstStart::data_folder()
{
    QFETCH(bool, program_has_text);
    QFETCH(bool, user_has_text);
    QFETCH(bool, user_folder_chosen);
    QTemporaryDir program;
    QTemporaryDir user;
    // Names the program writes for the user, and other files, are no Bible text.
    QFile(program.filePath(u"preferences.json"_s)).open(QIODevice::WriteOnly);
    QFile(program.filePath(u"messages.json"_s)).open(QIODevice::WriteOnly);
    if (program_has_text)
        QFile(program.filePath(u"WEB.json"_s)).open(QIODevice::WriteOnly);
    // The files are created empty, so the choice can rest only on their names. The lower-case
    // kjv.json counts as a text, so the case of the name does not matter.
    if (user_has_text)
        QFile(user.filePath(u"kjv.json"_s)).open(QIODevice::WriteOnly);
    QCOMPARE(choose_data_directory(program.path(), user.path()),
             user_folder_chosen ? user.path() : program.path());
}

void TestFirstStart::reads_the_importers_lines_data()
{
    QTest::addColumn<QString>("line");
    // Steps count from 0, and -1 means that the line starts no step. The seven modules take 0 to
    // 6, the visual guide 7 and the search index 8.
    QTest::addColumn<int>("step");
    QTest::newRow("first module") << u"engKJV2006eb (King James Version)"_s << 0;
    QTest::newRow("module named in another case") << u"mhcc (Matthew Henry)"_s << 6;
    QTest::newRow("a file within a step") << u"  wrote KJV.json (31102 verses)"_s << -1;
    // This line names KJV.json too, yet it has to be read as the guide's step and not as the
    // KJV's.
    QTest::newRow("visual guide") << u"Visual guide (charts drawn from KJV.json)"_s << 7;
    QTest::newRow("search index") << u"search index: KJV (1 of 3)"_s << 8;
    QTest::newRow("the end") << u"done in 9.1 s"_s << import_step_count();
    // It has the form of a module's line, so the form alone is not enough: the name must be one of
    // the default modules.
    QTest::newRow("a module the first start does not import") << u"Scofield (notes)"_s << -1;
}

void TestFirstStart::reads_the_importers_lines()
{
    QFETCH(QString, line);
    QFETCH(int, step);
    QCOMPARE(import_step_of_line(line), step);

    // These checks do not depend on the row. Every default text has to be found in all_listed, so
    // a module added to default_texts() must be added to that listing too.
    QCOMPARE(installed_default_modules(QString::fromUtf8(all_listed)).size(),
             qsizetype(default_texts().size()));
    QVERIFY(installed_default_modules(u"No SWORD modules are installed.\n"_s).isEmpty());
    // A module's files are listed indented under it and name no module.
    QCOMPARE(installed_default_modules(u"Scofield  [Commentaries]  x\n    -> MHCC pages\n"_s),
             QStringList());
}

void TestFirstStart::import_outcomes_data()
{
    QTest::addColumn<QByteArray>("listed");
    QTest::addColumn<QByteArray>("body");
    // The answer given to the question whether to import.
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("out_under_a_file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("said");    // parts of the last message
    QTest::addColumn<bool>("text_readable"); // the returned value: a Bible text is there
    // The KJV is in place before the WEB fails, so the message names the WEB with its package and
    // the importer's own error, while the return value is still true.
    QTest::newRow("the disk fills half-way")
        << all_listed
        << QByteArray("echo 'engKJV2006eb (King James Version)'\ncp \"$KJV_SOURCE\" \"$OUT/KJV.json\"\n"
                      "echo '  wrote KJV.json (1 verses)'\necho 'engWEB2015eb (World English Bible)'\n"
                      "echo 'orvane-import: could not write WEB.json: No space left on device' >&2\n"
                      "exit 1")
        << true << false << u"Import Incomplete"_s
        << QStringList{u"World English Bible (WEB.json, from the package sword-text-web)"_s,
                       u"could not write WEB.json: No space left on device"_s}
        << true;
    // The importer stops at its first module and writes nothing, so no text is readable and the
    // KJV is among those named as missing.
    QTest::newRow("a module fails")
        << all_listed
        << QByteArray("echo 'orvane-import: module \"engKJV2006eb\" could not be read' >&2\nexit 1")
        << true << false << u"Import Incomplete"_s
        << QStringList{u"King James Version (KJV.json, from the package sword-text-kjv)"_s,
                       u"module \"engKJV2006eb\" could not be read"_s}
        << false;
    // The script would succeed, so the message can only come from the failure to make the folder.
    QTest::newRow("the folder cannot be made")
        << all_listed << QByteArray("exit 0") << true << true << u"Import Incomplete"_s
        << QStringList{u"cannot be created"_s, u"King James Version (KJV.json"_s} << false;
    QTest::newRow("no module installed")
        << QByteArray("No SWORD modules are installed.\n") << QByteArray("exit 0") << true << false
        << u"Import Bible Texts"_s
        << QStringList{u"sudo apt-get install sword-text-kjv sword-text-web sword-text-sparv"_s}
        << false;
    // The answer is no, so the offer itself stays the last dialog recorded and its text can be
    // checked.
    QTest::newRow("some modules missing are named in the offer")
        << QByteArray("engKJV2006eb  [Biblical Texts]  King James Version\n")
        << QByteArray("exit 0") << false << false << u"Import Bible Texts"_s
        << QStringList{u"Not installed, so left out:"_s, u"sword-dict-naves"_s} << false;
}

void TestFirstStart::import_outcomes()
{
    QFETCH(QByteArray, listed);
    QFETCH(QByteArray, body);
    QFETCH(bool, answer);
    QFETCH(bool, out_under_a_file);
    QFETCH(QString, title);
    QFETCH(QStringList, said);
    QFETCH(bool, text_readable);
    QTemporaryDir tools;
    QTemporaryDir data;
    QFile(data.filePath(u"plain-file"_s)).open(QIODevice::WriteOnly);
    // A folder beneath a plain file cannot be created by any user, not even root, whom a read-only
    // folder would not stop.
    const QString out = out_under_a_file ? data.filePath(u"plain-file/texts"_s) : data.path();
    set_base_path(out);
    recorder.question_answers = {answer};

    const bool readable =
        offer_first_import(nullptr, {write_stand_in(tools, listed, body), out});
    // Reset before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave this row's path set for the next.
    set_base_path({});
    QCOMPARE(readable, text_readable);
    QCOMPARE(recorder.last().title, title);
    for (const QString &part : said)
        QVERIFY2(recorder.last().text.contains(part), qPrintable(recorder.last().text));
    if (text_readable) {
        VersionReadOptions options;
        options.directory = out;
        QVERIFY(read_version_file(u"KJV"_s, options));
    }
}

void TestFirstStart::cancel_keeps_what_was_imported()
{
    QTemporaryDir tools;
    QTemporaryDir data;
    set_base_path(data.path());
    recorder.question_answers = {true};
    // After the WEB's line the script hangs. `exec` puts sleep in the shell's own process, so
    // stopping the child stops the sleep as well, and no orphan is left holding the output pipes.
    const QString stand_in = write_stand_in(
        tools, all_listed,
        "echo 'engKJV2006eb (King James Version)'\ncp \"$KJV_SOURCE\" \"$OUT/KJV.json\"\n"
        "echo '  wrote KJV.json'\necho 'engWEB2015eb (World English Bible)'\nexec sleep 60");
    // The user presses Cancel once the first text is in.
    QTimer cancel;
    // offer_first_import returns only when the import is over, so the click has to come from a
    // timer that fires while it waits.
    cancel.setInterval(20);
    connect(&cancel, &QTimer::timeout, this, [&data] {
        if (!QFile::exists(data.filePath(u"KJV.json"_s)))
            return;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // The file exists as soon as cp creates it, perhaps before its text is complete.
            // Waiting for the progress to reach 1 as well puts the click after the first step.
            if (auto *progress = qobject_cast<QProgressDialog *>(widget);
                progress && progress->isVisible() && progress->value() >= 1) {
                if (auto *button = progress->findChild<QPushButton *>())
                    button->click();
            }
        }
    });
    cancel.start();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(offer_first_import(nullptr, {stand_in, data.path()}));
    QVERIFY2(timer.elapsed() < 30000, "Cancel did not stop the importer");
    set_base_path({});
    QCOMPARE(recorder.last().kind, u"information"_s);
    QCOMPARE(recorder.last().title, u"Import Cancelled"_s);
    QVERIFY(recorder.last().text.contains(u"World English Bible (WEB.json"_s));
    // A cancelled import lists only what is still missing, and the KJV had already come in.
    QVERIFY(!recorder.last().text.contains(u"King James Version (KJV.json"_s));
    VersionReadOptions options;
    options.directory = data.path();
    QVERIFY(read_version_file(u"KJV"_s, options));
}

void TestFirstStart::real_import_through_the_child_process()
{
    // ORVANE_BIN_DIR must name the folder that holds the built importer.
    const QString importer = QDir(qEnvironmentVariable("ORVANE_BIN_DIR")).filePath(u"orvane-import"_s);
    QTemporaryDir data;
    // Only the WEB is asked for, which leaves every other default text to be reported as missing.
    FirstImport import(importer, data.path(),
                       {u"--out"_s, data.path(), u"engWEB2015eb"_s});
    // Both spies are attached before start(), so no early signal is lost.
    QSignalSpy progressed(&import, &FirstImport::progressed);
    QSignalSpy finished(&import, &FirstImport::finished);
    import.start();
    QVERIFY(finished.wait(120000));
    const auto result = finished.first().first().value<FirstImportResult>();
    QCOMPARE(result.exit_code, 0);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(u'\n')));
    // The WEB came in, the texts not asked for are named as missing.
    QCOMPARE(result.missing.size(), default_texts().size() - 1);
    QVERIFY(std::none_of(result.missing.begin(), result.missing.end(),
                         [](const DefaultText &text) { return text.file == u"WEB.json"_s; }));
    QVERIFY(std::any_of(progressed.begin(), progressed.end(), [](const QList<QVariant> &signal) {
        return signal.at(0).toInt() == 1; // the WEB's module line read as its step
    }));
    VersionReadOptions options;
    options.directory = data.path();
    const auto web = read_version_file(u"WEB"_s, options);
    QVERIFY(web);
    // A whole Bible has about 31,100 verses, so this fails if the text was cut short.
    QVERIFY(web->size() > 31000);
}

// The tests look for widgets and click them, which needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
