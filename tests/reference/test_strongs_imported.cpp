// The versions with Strong's numbers that orvane-import writes from the installed modules, read
// with the tag reader: every tagged word of the module is there, the words read are the untagged
// version's, every number has its lexicon entry, and the search by number finds what a direct
// count over the file finds.
#include "reference/lexicon_data.h"
#include "scripture/passage_search.h"
#include "scripture/strongs_tags.h"
#include "scripture/version_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Where the test data lie: the KJV with the lexicons, and the other tagged versions.
QString folder_of(const QString &version)
{
    // The prefix decides, so "KJV" and "KJV_Strongs" both come from the first folder, while "WEB",
    // "WEB_Strongs" and "Spanish" come from the second. A tagged version and its untagged partner
    // therefore have to lie in the same folder.
    return qEnvironmentVariable(version.startsWith(u"KJV"_s) ? "ORVANE_TEST_DATA_DIR"
                                                             : "ORVANE_TAGGED_DATA_DIR");
}

// Tells two failures apart: no value means that the file isn't there, which READ_OR_SKIP turns
// into a skip, while a file that is there but can't be read gives an empty list and lets the test
// go on to its checks.
std::optional<VerseList> read_version(const QString &version)
{
    VersionReadOptions options;
    options.directory = folder_of(version);
    // Asked before reading, because a failed read alone would not say whether the file was absent
    // or damaged.
    if (!QFile::exists(QDir(options.directory).filePath(version + u".json"_s)))
        return std::nullopt;
    LoadResult<VerseList> verses = read_version_file(version, options);
    if (!verses)
        return VerseList{};
    return std::move(*verses);
}

// The titles and speaker labels kept beside a tagged version.
QStringList title_texts(const QString &version)
{
    // Returns an empty list when the file is absent or isn't valid JSON. The callers then work on
    // the verses alone.
    QFile file(QDir(folder_of(version)).filePath(version + u"_titles.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    for (const QJsonValue &record : QJsonDocument::fromJson(file.readAll())[u"titles"].toArray())
        texts << record[u"text"].toString();
    return texts;
}

} // namespace

// The verses of an imported version, or the test skipped with what makes them.
#define READ_OR_SKIP(name, version)                                                                \
    const std::optional<VerseList> name = read_version(version);                                   \
    if (!name)                                                                                     \
    QSKIP(qPrintable(version + u".json is not imported; orvane-import makes it"_s))

// Each test runs once for every row of the function with its name plus "_data". The lexicons are
// read once and shared by the rows, while the version files are read again for each row.
class TestStrongsImported : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void every_tagged_word_kept_data();
    void every_tagged_word_kept();
    // Reuses the rows of the word count, so a version added there is also checked against the
    // lexicons. The test itself fetches only the "version" column.
    void every_tag_resolves_data() { every_tagged_word_kept_data(); }
    void every_tag_resolves();
    void search_agrees_with_a_count_over_the_file_data();
    void search_agrees_with_a_count_over_the_file();

private:
    // Set in initTestCase and only read afterwards. Either can be empty, so every_tag_resolves
    // checks both before it looks anything up.
    std::optional<GreekLexicon> greek;
    std::optional<HebrewLexicon> hebrew;
};

void TestStrongsImported::initTestCase()
{
    // Qt Test runs this once before the first test. Nothing is verified here, so a lexicon that
    // can't be read fails the one test that needs it and leaves the others running.
    const QDir data(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    greek = GreekLexicon::read(data.filePath(u"bible_strongsgreek.xml"_s)).lexicon;
    hebrew = HebrewLexicon::read(data.filePath(u"bible_strongshebrew.xml"_s)).lexicon;
}

void TestStrongsImported::every_tagged_word_kept_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("untagged");
    QTest::addColumn<int>("module_words"); // <w> elements with a Strong's number in the module
    QTest::addColumn<int>("distinct");     // -1: not counted
    QTest::addColumn<int>("left_out");     // words whose only number no lexicon can hold ("G11537")

    // These counts belong to the particular text of each module. A module with other tagging needs
    // new numbers here even when the importer works as before.
    QTest::newRow("KJV") << u"KJV_Strongs"_s << u"KJV"_s << 349308 << 14057 << 0;
    QTest::newRow("WEB") << u"WEB_Strongs"_s << u"WEB"_s << 698002 << 11113 << 0;
    QTest::newRow("Reina-Valera 1909") << u"Spanish_Strongs"_s << u"Spanish"_s << 390758 << -1 << 1;
}

