// The trivia articles the program ships, checked against the imported King James text: every
// verse an article cites exists, and the words each article's checks quote stand in that verse.
#include "reference/commentary_pages.h"
#include "reference/named_entries.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <pugixml.hpp>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Returns an empty array when the file cannot be opened, which initTestCase() turns into a
// failure. The path starts from an environment variable that must be set when the test runs.
QByteArray shipped_file()
{
    QFile file(qEnvironmentVariable("ORVANE_SOURCE_DIR") + u"/data/trivias.xml"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Maps curly single quotes to the straight one and drops case. Both the verse and the quoted words
// pass through it, so "God’s" in a check matches "GOD'S" in the text.
QString normalized(QString text)
{
    return text.replace(u'\u2019', u'\'').replace(u'\u2018', u'\'').toLower();
}

} // namespace

class TestTriviaContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void articles_read_as_the_window_reads_them();
    void every_citation_is_a_kjv_verse();
    void checked_words_stand_in_their_verses();

private:
    QHash<QString, QString> kjv; // "John 3:16" -> text
    // The raw file, read once in initTestCase() and parsed anew by each test that needs it.
    QByteArray bytes;
    // Per article, the references its text cites.
    QHash<QString, QSet<QString>> cited;
};

// QTest calls this before the tests and runs none of them if it fails, so they can take the file
// and the verses as present.
void TestTriviaContent::initTestCase()
{
    bytes = shipped_file();
    QVERIFY(!bytes.isEmpty());
    VersionReadOptions options;
    options.directory = qEnvironmentVariable("ORVANE_TEST_DATA_DIR");
    const LoadResult<VerseList> verses = read_version_file(u"KJV"_s, options);
    QVERIFY2(verses.has_value(), qPrintable(verses.error_message()));
    // The key has to be put together exactly as the references in the citation test are, since
    // both are compared as plain strings.
    for (const Verse &verse : *verses)
        kjv.insert(u"%1 %2:%3"_s.arg(verse.book_name).arg(verse.chapter).arg(verse.verse),
                   verse.text);
}

void TestTriviaContent::articles_read_as_the_window_reads_them()
{
    const NamedEntryFile file = parse_named_entries(bytes, "trivia");
    QVERIFY2(file.ok(), qPrintable(file.error));
    QVERIFY(file.entries.size() >= 40);
    QSet<QString> titles;
    for (const NamedEntry &entry : file.entries) {
        QVERIFY2(!titles.contains(entry.name), qPrintable(entry.name)); // a repeat would hide one
        titles.insert(entry.name);
        QVERIFY2(!entry.text.trimmed().isEmpty(), qPrintable(entry.name));
    }
}

void TestTriviaContent::every_citation_is_a_kjv_verse()
{
    // "Book C:V", "Book C:V-W": the book must be one of the sixty-six, written out.
    static const QRegularExpression numbers(u"(\\d+):(\\d+)(?:-(\\d+))?"_s);
    const NamedEntryFile file = parse_named_entries(bytes, "trivia");
    for (const NamedEntry &entry : file.entries) {
        const QString text = parse_html(entry.text);
        QSet<QString> refs;
        for (auto it = numbers.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString before = text.left(match.capturedStart());
            QString book;
            // One book name can be the tail of another, as John is of 1 John, so the first name
            // that fits is not enough. Keeping the longest name that stands right before the
            // numbers picks the full one.
            for (const QStringView name : BOOK_ORDER) {
                if (before.endsWith(name.toString() + u' ') && name.size() > book.size())
                    book = name.toString();
            }
            // An abbreviated or misspelt book leaves the name empty and fails here, before a
            // reference without a book could be looked up.
            QVERIFY2(!book.isEmpty(), qPrintable(entry.name + u": "_s + match.captured()));
            const int chapter = match.captured(1).toInt();
            const int first = match.captured(2).toInt();
            // Without a second number the range is one verse long, so the loop below runs once.
            const int last = match.hasCaptured(3) ? match.captured(3).toInt() : first;
            // A range has to stay within a chapter. "John 3:16-4:2" would be matched as 3:16-4,
            // that is from 16 to 4, and fail here.
            QVERIFY2(first <= last, qPrintable(entry.name + u": "_s + match.captured()));
            // A range is entered verse by verse: "John 3:16-18" adds three references. A check may
            // therefore name a verse from the middle of a range.
            for (int verse = first; verse <= last; ++verse) {
                const QString ref = u"%1 %2:%3"_s.arg(book).arg(chapter).arg(verse);
                QVERIFY2(kjv.contains(ref), qPrintable(entry.name + u": no verse "_s + ref));
                refs.insert(ref);
            }
        }
        QVERIFY2(!refs.isEmpty(), qPrintable(entry.name + u" cites no verse"_s));
        // The next test depends on this map. QTest runs the functions in the order they are
        // declared, so the citations have to be collected first.
        cited.insert(entry.name, refs);
    }
}

void TestTriviaContent::checked_words_stand_in_their_verses()
{
    // Fails when the citation test has not run or collected nothing, for instance when this
    // function is started alone.
    QVERIFY(!cited.isEmpty());
    pugi::xml_document document;
    QVERIFY(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    // Reads the XML directly because the check elements are needed here. Only trivia elements
    // directly below the root are visited.
    for (const pugi::xml_node &article : document.document_element().children("trivia")) {
        const QString title = QString::fromUtf8(article.attribute("name").value());
        int checks = 0;
        for (const pugi::xml_node &check : article.children("check")) {
            ++checks;
            const QString ref = QString::fromUtf8(check.attribute("ref").value());
            const QString words = QString::fromUtf8(check.text().get());
            // The reference must be spelled as the citation test builds it, one verse at a time. A
            // range such as "John 3:16-18" is not in the set.
            QVERIFY2(cited.value(title).contains(ref),
                     qPrintable(title + u": checks an uncited "_s + ref));
            QVERIFY2(normalized(kjv.value(ref)).contains(normalized(words)),
                     qPrintable(title + u": "_s + ref + u" does not say \""_s + words + u'"'));
        }
        // An article without checks would pass the loop above untested, so at least one is
        // required.
        QVERIFY2(checks > 0, qPrintable(title + u" has no check"_s));
    }
}

QTEST_GUILESS_MAIN(TestTriviaContent)
#include "test_trivia_content.moc"
