// The content the program ships for the quiz and the random verse generator, checked against
// the King James Version (and the World English Bible the generator opens with) as the importer
// writes them from the installed modules: every cited verse must exist.

#include "media/core/quiz.h"
#include "media/core/random_verse.h"
#include "scripture/bible_reference.h"
#include "scripture/version_reader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// A file that can't be opened gives an empty array rather than failing here; the minimum counts in
// the tests are what a missing file runs into.
QByteArray shipped(const QString &name)
{
    QFile file(qEnvironmentVariable("ORVANE_SOURCE_DIR") + u"/data/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both ends are inclusive, and a single verse has first equal to last.
struct Range
{
    QString book;
    int chapter = 0;
    int first = 0;
    int last = 0;
};

// "1 John 3:16-18" gives book "1 John", chapter 3, verses 16 to 18; "John 3:16" gives 16 for both
// ends. Text of any other form gives nullopt.
std::optional<Range> parse_range(const QString &reference)
{
    // The first group may hold blanks and digits, so "Song of Solomon 2:4" splits at its last
    // blank. The anchors refuse text after the verse.
    static const QRegularExpression pattern(u"^(.+) (\\d+):(\\d+)(?:-(\\d+))?$"_s);
    const QRegularExpressionMatch m = pattern.match(reference);
    if (!m.hasMatch())
        return std::nullopt;
    const int first = m.captured(3).toInt();
    return Range{m.captured(1), m.captured(2).toInt(), first,
                 m.captured(4).isEmpty() ? first : m.captured(4).toInt()};
}

} // namespace

class TestMediaContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the tests and runs none of them if it fails, so they can rely
    // on both verse lists being filled.
    void initTestCase();
    void quiz_questions_cite_real_verses();
    void verse_list_resolves_in_each_version_data();
    void verse_list_resolves_in_each_version();

private:
    QTemporaryDir out;
    VerseList kjv;
    VerseList web;
};

void TestMediaContent::initTestCase()
{
    QProcess importer;
    importer.start(qEnvironmentVariable("ORVANE_BIN_DIR") + u"/orvane-import"_s,
                   {u"--out"_s, out.path(), u"engKJV2006eb"_s, u"engWEB2015eb"_s});
    // False on a timeout of two minutes and also when the program could not start; the exit code
    // means something only after this.
    QVERIFY(importer.waitForFinished(120000));
    QVERIFY2(importer.exitCode() == 0, importer.readAllStandardError().constData());
    VersionReadOptions options;
    options.directory = out.path();
    // A version that can't be read becomes an empty list, which the size checks below turn into a
    // failure.
    auto read = [&options](const QString &version) {
        LoadResult<VerseList> result = read_version_file(version, options);
        return result ? std::move(result).value() : VerseList{};
    };
    kjv = read(u"KJV"_s);
    web = read(u"WEB"_s);
    // The exact count catches a lost or doubled verse before a citation gets the blame.
    QCOMPARE(kjv.size(), std::size_t(31102));
    QVERIFY(web.size() > 31000);
}

// The same bytes are parsed twice: by the program's own parser, and directly with pugixml, which
// gives the raw references and a count to hold against the parser's.
void TestMediaContent::quiz_questions_cite_real_verses()
{
    const QByteArray xml = shipped(u"quiz.xml"_s);
    const std::vector<QuizQuestion> questions = parse_quiz_questions(xml, u"quiz.xml"_s);
    QVERIFY(questions.size() >= 100);

    pugi::xml_document document;
    QVERIFY(document.load_buffer(xml.constData(), std::size_t(xml.size())));
    std::size_t cited = 0;
    for (const pugi::xml_node &que : document.document_element().children("que")) {
        const QString question = QString::fromUtf8(que.child_value("text"));
        // child_value gives an empty string for a missing element, so a question without "ref"
        // fails the next check.
        const QString reference = QString::fromUtf8(que.child_value("ref"));
        QVERIFY2(!reference.isEmpty(), qPrintable(u"no verse for: "_s + question));
        QVERIFY2(verse_text_for_reference(kjv, reference).has_value(),
                 qPrintable(reference + u" does not exist, cited by: "_s + question));
        ++cited;
    }
    // Every question is usable: none is dropped for a missing or empty answer.
    QCOMPARE(cited, questions.size());
}

void TestMediaContent::verse_list_resolves_in_each_version_data()
{
    QTest::addColumn<bool>("use_kjv");
    QTest::newRow("KJV") << true;
    QTest::newRow("WEB") << false;
}

void TestMediaContent::verse_list_resolves_in_each_version()
{
    QFETCH(bool, use_kjv);
    const VerseList &verses = use_kjv ? kjv : web;
    const QStringList references = parse_verse_list(shipped(u"messages.json"_s));
    QVERIFY(references.size() >= 365);
    // A set drops duplicates, so equal sizes mean that no reference is listed twice.
    QCOMPARE(QSet<QString>(references.begin(), references.end()).size(), references.size());
    for (const QString &reference : references) {
        const std::optional<Range> range = parse_range(reference);
        QVERIFY2(range, qPrintable(reference));
        // The generator finds books by their name's ending: the passage it shows must be the
        // one of the book named, each verse of the range present.
        QStringList texts;
        // The expected text is built verse by verse: "Psalms 23:1-3" asks for 1, 2 and 3, and a
        // gap fails by its number.
        for (int verse = range->first; verse <= range->last; ++verse) {
            const std::optional<QString> text =
                get_verse_text(verses, range->book, range->chapter, verse);
            QVERIFY2(text, qPrintable(reference + u" lacks verse "_s + QString::number(verse)));
            texts << *text;
        }
        // The version name "V" is no part of the expected text, since a found passage ends with
        // its reference alone.
        QCOMPARE(compose_passage(verses, reference, u"V"_s),
                 texts.join(u' ').trimmed() + u"\n\n- "_s + reference);
    }
}

QTEST_GUILESS_MAIN(TestMediaContent)
#include "test_media_content.moc"
