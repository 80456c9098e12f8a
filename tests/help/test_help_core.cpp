/*
 * Checks the help code that needs no window: the falling characters of MatrixRain, the info files
 * made on demand, and the HTML of the credits page. The rain is given a width through
 * update_columns, then moved by animate with a height. Fresh drops are checked by their ranges,
 * while a recognisable drop planted with set_drop shows whether the model kept it or drew a new
 * one. The info files are tried in a temporary application folder.
 */
#include "help/credits_page.h"
#include "help/info_files.h"
#include "help/matrix_rain.h"
#include "temp_app_dir.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestHelpCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rain_columns_data();
    void rain_columns();
    void rain_draws_afresh_only_when_the_count_changes();
    void drop_starts_again_once_past_the_bottom();
    void rain_pool_and_green_levels();
    void info_file_placeholder_data();
    void info_file_placeholder();
    void info_file_created_only_when_missing();
    void credits_page_lists_every_version();
};

void TestHelpCore::rain_columns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // A column is 12 pixels wide and there are at least 10 of them: 500 / 12 gives 41, while 100 /
    // 12 gives 8 and is raised to 10.
    QTest::newRow("500 pixels") << 500 << 41;
    QTest::newRow("narrower than 120") << 100 << 10;
    QTest::newRow("zero") << 0 << 10;
    QTest::newRow("1200 pixels") << 1200 << 100;
}

void TestHelpCore::rain_columns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    MatrixRain rain;
    rain.update_columns(width);
    QCOMPARE(rain.columns(), columns);
    // Fresh drops start at or above the top edge, spread over 300 rows, so that they come into
    // view at different times.
    for (const MatrixRain::Drop &drop : rain.drop_data()) {
        QVERIFY(drop.position >= -300 && drop.position <= 0);
        // The position is a double because speeds are fractions, but a fresh drop starts on a
        // whole row.
        QCOMPARE(drop.position, double(qint64(drop.position)));
        QVERIFY(drop.length >= 20 && drop.length <= 40);
        QVERIFY(drop.speed >= 0.5 && drop.speed <= 1.5);
        QCOMPARE(drop.characters.size(), drop.length);
    }
}

void TestHelpCore::rain_draws_afresh_only_when_the_count_changes()
{
    // 5.5 is neither whole nor at most 0, so no fresh drop can have this position, and 30 equal
    // characters are as good as impossible to draw by chance.
    const MatrixRain::Drop marked{5.5, 30, 1.0, QString(30, u'x')};
    MatrixRain rain;
    rain.update_columns(500);
    rain.set_drop(0, marked);
    rain.update_columns(503); // still 41 columns
    QCOMPARE(rain.drop_data()[0].position, 5.5);
    QCOMPARE(rain.drop_data()[0].characters, marked.characters);

    rain.update_columns(520); // 43 columns: every drop starts afresh
    QCOMPARE(rain.columns(), 43);
    QVERIFY(rain.drop_data()[0].position <= 0);
    QVERIFY(rain.drop_data()[0].characters != marked.characters);
}

void TestHelpCore::drop_starts_again_once_past_the_bottom()
{
    // 600 pixels are 50 rows; a drop of 30 has passed once its position exceeds 80.
    MatrixRain rain;
    rain.update_columns(120);
    // At speed 1.0 the first step goes from 79 to 80, which is not yet past the limit. The second
    // would reach 81, so the drop is drawn afresh with a new position and new characters.
    rain.set_drop(0, {79.0, 30, 1.0, QString(30, u'x')});
    rain.animate(600);
    QCOMPARE(rain.drop_data()[0].position, 80.0);
    rain.animate(600);
    QVERIFY(rain.drop_data()[0].position <= 0);
    QVERIFY(rain.drop_data()[0].characters != QString(30, u'x'));
}

