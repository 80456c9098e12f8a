/*
 * Checks how preferences JSON becomes values and how values become a file. A table of JSON texts
 * goes through parse_json() and read_preference_update(), and each resulting field is compared
 * with a column, a sentinel standing for a field that was left out. The remaining file tests write
 * into a temporary directory, compare the bytes on disk and read them back. No state passes
 * between the tests, so they may run in any order.
 */
#include "reader/core/preferences_file.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

class TestPreferencesFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void update_checks_types_and_limits_data();
    void update_checks_types_and_limits();
    void a_top_level_that_is_not_an_object_changes_nothing();
    void forms_are_written_byte_exact();
    void an_unparsable_file_is_set_aside_before_it_is_replaced();
};

void TestPreferencesFile::update_checks_types_and_limits_data()
{
    // Expected values: -1 (or a null text) for "left unset".
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("font_size");
    // Three states in one int: -1 when the key gives no value, 0 for false and 1 for true.
    QTest::addColumn<int>("fullscreen");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("theme");
    // There is no "unset" here: a version always comes out, and KJV stands in when the JSON names
    // no usable one.
    QTest::addColumn<QString>("version");

    QTest::newRow("empty object: KJV")
        << QByteArray("{}") << -1 << -1 << QString() << QString() << u"KJV"_s;
    QTest::newRow("100 is limited to 48")
        << QByteArray(R"({"font_size": 100})") << 48 << -1 << QString() << QString() << u"KJV"_s;
    QTest::newRow("3 is raised to 8")
        << QByteArray(R"({"font_size": 3})") << 8 << -1 << QString() << QString() << u"KJV"_s;
    QTest::newRow("a text size is ignored")
        << QByteArray(R"({"font_size": "16"})") << -1 << -1 << QString() << QString() << u"KJV"_s;
    // 16.0 is a whole number, but it is written as a floating-point one, and the JSON type
    // decides, not the value.
    QTest::newRow("a float size is ignored")
        << QByteArray(R"({"font_size": 16.0})") << -1 << -1 << QString() << QString() << u"KJV"_s;
    // Read as a number, true would be 1 and end up raised to 8; the row expects the size to stay
    // unset instead.
    QTest::newRow("a boolean size is ignored")
        << QByteArray(R"({"font_size": true})") << -1 << -1 << QString() << QString() << u"KJV"_s;
    // This is 2^64 - 1. Forced into a signed 64-bit integer it would become -1 and give 8, the
    // wrong end of the range, so the limit must be applied before any narrowing.
    QTest::newRow("a huge size is limited, not wrapped")
        << QByteArray(R"({"font_size": 18446744073709551615})") << 48 << -1 << QString()
        << QString() << u"KJV"_s;
    QTest::newRow("a very negative size is raised")
        << QByteArray(R"({"font_size": -9223372036854775807})") << 8 << -1 << QString() << QString()
        << u"KJV"_s;
    // null counts as no value, unlike the 0 of the next row, which is a real "off".
    QTest::newRow("null switch is skipped")
        << QByteArray(R"({"fullscreen": null})") << -1 << -1 << QString() << QString() << u"KJV"_s;
    QTest::newRow("0 switches off")
        << QByteArray(R"({"fullscreen": 0})") << -1 << 0 << QString() << QString() << u"KJV"_s;
    // The switch goes by truth value and not by meaning: "no" is a text with characters in it, so
    // it switches on. Sizes are stricter, as "16" is ignored above.
    QTest::newRow("a non-empty text switches on")
        << QByteArray(R"({"fullscreen": "no"})") << -1 << 1 << QString() << QString() << u"KJV"_s;
    QTest::newRow("empty family and theme are skipped")
        << QByteArray(R"({"font_family": "", "theme": ""})") << -1 << -1 << QString() << QString()
        << u"KJV"_s;
    // A list is not unpacked, even when its one entry would be a valid family.
    QTest::newRow("family and theme of the wrong type are skipped")
        << QByteArray(R"({"font_family": ["Arial"], "theme": 5})") << -1 << -1 << QString()
        << QString() << u"KJV"_s;
    QTest::newRow("family and theme") << QByteArray(R"({"font_family": "Arial", "theme": "dark"})")
                                      << -1 << -1 << u"Arial"_s << u"dark"_s << u"KJV"_s;
    QTest::newRow("bible_version alone") << QByteArray(R"({"bible_version": "NET"})") << -1 << -1
                                         << QString() << QString() << u"NET"_s;
    // With both keys present, default_version is taken and bible_version is not looked at: WEB,
    // not NET.
    QTest::newRow("default_version wins")
        << QByteArray(R"({"default_version": "WEB", "bible_version": "NET"})") << -1 << -1
        << QString() << QString() << u"WEB"_s;
    // An empty text counts as missing, so the choice moves on to bible_version before it falls
    // back to KJV.
    QTest::newRow("an empty default_version gives way")
        << QByteArray(R"({"default_version": "", "bible_version": "NET"})") << -1 << -1 << QString()
        << QString() << u"NET"_s;
    QTest::newRow("a version of the wrong type gives KJV")
        << QByteArray(R"({"bible_version": 3})") << -1 << -1 << QString() << QString() << u"KJV"_s;
}

