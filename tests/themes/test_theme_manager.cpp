/*
 * Checks how the theme manager turns keys, display names and the files of the app folder into a
 * current theme, colours and a font family. The tests that depend on files follow one order:
 * create a TempAppDir, write the file to be read, and only then ask for a fresh manager, because
 * the theme is loaded while the manager is created. Messages on stderr are captured around a
 * single step, so each check knows which step wrote them. The manager is state shared by the whole
 * process, so it is reset after each test.
 */
#include "fresh_theme_manager.h"
#include "output_capture.h"
#include "temp_app_dir.h"
#include "themes/theme_manager.h"

#include <QDir>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using namespace orvane;
using orvane::test::OutputCapture;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString theme_file = u"current_theme.json"_s;

} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this slot after each test function and after each data row, also when a failed
    // check has returned early, so the reset cannot be skipped.
    void cleanup() { reset_theme_manager_for_tests(); }

    void table_keys_and_names_in_menu_order();
    void loading_current_theme_data();
    void loading_current_theme();
    void unknown_key_is_kept_but_styled_as_default();
    void set_theme_refuses_other_texts_data();
    void set_theme_refuses_other_texts();
    void set_theme_with_key_writes_and_notifies();
    void damaged_file_read_at_start_is_kept_aside_data();
    void damaged_file_read_at_start_is_kept_aside();
    void failed_save_keeps_new_theme();
    void colour_records_are_copies();
    void font_family_data();
    void font_family();
};

void TestThemeManager::table_keys_and_names_in_menu_order()
{
    // Both lists are filled in one pass, so the same position in each belongs to the same entry.
    // The order is part of the check: inserting or moving a theme means changing both expected
    // lists.
    QStringList keys;
    QStringList names;
    for (const ThemeEntry &entry : theme_manager().get_themes()) {
        keys << entry.key;
        names << entry.theme.name;
    }
    QCOMPARE(keys, (QStringList{u"default"_s, u"dark"_s, u"light"_s, u"matrix"_s, u"yellow_paper"_s,
                                u"royal_blue"_s, u"carnation"_s, u"ash"_s, u"mocha"_s, u"choco"_s,
                                u"army"_s, u"obsidian"_s, u"green"_s, u"red"_s,
                                u"high_contrast"_s}));
    QCOMPARE(names,
             (QStringList{u"Default"_s, u"Dark"_s, u"Light"_s, u"Matrix"_s, u"Yellow Paper"_s,
                          u"Royal Blue"_s, u"Carnation"_s, u"Ash"_s, u"Mocha"_s, u"Choco"_s,
                          u"Army"_s, u"Obsidian"_s, u"Green"_s, u"Red"_s, u"High Contrast"_s}));
    QCOMPARE(theme_display_names(), names);
    // The lookups go one way each. A key passed where a display name is wanted, or the reverse,
    // gives an empty string instead of being passed through.
    QCOMPARE(theme_key_for_display_name(u"Yellow Paper"_s), u"yellow_paper"_s);
    QCOMPARE(theme_key_for_display_name(u"yellow_paper"_s), QString());
    QCOMPARE(theme_display_name(u"royal_blue"_s), u"Royal Blue"_s);
    QCOMPARE(theme_display_name(u"Royal Blue"_s), QString());
}

void TestThemeManager::loading_current_theme_data()
{
    QTest::addColumn<QString>("file_name"); // empty: no file at all
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("reports_error");

    // The brackets balance, so this is well-formed apart from its depth of 100000. The "unclosed
    // nesting" row has the same depth but never closes.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // A null file name makes the test write nothing. The "empty file" row differs: there the file
    // exists with zero bytes, and that is reported as an error.
    QTest::newRow("no file is silent") << QString() << QByteArray() << u"default"_s << false;
    QTest::newRow("stored key") << theme_file << QByteArray(R"({"current_theme": "dark"})")
                                << u"dark"_s << false;
    QTest::newRow("name in other letter case is found")
        << u"Current_Theme.JSON"_s << QByteArray(R"({"current_theme": "ash"})") << u"ash"_s
        << false;
    QTest::newRow("other members ignored")
        << theme_file << QByteArray(R"({"x": [1, {}], "current_theme": "red", "y": null})")
        << u"red"_s << false;
    // An object without the member counts as no choice made and stays silent, while a member that
    // is present with a null or a number is reported.
    QTest::newRow("missing member is silent")
        << theme_file << QByteArray(R"({"theme": "dark"})") << u"default"_s << false;
    QTest::newRow("array") << theme_file << QByteArray(R"(["dark"])") << u"default"_s << true;
    QTest::newRow("invalid text") << theme_file << QByteArray("current_theme = dark")
                                  << u"default"_s << true;
    QTest::newRow("empty file") << theme_file << QByteArray() << u"default"_s << true;
    QTest::newRow("truncated object")
        << theme_file << QByteArray(R"({"current_theme": "da)") << u"default"_s << true;
    QTest::newRow("number value") << theme_file << QByteArray(R"({"current_theme": 5})")
                                  << u"default"_s << true;
    QTest::newRow("null value") << theme_file << QByteArray(R"({"current_theme": null})")
                                << u"default"_s << true;
    // The bytes FF and FE never occur in valid UTF-8, so the text is broken although its JSON
    // punctuation is complete.
    QTest::newRow("invalid UTF-8")
        << theme_file << QByteArray("{\"current_theme\": \"\xff\xfe\"}") << u"default"_s << true;
    // The explicit size of 5 is needed: without it the constructor would stop at the leading NUL
    // and the row would repeat the empty file.
    QTest::newRow("binary with NUL")
        << theme_file << QByteArray("\x00\x01{\x00}", 5) << u"default"_s << true;
    QTest::newRow("deeply nested array") << theme_file << deep << u"default"_s << true;
    QTest::newRow("unclosed nesting")
        << theme_file << QByteArray(100000, '[') << u"default"_s << true;
}