// Walks the tagged and untagged versions side by side by index, comparing reference and words, and
// counts the tagged words on the way. The totals are then held against the module's own.
void TestStrongsImported::every_tagged_word_kept()
{
    QFETCH(QString, version);
    QFETCH(QString, untagged);
    QFETCH(int, module_words);
    QFETCH(int, distinct);
    QFETCH(int, left_out);
    READ_OR_SKIP(tagged, version);
    // A missing untagged version fails the test instead of skipping it, because the tagged one was
    // found in the same folder and has nothing to be compared with.
    const std::optional<VerseList> plain = read_version(untagged);
    QVERIFY2(plain, qPrintable(untagged + u".json is missing beside "_s + version));
    // Has to come before the loop, which uses one index for both lists and would otherwise run
    // past the end of a shorter untagged version.
    QCOMPARE(tagged->size(), plain->size());

    int words = 0;
    QSet<QString> numbers;
    // Adds to both totals by reference and serves the verses and the titles alike. A word with two
    // numbers raises the word count by one but can put two keys in the set; a number met again
    // changes nothing there.
    const auto count = [&](const TaggedVerse &read) {
        words += int(read.words.size());
        for (const TaggedWord &word : read.words) {
            for (const StrongsNumber &number : word.numbers)
                numbers.insert(number.key());
        }
    };
    QStringList differences;
    for (std::size_t i = 0; i < tagged->size(); ++i) {
        const Verse &verse = (*tagged)[i];
        const TaggedVerse read = read_tagged_verse(verse.text);
        count(read);
        const Verse &other = (*plain)[i];
        // Differences are collected instead of ending the test at the first, so the failure
        // message can show up to five of them and a shift reads differently from a single bad
        // verse.
        if (verse.book_name != other.book_name || verse.chapter != other.chapter ||
            verse.verse != other.verse || read.plain != other.text)
            differences << u"%1 %2:%3: %4 | %5"_s.arg(verse.book_name)
                               .arg(verse.chapter)
                               .arg(verse.verse)
                               .arg(read.plain, other.text);
    }
    // Titles count toward the module's total too. They have no untagged text to be compared with
    // here, so the check is that no opening brace of a tag is left in their words.
    for (const QString &title : title_texts(version)) {
        const TaggedVerse read = read_tagged_verse(title);
        QVERIFY2(!read.plain.contains(u'{'), qPrintable(title));
        count(read);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 5).join(u'\n')));
    qInfo("%s: %d tagged words, %lld distinct numbers", qPrintable(version), words,
          qlonglong(numbers.size()));
    // For the Reina-Valera row the reader must find 390757 words: the one left out brings the sum
    // to the module's 390758.
    QCOMPARE(words + left_out, module_words);
    if (distinct >= 0)
        QCOMPARE(int(numbers.size()), distinct);
}

void TestStrongsImported::every_tag_resolves()
{
    QFETCH(QString, version);
    READ_OR_SKIP(tagged, version);
    // Checked before the loop, since both lexicons are dereferenced there without another test.
    QVERIFY2(greek && hebrew, "the imported lexicons could not be read");
    QStringList texts = title_texts(version);
    for (const Verse &verse : *tagged)
        texts << verse.text;
    // Counts how often each number fails to resolve. An entry starts at 0 on first use, and the
    // map keeps its keys sorted, which gives the report a fixed order.
    QMap<QString, int> unresolved;
    for (const QString &text : std::as_const(texts)) {
        for (const TaggedWord &word : read_tagged_verse(text).words) {
            for (const StrongsNumber &number : word.numbers) {
                // The letter picks the lexicon: G goes to the Greek one and anything else to the
                // Hebrew. A null pointer means that there is no entry.
                const bool found = number.letter == u'G' ? greek->find(number) != nullptr
                                                         : hebrew->find(number) != nullptr;
                if (!found)
                    ++unresolved[number.key()];
            }
        }
    }
    QStringList report;
    for (auto it = unresolved.cbegin(); it != unresolved.cend(); ++it)
        report << u"%1 (%2 times)"_s.arg(it.key()).arg(it.value());
    // Printed before the verdict, so the summary appears in the log whether the row passes or
    // fails.
    qInfo("%s: %lld numbers without a lexicon entry%s", qPrintable(version),
          qlonglong(unresolved.size()),
          qPrintable(report.isEmpty() ? QString() : u": "_s + report.join(u", "_s)));
    QVERIFY2(unresolved.isEmpty(), qPrintable(report.join(u", "_s)));
}