void TestHelpCore::rain_pool_and_green_levels()
{
    MatrixRain rain;
    QCOMPARE(rain.pool().size(), 1000);
    const QString allowed =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
        "!@#$%^&*()_+{}[]|:;<>,.?/~`αβγδεζηθικλμνξοπρστυφχψω"_s;
    int latin = 0;
    for (const QChar c : rain.pool()) {
        QVERIFY(allowed.contains(c));
        // Adds 1 for an ASCII letter or digit. Kana and Greek characters are letters to Qt too, so
        // the limit of 0x80 keeps them out.
        latin += c.unicode() < 0x80 && c.isLetterOrNumber();
    }
    // The pool is a random draw, so a band is checked rather than an exact number: roughly seven
    // in ten of the 1000 characters should be Latin letters or digits.
    QVERIFY2(latin > 600 && latin < 800, qPrintable(QString::number(latin)));

    QCOMPARE(MatrixRain::green_level(0, 600), 255);
    // The level falls evenly from 255 at the top to 0 at the bottom; halfway it is 127.5, cut to
    // 127.
    QCOMPARE(MatrixRain::green_level(300, 600), 127);
    QCOMPARE(MatrixRain::green_level(600, 600), 0);
}

void TestHelpCore::info_file_placeholder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    // The first letter is raised and the ending .txt is dropped; other endings stay, as the rows
    // below show.
    QTest::newRow("credits") << u"credits.txt"_s << u"Credits content goes here."_s;
    QTest::newRow("eula") << u"eula.txt"_s << u"Eula content goes here."_s;
    QTest::newRow("manual keeps its extension")
        << u"manual.html"_s << u"Manual.html content goes here."_s;
    QTest::newRow("read me") << u"readme.md"_s << u"Readme.md content goes here."_s;
}

void TestHelpCore::info_file_placeholder()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    // The qualified name is needed because this test method has the same name and would hide the
    // function.
    QCOMPARE(orvane::info_file_placeholder(file), line);
}

void TestHelpCore::info_file_created_only_when_missing()
{
    test::TempAppDir dir;
    const InfoFile created = ensure_info_file(u"eula.txt"_s);
    QVERIFY(created.error.isEmpty());
    QCOMPARE(created.path, dir.file(u"eula.txt"_s));
    QCOMPARE(dir.read(u"eula.txt"_s), QByteArray("Eula content goes here."));

    // Names are matched without regard to case: a request for help.txt finds Help.TXT, returns its
    // path as it is spelt on disk and leaves its content alone.
    dir.write(u"Help.TXT"_s, "the user's own help");
    QCOMPARE(ensure_info_file(u"help.txt"_s).path, dir.file(u"Help.TXT"_s));
    QCOMPARE(dir.read(u"Help.TXT"_s), QByteArray("the user's own help"));
}

void TestHelpCore::credits_page_lists_every_version()
{
    const QString html = get_credits_html();
    QCOMPARE(bible_version_credits().size(), std::size_t(50));
    QCOMPARE(additional_resource_credits().size(), std::size_t(2));
    // The 50 versions and the 2 additional resources share this class, which gives 52; the info
    // block counted next appears for the versions alone.
    QCOMPARE(html.count(u"class=\"bible-version\""_s), 52);
    QCOMPARE(html.count(u"class=\"bible-info\""_s), 50);
    int plain = 0;
    for (const CreditEntry &entry : bible_version_credits()) {
        QVERIFY2(!entry.info.isEmpty(), qPrintable(entry.heading));
        // Adds 1 for each entry with exactly this wording, so 7 of the 50 must carry a different
        // notice.
        plain += entry.copyright == u"Public Domain - No Copyright"_s;
    }
    QCOMPARE(plain, 43);
    QVERIFY(html.contains(u"Version: Early Access Beta orvl_eab_0.12"_s));
    QVERIFY(html.contains(u"For personal and ministry use"_s));
    QVERIFY(html.indexOf(u"• KJV - "_s) < html.indexOf(u"• Turkish - "_s));
}

QTEST_GUILESS_MAIN(TestHelpCore)
#include "test_help_core.moc"