void TestThemeManager::loading_current_theme()
{
    QFETCH(QString, file_name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(bool, reports_error);

    test::TempAppDir dir;
    if (!file_name.isEmpty())
        dir.write(file_name, content);

    // The capture spans only the creation of the manager, so the output holds what loading wrote
    // and nothing else.
    OutputCapture capture(STDERR_FILENO);
    ThemeManager &manager = test::fresh_theme_manager();
    const QByteArray output = capture.finish();

    QCOMPARE(manager.get_current_theme(), expected);
    if (reports_error) {
        QVERIFY2(output.startsWith("Error loading theme: "), output.constData());
        // The prefix has 21 characters and sizeof adds the terminating NUL, giving 22. Prefix and
        // newline alone are also 22 bytes, so a longer output proves that at least one character
        // of a reason stands between them.
        QVERIFY(output.size() > int(sizeof("Error loading theme: ")));
        // One newline, placed at the end, means the report is a single line. A reason that itself
        // contained a line break would fail here.
        QCOMPARE(output.count('\n'), 1);
        QVERIFY(output.endsWith('\n'));
    } else {
        QCOMPARE(output, QByteArray());
    }
    // Reading never writes the file back.
    if (!file_name.isEmpty())
        QCOMPARE(dir.read(file_name), content);
}

// The stored key and the styling are separate: the unknown text remains the current theme, while
// colours and stylesheet fall back.
void TestThemeManager::unknown_key_is_kept_but_styled_as_default()
{
    test::TempAppDir dir;
    dir.write(theme_file, R"({"current_theme": "purple"})");
    ThemeManager &manager = test::fresh_theme_manager();
    QCOMPARE(manager.get_current_theme(), u"purple"_s);
    QCOMPARE(manager.get_theme_colors(), theme_colors(u"default"_s));
    QCOMPARE(manager.get_theme_colors().name, u"Default"_s);
    // Neither "purple" nor the key given here is in the table, so both sides take the fallback and
    // must give the same sheet.
    QCOMPARE(manager.get_stylesheet(), manager.get_stylesheet(u"default_but_unknown"_s));
}

// The rows are near misses of real keys. "Dark", "DARK" and "dark " would all pass if the
// comparison ignored case or trimmed blanks.
void TestThemeManager::set_theme_refuses_other_texts_data()
{
    QTest::addColumn<QString>("theme_name");
    QTest::newRow("display name") << u"Dark"_s;
    QTest::newRow("key in other case") << u"DARK"_s;
    QTest::newRow("display name with space") << u"Royal Blue"_s;
    QTest::newRow("key with blank") << u"dark "_s;
    QTest::newRow("empty") << QString();
}

void TestThemeManager::set_theme_refuses_other_texts()
{
    QFETCH(QString, theme_name);
    test::TempAppDir dir;
    // The layout over several lines differs from the single line that saving writes. Even a
    // rewrite with the same key "ash" would therefore show in the byte comparison at the end.
    const QByteArray stored = "{\n  \"current_theme\": \"ash\"\n}";
    dir.write(theme_file, stored);
    ThemeManager &manager = test::fresh_theme_manager();
    QSignalSpy spy(&manager, &ThemeManager::theme_changed);

    QVERIFY(!manager.set_theme(theme_name));
    QCOMPARE(manager.get_current_theme(), u"ash"_s);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(dir.read(theme_file), stored);
}

void TestThemeManager::set_theme_with_key_writes_and_notifies()
{
    test::TempAppDir dir;
    ThemeManager &manager = test::fresh_theme_manager();
    QSignalSpy spy(&manager, &ThemeManager::theme_changed);

    // No file exists yet, so this first save has to create it.
    QVERIFY(manager.set_theme(u"dark"_s));
    QCOMPARE(manager.get_current_theme(), u"dark"_s);
    QCOMPARE(dir.read(theme_file), QByteArray(R"({"current_theme": "dark"})"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), u"dark"_s);

    // The same key again still rewrites the file and notifies every window; a file damaged
    // meanwhile is kept aside, not written over.
    dir.write(theme_file, "overwritten");
    // The capture starts after the file was damaged, so the output belongs to this one save, which
    // must name the file it put aside.
    OutputCapture capture(STDERR_FILENO);
    QVERIFY(manager.set_theme(u"dark"_s));
    const QByteArray output = capture.finish();
    QCOMPARE(dir.read(theme_file), QByteArray(R"({"current_theme": "dark"})"));
    QCOMPARE(spy.count(), 2);
    const QStringList aside =
        QDir(dir.path()).entryList({theme_file + u".corrupt-*"_s}, QDir::Files);
    // The size is checked before first() is used, because a failed QCOMPARE returns from the test
    // and first() must not be called on an empty list.
    QCOMPARE(aside.size(), 1);
    QCOMPARE(dir.read(aside.first()), QByteArray("overwritten"));
    QVERIFY2(output.contains(aside.first().toUtf8()), output.constData());

    // The file is well-formed again at this point, so this save simply replaces its content.
    QVERIFY(manager.set_theme(u"yellow_paper"_s));
    QCOMPARE(dir.read(theme_file), QByteArray(R"({"current_theme": "yellow_paper"})"));

    // The choice survives a restart.
    QCOMPARE(test::fresh_theme_manager().get_current_theme(), u"yellow_paper"_s);
}

void TestThemeManager::damaged_file_read_at_start_is_kept_aside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("\x00\xff{\"current_theme\": \"da");
    QTest::newRow("JSON array") << QByteArray(R"(["dark"])");
    QTest::newRow("key not a text") << QByteArray(R"({"current_theme": 7})");
}