void TestStrongsImported::search_agrees_with_a_count_over_the_file_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("first"); // the first verse found and its first word
    // The typed forms vary on purpose: "g0026" has a small letter and leading zeros, yet must lead
    // to the same number as "G26" in the last row.
    QTest::newRow("G26 in the KJV") << u"KJV_Strongs"_s << u"g0026"_s << u"Matthew 24:12 love"_s;
    QTest::newRow("H430 in the KJV") << u"KJV_Strongs"_s << u"H430"_s << u"Genesis 1:1 God"_s;
    QTest::newRow("H430 in the WEB") << u"WEB_Strongs"_s << u"h430"_s << u"Genesis 1:1 In"_s;
    QTest::newRow("G26 in the Reina-Valera")
        << u"Spanish_Strongs"_s << u"G26"_s << u"Matthew 24:12 caridad"_s;
}

// Gets the same answer in two ways, once through search_by_strongs on the parsed verses and once
// by counting tags in the raw file, so a fault in the parsing can't hide in both.
void TestStrongsImported::search_agrees_with_a_count_over_the_file()
{
    QFETCH(QString, version);
    QFETCH(QString, typed);
    QFETCH(QString, first);
    READ_OR_SKIP(verses, version);
    const std::optional<StrongsNumber> number = strongs_query(typed);
    QVERIFY(number);

    // The count straight from the file's bytes: the verse records and the tags in them.
    QFile file(QDir(folder_of(version)).filePath(version + u".json"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromUtf8(file.readAll());
    // Captures the value of each "text" member up to its closing quote. A backslash is taken
    // together with the character after it, so in "say \"hi\" now" the escaped quotes don't end
    // the capture. No space is allowed around the colon, so the pattern depends on the file being
    // written compactly.
    const QRegularExpression record(u"\"text\":\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    // The closing brace is part of what is sought, which keeps a number from matching a longer one
    // that starts with the same digits.
    const QString tag = u'{' + number->key() + u'}';
    int verses_with = 0;
    int tags = 0;
    for (const QRegularExpressionMatch &m : record.globalMatch(bytes)) {
        // A verse with the tag twice adds 1 to verses_with and 2 to tags.
        const int here = int(m.capturedView(1).count(tag));
        verses_with += here > 0 ? 1 : 0;
        tags += here;
    }

    const StrongsSearchResult result = search_by_strongs(*verses, version, *number);
    QCOMPARE(result.outcome, StrongsSearchResult::Outcome::Found);
    QCOMPARE(int(result.verses.size()), verses_with);
    int hits = 0;
    for (const StrongsVerseMatch &match : result.verses) {
        hits += int(match.hits.size());
        // A hit is a start and a length in the verse's plain text, not in its tagged form. The
        // range must lie inside that text, as the cut further down relies on it.
        for (const TaggedWord &word : match.hits)
            QVERIFY(word.start + word.length <= match.text.plain.size());
    }
    QVERIFY(hits <= tags); // a word that carries the number twice is one hit
    const StrongsVerseMatch &top = result.verses.front();
    // Builds the reference and cuts the first hit's word out of the plain text, giving for
    // instance "Matthew 24:12 love". This catches offsets that are in range but point at the wrong
    // word.
    QCOMPARE(u"%1 %2:%3 %4"_s.arg(top.verse->book_name)
                 .arg(top.verse->chapter)
                 .arg(top.verse->verse)
                 .arg(top.text.plain.mid(top.hits[0].start, top.hits[0].length)),
             first);
    qInfo("%s %s: %d verses, %d tagged words", qPrintable(version), qPrintable(number->key()),
          verses_with, hits);
}

// Only files and text are handled here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStrongsImported)
#include "test_strongs_imported.moc"