void TestPreferencesFile::update_checks_types_and_limits()
{
    QFETCH(QByteArray, json);
    QFETCH(int, font_size);
    QFETCH(int, fullscreen);
    QFETCH(QString, family);
    QFETCH(QString, theme);
    QFETCH(QString, version);

    // The parse result is dereferenced unchecked, so every row must hold well-formed JSON. Broken
    // text is tested through the file functions below.
    const std::optional<PreferenceUpdate> update = read_preference_update(*parse_json(json));
    // QVERIFY leaves the test on failure, which keeps the lines below from dereferencing an empty
    // optional.
    QVERIFY(update);
    QCOMPARE(update->font_size.value_or(-1), font_size);
    QCOMPARE(update->fullscreen ? int(*update->fullscreen) : -1, fullscreen);
    QCOMPARE(update->font_family.value_or(QString()), family);
    QCOMPARE(update->theme.value_or(QString()), theme);
    QCOMPARE(update->version, version);
}

void TestPreferencesFile::a_top_level_that_is_not_an_object_changes_nothing()
{
    // All four are valid JSON, so parsing succeeds and the refusal comes from
    // read_preference_update(). An empty object is different: it gives an update whose version is
    // KJV.
    for (const char *json : {"[1, 2]", "\"fullscreen\"", "14", "null"})
        QVERIFY2(!read_preference_update(*parse_json(json)), json);
}

// Fixes the layout of both forms: key order, two-space indent and no newline after the closing
// brace. They differ in the last key, default_version for the defaults and bible_version for a
// state saved with its version.
void TestPreferencesFile::forms_are_written_byte_exact()
{
    TempAppDir dir;
    const QString path = dir.file(u"preferences.json"_s);

    QCOMPARE(write_preferences_file(path, default_preferences()).error, QString());
    QCOMPARE(dir.read(u"preferences.json"_s),
             QByteArray("{\n"
                        "  \"fullscreen\": false,\n"
                        "  \"show_banner\": true,\n"
                        "  \"show_menubar\": true,\n"
                        "  \"show_module_bar\": true,\n"
                        "  \"font_size\": 14,\n"
                        "  \"font_family\": \"Roboto Condensed\",\n"
                        "  \"theme\": \"default\",\n"
                        "  \"default_version\": \"KJV\"\n"
                        "}"));

    // show_banner and show_module_bar are not assigned, so the expected "true" for them comes from
    // the defaults of WindowPreferences.
    WindowPreferences state;
    state.fullscreen = true;
    state.show_menubar = false;
    state.font_size = 20;
    state.font_family = u"Gar\u00e7on"_s;
    state.theme = u"royal_blue"_s;
    // Writes over the file from the first half; the comparison below would show any bytes left
    // from it.
    QCOMPARE(
        write_preferences_file(path, preferences_with_bible_version(state, u"Tok Pisin"_s)).error,
        QString());
    QCOMPARE(dir.read(u"preferences.json"_s), QByteArray("{\n"
                                                         "  \"fullscreen\": true,\n"
                                                         "  \"show_banner\": true,\n"
                                                         "  \"show_menubar\": false,\n"
                                                         "  \"show_module_bar\": true,\n"
                                                         "  \"font_size\": 20,\n"
                                                         "  \"font_family\": \"Gar\\u00e7on\",\n"
                                                         "  \"theme\": \"royal_blue\",\n"
                                                         "  \"bible_version\": \"Tok Pisin\"\n"
                                                         "}"));
}

void TestPreferencesFile::an_unparsable_file_is_set_aside_before_it_is_replaced()
{
    TempAppDir dir;
    // Cut off after the comma, so the text cannot be parsed although it starts like a real
    // preferences file.
    dir.write(u"preferences.json"_s, "{\"font_size\": 20,");
    QCOMPARE(read_preferences_file(dir.file(u"preferences.json"_s)), std::nullopt);

    const RewriteResult written =
        write_preferences_file(dir.file(u"preferences.json"_s), default_preferences());
    QCOMPARE(written.error, QString());
    // The write must report the move as well as succeed, since an empty error alone would not tell
    // that an old file was kept.
    QVERIFY(written.was_set_aside());
    QCOMPARE(read_preferences_file(dir.file(u"preferences.json"_s)), default_preferences());
    // The end of the name is left open by the pattern, so the test does not depend on how the copy
    // is numbered or dated.
    const QStringList aside =
        QDir(dir.path()).entryList({u"preferences.json.corrupt-*"_s}, QDir::Files);
    // Must come before first(), which needs a list with an entry.
    QCOMPARE(aside.size(), 1);
    // The copy holds the damaged text unchanged, so nothing the user had is lost.
    QCOMPARE(dir.read(aside.first()), QByteArray("{\"font_size\": 20,"));
}

QTEST_GUILESS_MAIN(TestPreferencesFile)
#include "test_preferences_file.moc"