void TestThemeManager::damaged_file_read_at_start_is_kept_aside()
{
    QFETCH(QByteArray, content);
    test::TempAppDir dir;
    dir.write(theme_file, content);
    // One capture covers both the load and the save. The load error must come first in it, and the
    // name of the file kept aside must appear somewhere after the prefix.
    OutputCapture capture(STDERR_FILENO);
    ThemeManager &manager = test::fresh_theme_manager();
    QCOMPARE(manager.get_current_theme(), u"default"_s);
    // The first choice of a theme replaces the file, but the user's bytes stay beside it.
    QVERIFY(manager.set_theme(u"mocha"_s));
    const QByteArray output = capture.finish();
    QCOMPARE(dir.read(theme_file), QByteArray(R"({"current_theme": "mocha"})"));
    const QStringList aside =
        QDir(dir.path()).entryList({theme_file + u".corrupt-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(dir.read(aside.first()), content);
    QVERIFY2(output.startsWith("Error loading theme: "), output.constData());
    QVERIFY2(output.contains(aside.first().toUtf8()), output.constData());
}

void TestThemeManager::failed_save_keeps_new_theme()
{
    test::TempAppDir dir;
    // A folder in the file's place can be neither read nor replaced.
    QVERIFY(QDir(dir.path()).mkdir(theme_file));

    // Loading and saving get a capture each, so that either message can be checked as the start of
    // its own output.
    OutputCapture load_capture(STDERR_FILENO);
    ThemeManager &manager = test::fresh_theme_manager();
    QVERIFY(load_capture.finish().startsWith("Error loading theme: "));
    QCOMPARE(manager.get_current_theme(), u"default"_s);

    QSignalSpy spy(&manager, &ThemeManager::theme_changed);
    OutputCapture save_capture(STDERR_FILENO);
    // The result is stored and checked only after the capture has finished, so a failing check
    // cannot return while stderr is still redirected.
    const bool accepted = manager.set_theme(u"light"_s);
    const QByteArray output = save_capture.finish();
    QVERIFY(accepted);
    QVERIFY2(output.startsWith("Error saving theme: "), output.constData());
    QCOMPARE(output.count('\n'), 1);
    // A failed save is only reported: set_theme still returns true, the new theme is in force and
    // the signal is sent once.
    QCOMPARE(manager.get_current_theme(), u"light"_s);
    QCOMPARE(spy.count(), 1);
    QVERIFY(QFileInfo(dir.file(theme_file)).isDir());
}

void TestThemeManager::colour_records_are_copies()
{
    test::TempAppDir dir;
    ThemeManager &manager = test::fresh_theme_manager();
    QCOMPARE(manager.get_theme_colors().name, u"Default"_s);
    QCOMPARE(manager.get_theme_colors(u"dark"_s).name, u"Dark"_s);
    // A display name is not a key, so "Dark" gets the default colours just as an unknown key does.
    QCOMPARE(manager.get_theme_colors(u"Dark"_s).name, u"Default"_s);

    QList<ThemeEntry> themes = manager.get_themes();
    // Index 1 is "dark" only as long as the first entry is still there, so this change has to come
    // before removeFirst(). Both edits touch the local list alone.
    themes[1].theme.window_bg = u"#123456"_s;
    themes.removeFirst();
    Theme colors = manager.get_theme_colors(u"dark"_s);
    colors.text_fg = u"pink"_s;

    // All 15 entries must remain, with "dark" at position 1 in its own colours. If the getters
    // handed out shared records, the edits above would show up here.
    QCOMPARE(manager.get_themes().size(), 15);
    QCOMPARE(manager.get_themes().at(1).theme.window_bg, u"#1a1a1a"_s);
    QCOMPARE(manager.get_theme_colors(u"dark"_s).text_fg, u"green"_s);
}

void TestThemeManager::font_family_data()
{
    QTest::addColumn<QByteArray>("preferences"); // empty: no file
    QTest::addColumn<QString>("default_family");
    QTest::addColumn<QString>("installed_result"); // what an installed family yields
    QTest::addColumn<QString>("otherwise");        // what is returned when it is not installed

    const QString roboto = u"Roboto Condensed"_s;
    QTest::newRow("no preferences") << QByteArray() << roboto << QString() << roboto;
    // The default passed by the caller is returned as it is, with no check that such a font
    // exists.
    QTest::newRow("caller's default needs no installed font")
        << QByteArray() << u"No Such Family 7"_s << QString() << u"No Such Family 7"_s;
    QTest::newRow("empty family") << QByteArray(R"({"font_family": ""})") << roboto << QString()
                                  << roboto;
    QTest::newRow("null family") << QByteArray(R"({"font_family": null})") << roboto << QString()
                                 << roboto;
    QTest::newRow("number family")
        << QByteArray(R"({"font_family": 12})") << roboto << QString() << roboto;
    QTest::newRow("preferences not JSON")
        << QByteArray("{font_family: DejaVu Sans") << roboto << QString() << roboto;
    QTest::newRow("preferences an array")
        << QByteArray(R"(["DejaVu Sans"])") << roboto << QString() << roboto;
    QTest::newRow("uninstalled family")
        << QByteArray(R"({"font_family": "No Such Family 7"})") << roboto << QString() << roboto;
    // This row and the two alias rows depend on the machine. With DejaVu Sans installed the answer
    // is "DejaVu Sans", without it "Roboto Condensed".
    QTest::newRow("installed family")
        << QByteArray(R"({"theme": "dark", "font_family": "DejaVu Sans"})") << roboto
        << u"DejaVu Sans"_s << roboto;
    QTest::newRow("installed family, other case is not matched")
        << QByteArray(R"({"font_family": "dejavu sans"})") << roboto << QString() << roboto;
    // The stored name is translated before the lookup: "Trebuchet" yields "Trebuchet MS" if that
    // family is installed, and the default otherwise.
    QTest::newRow("Trebuchet alias")
        << QByteArray(R"({"font_family": "Trebuchet"})") << roboto << u"Trebuchet MS"_s << roboto;
    QTest::newRow("Comic Sans alias")
        << QByteArray(R"({"font_family": "Comic Sans"})") << roboto << u"Comic Sans MS"_s << roboto;
    QTest::newRow("alias is case-sensitive")
        << QByteArray(R"({"font_family": "trebuchet"})") << roboto << QString() << roboto;
}

void TestThemeManager::font_family()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QString, default_family);
    QFETCH(QString, installed_result);
    QFETCH(QString, otherwise);

    test::TempAppDir dir;
    if (!preferences.isEmpty())
        dir.write(u"preferences.json"_s, preferences);
    // An empty installed_result marks rows whose answer is the same on every machine, so the font
    // database is not asked for them.
    const bool installed =
        !installed_result.isEmpty() && QFontDatabase::families().contains(installed_result);
    QCOMPARE(test::fresh_theme_manager().get_font_family(default_family),
             installed ? installed_result : otherwise);
}

// QFontDatabase needs a GUI application object, which this macro creates when the GUI module is
// linked. The .moc include is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestThemeManager)
#include "test_theme_manager.moc"
