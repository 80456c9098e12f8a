/*
 * Checks count_words against version files written into a temporary app directory. The two
 * table-driven tests each take their rows from the slot with the same name plus _data, build the
 * file's bytes mostly through version_of, and write them before counting, since count_words is
 * given only a query and a version name. The last test instead runs the importer as a separate
 * process and counts in what it wrote.
 */
#include "temp_app_dir.h"
#include "tools/word_count.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Places every text in John 1 and numbers the verses from 1, so {"love", "beloved"} becomes verses
// 1 and 2. A null QString still gives a record with a "text" key, holding an empty string.
QByteArray version_of(const QStringList &texts)
{
    QJsonArray records;
    int verse = 0;
    for (const QString &text : texts)
        records.append(QJsonObject{{u"book_name"_s, u"John"_s},
                                   {u"chapter"_s, 1},
                                   {u"verse"_s, ++verse},
                                   {u"text"_s, text}});
    return QJsonDocument(QJsonObject{{u"verses"_s, records}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TestWordCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_verses_data();
    void counts_verses();
    void tells_the_result_data();
    void tells_the_result();
    void counts_the_real_kjv();
};

void TestWordCount::counts_verses_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("input");
    QTest::addColumn<qsizetype>("count");

    // "love" occurs in the first four: as a word, inside "beloved", three times in one verse, and
    // inside "Gloves". Counting verses gives 4, while counting occurrences would give 6.
    const QStringList love{u"God is love."_s,
                           u"This is my beloved Son."_s,
                           u"Love, love, LOVE!"_s,
                           u"Gloves."_s,
                           u"Hate."_s,
                           QString()};
    QTest::newRow("inside longer words, each verse once") << love << u"love"_s << qsizetype(4);
    QTest::newRow("capitals and blanks around") << love << u"  LoVe \t"_s << qsizetype(4);
    QTest::newRow("a phrase") << love << u"is my"_s << qsizetype(1);
    // Only the outer blanks of a query are dropped. The two inside must match exactly, so the
    // second verse, with a single blank, does not count.
    QTest::newRow("blanks inside count")
        << QStringList{u"my  beloved"_s, u"my beloved"_s} << u"my  beloved"_s << qsizetype(1);
    QTest::newRow("other scripts lower-cased")
        << QStringList{u"L'ÉTERNEL dit"_s, u"l'éternel"_s, u"ΘΕΟΣ"_s} << u"éternel"_s
        << qsizetype(2);
    // U+0130 lower-cases to a plain "i" followed by a combining dot. Nothing else in either verse
    // yields an "i", so the match must come from that letter.
    QTest::newRow("a letter that lower-cases into ASCII")
        << QStringList{u"\u0130STANBUL"_s, u"no"_s} << u"i"_s << qsizetype(1);
    // The dash and the accented letter make the verse non-ASCII, yet its ASCII capitals must still
    // be lower-cased.
    QTest::newRow("upper-case ASCII in a non-ASCII verse")
        << QStringList{u"LOVE — ÉTERNEL"_s} << u"love"_s << qsizetype(1);
}

void TestWordCount::counts_verses()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, input);
    QFETCH(qsizetype, count);
    const TempAppDir dir;
    dir.write(u"kjv.json"_s, version_of(texts));
    const WordCountOutcome outcome = count_words(input, u"KJV"_s);
    // The kind is compared first, so a failed read is reported as such and not as a wrong count.
    // The casts let a mismatch print as numbers.
    QCOMPARE(int(outcome.kind), int(WordCountOutcome::Kind::Counted));
    QCOMPARE(outcome.count, count);
}

void TestWordCount::tells_the_result_data()
{
    // Each row must stream its values in this column order; tells_the_result then fetches them by
    // name.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QByteArray two = version_of({u"love"_s, u"beloved"_s});
    const int counted = int(WordCountOutcome::Kind::Counted);
    const int failed = int(WordCountOutcome::Kind::Failed);
    // The message quotes the query lower-cased, so "Love" comes back as "love".
    QTest::newRow("found") << u"kjv.json"_s << two << u"KJV"_s << u"Love"_s << counted
                           << u"Word \"love\" found 2 times in KJV"_s;
    QTest::newRow("not found") << u"kjv.json"_s << two << u"KJV"_s << u"hate"_s << counted
                               << u"Word \"hate\" not found in KJV"_s;
    QTest::newRow("the reader's file name when the lower-cased one is missing")
        << u"polugdanska.json"_s << two << u"Polish"_s << u"love"_s << counted
        << u"Word \"love\" found 2 times in Polish"_s;
    // Only web.json is written, so KJV has no file to read. The error still spells the name
    // KJV.json, in capitals.
    QTest::newRow("missing file, named as the list shows it")
        << u"web.json"_s << two << u"KJV"_s << u"love"_s << failed
        << u"Error: KJV.json not found."_s;
    // The array is cut off, so parsing itself fails; the next two rows parse but have the wrong
    // shape, and get a different message.
    QTest::newRow("not JSON") << u"kjv.json"_s << QByteArray("{\"verses\": [") << u"KJV"_s
                              << u"love"_s << failed << u"Error decoding KJV.json."_s;
    QTest::newRow("no verses list")
        << u"kjv.json"_s << QByteArray(R"({"books": []})") << u"KJV"_s << u"love"_s << failed
        << u"Error reading file: Unknown JSON format for KJV"_s;
    // Records are numbered from 1 in the message, so the first one is record 1.
    QTest::newRow("a verse without text")
        << u"kjv.json"_s
        << QByteArray(R"({"verses": [{"book_name": "John", "chapter": 1, "verse": 1}]})")
        << u"KJV"_s << u"love"_s << failed
        << u"Error reading file: Verse record 1 of KJV: \"text\" is missing"_s;
    QTest::newRow("blank query") << u"kjv.json"_s << two << u"KJV"_s << u" \t "_s
                                 << int(WordCountOutcome::Kind::EmptyQuery) << QString();
}

void TestWordCount::tells_the_result()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, version);
    QFETCH(QString, input);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const TempAppDir dir;
    dir.write(file, bytes);
    const WordCountOutcome outcome = count_words(input, version);
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.text, text);
}

// Counts in the KJV the importer writes from the installed module; a file changed since the last
// count is counted anew.
void TestWordCount::counts_the_real_kjv()
{
    const TempAppDir dir;
    QProcess import;
    import.start(qEnvironmentVariable("ORVANE_BIN_DIR") + u"/orvane-import"_s,
                 {u"--out"_s, dir.path(), u"engKJV2006eb"_s});
    // False if the importer could not start or is still running after two minutes; the exit code
    // means something only once this has passed.
    QVERIFY(import.waitForFinished(120000));
    QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());

    QCOMPARE(count_words(u"Jesus wept"_s, u"KJV"_s).text,
             u"Word \"jesus wept\" found 1 times in KJV"_s);
    // Every verse with "beloved" also contains "love", so the 108 below are among these 546.
    QCOMPARE(count_words(u"love"_s, u"KJV"_s).count, qsizetype(546));
    QCOMPARE(count_words(u"beloved"_s, u"KJV"_s).count, qsizetype(108));

    // The count must fall from 546 to 1; an unchanged 546 would mean the earlier result was
    // reused.
    dir.write(u"KJV.json"_s, version_of({u"love"_s}));
    QCOMPARE(count_words(u"love"_s, u"KJV"_s).count, qsizetype(1));
}

QTEST_GUILESS_MAIN(TestWordCount)
#include "test_word_count.moc"
