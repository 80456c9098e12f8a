/*
 * Checks how Bible references are found in plain text. The tests first hold reference_pattern to
 * its behaviour, alone and against a simpler form, then check the two functions that report
 * references: extract_references for a whole text and get_reference_at_cursor for a position in a
 * block. Blocks may be parted by Unicode line and paragraph separators, so the data use these
 * beside ordinary blanks.
 */
#include "scripture/reference_finder.h"

#include <QTest>

#include <random>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {
// A verse block as the text view holds it: reference, line break, text, two line breaks.
const QString LS = QString(QChar::LineSeparator);
const QString PS = QString(QChar::ParagraphSeparator);
} // namespace

class TestReferenceFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void white_space_includes_separators();
    void pattern_matches_as_written();
    void extract_references_data();
    void extract_references();
    void reference_at_cursor_data();
    void reference_at_cursor();
};

void TestReferenceFinder::white_space_includes_separators()
{
    // Capture 1 must keep the separator as it stands in the text. Turning it into a plain space is
    // left to extract_references, as the row with Amen and Jude shows.
    for (const QString &separator : {LS, PS, u"\u00a0"_s, u"\t"_s}) {
        const auto match = reference_pattern().match(u"Song"_s + separator + u"of Solomon"_s +
                                                     separator + u"2:1"_s);
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1), u"Song"_s + separator + u"of Solomon"_s);
        QCOMPARE(match.captured(2), u"2"_s);
    }
}

// The pattern in use is a faster form of this one; both must find the same matches.
void TestReferenceFinder::pattern_matches_as_written()
{
    // Capture 1 is the book with an optional number from 1 to 3; captures 2 and 3 are chapter and
    // verse. The Unicode option lets \s match separators such as U+2028, while A-Za-z still shuts
    // out letters such as é.
    const QRegularExpression written(u"([1-3]?\\s?[A-Za-z]+(?:\\s[A-Za-z]+)*)\\s(\\d+):(\\d+)"_s,
                                     QRegularExpression::UseUnicodePropertiesOption);
    const auto matches = [](const QRegularExpression &re, const QString &text) {
        QStringList found;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            // The position and the captures go into the string along with the text, so patterns
            // that find equal text at different places, or split it differently, do not compare
            // equal.
            found.append(u"%1@%2 [%3] %4:%5"_s.arg(m.captured(0))
                             .arg(m.capturedStart())
                             .arg(m.captured(1), m.captured(2), m.captured(3)));
        }
        return found;
    };

    // In the last text two blanks part the 1 from John. The pattern allows one, so the match
    // starts at the second blank, index 2, and leaves the number out.
    QStringList texts = {u"a1John 3:16"_s,   u"2 2 Kings 1:1"_s, u"John 3:16:17 Ruth 1:1:"_s,
                         u"x 12:3a 4 5:6"_s, u"Ps 23 1:2"_s,     u"1  John 1:9"_s};
    // Random texts over the characters that matter to the pattern; the seed is fixed.
    const QString alphabet = u"aZ123 9:."_s + LS + PS + u"\u00e9"_s;
    // The generator's output is fixed by the C++ standard but the distribution's is not, so
    // another standard library may build other texts from the same seed.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int j = 0; j < 30; ++j)
            text += alphabet[pick(random)];
        texts.append(text);
    }
    for (const QString &text : std::as_const(texts))
        QCOMPARE(matches(reference_pattern(), text), matches(written, text));
}

void TestReferenceFinder::extract_references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("references");
    QTest::newRow("one") << u"John 3:16"_s << QStringList{u"John 3:16"_s};
    QTest::newRow("book of three words")
        << u"Song of Solomon 2:1"_s << QStringList{u"Song of Solomon 2:1"_s};
    QTest::newRow("numbered book")
        << u"1 Corinthians 13:4"_s << QStringList{u"1 Corinthians 13:4"_s};
    QTest::newRow("numbered book without space")
        << u"2Kings 2:11"_s << QStringList{u"2Kings 2:11"_s};
    // The pattern takes words parted by single blanks as one book name, so it cannot tell see from
    // a part of the name.
    QTest::newRow("word glued before with one space")
        << u"see John 3:16"_s << QStringList{u"see John 3:16"_s};
    QTest::newRow("punctuation ends the book")
        << u"(see. John 3:16)"_s << QStringList{u"John 3:16"_s};
    QTest::newRow("verse blocks across separators")
        << u"John 3:16"_s + LS + u"For God so loved the world"_s + LS + LS + u"John 3:17"_s + LS +
               u"For God sent"_s + PS + u"1 John 1:9"_s + LS + u"If we confess"_s
        << QStringList{u"John 3:16"_s, u"John 3:17"_s, u"1 John 1:9"_s};
    QTest::newRow("one separator glues like one space")
        << u"Amen"_s + PS + u"Jude 1:1"_s << QStringList{u"Amen Jude 1:1"_s};
    QTest::newRow("repeats dropped, order kept")
        << u"Ruth 1:2; John 3:16; Ruth 1:2."_s << QStringList{u"Ruth 1:2"_s, u"John 3:16"_s};
    QTest::newRow("letters outside A to Z")
        << u"\u0418\u043e\u0430\u043d\u043d\u0430 3:16"_s << QStringList{};
    QTest::newRow("no space before chapter") << u"John3:16"_s << QStringList{};
    QTest::newRow("chapter only") << u"John 3"_s << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestReferenceFinder::extract_references()
{
    QFETCH(QString, text);
    QFETCH(QStringList, references);
    // The qualifier is needed because the test slot of the same name hides the free function here.
    QCOMPARE(orvane::extract_references(text), references);
}

void TestReferenceFinder::reference_at_cursor_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("reference"); // empty: none

    // Offsets:   0         10                          38        48
    const QString book = u"John 3:16"_s + LS + u"For God so loved the world"_s + LS + LS +
                         u"John 3:17"_s + LS + u"For God sent"_s;
    QTest::newRow("on the first reference") << book << 2 << u"John 3:16"_s;
    QTest::newRow("at the start of a match") << book << 0 << u"John 3:16"_s;
    QTest::newRow("at the end of a match") << book << 9 << u"John 3:16"_s;
    // Offset 20 lies between the reference ending at 9 and the one starting at 38, and the one
    // before it is taken.
    QTest::newRow("on a verse's text") << book << 20 << u"John 3:16"_s;
    QTest::newRow("on the second reference") << book << 40 << u"John 3:17"_s;
    QTest::newRow("after every match") << book << int(book.size()) << u"John 3:17"_s;
    QTest::newRow("beyond the text") << book << int(book.size()) + 5 << u"John 3:17"_s;

    const QString intro = u"Read this: Song of Solomon 2:1"_s;
    QTest::newRow("before every match") << intro << 3 << u"Song of Solomon 2:1"_s;
    // The first match ends at offset 8 and the second starts there, since the pattern takes the
    // blank before Ruth into its match.
    QTest::newRow("where one match ends and the next begins, the first wins")
        << u"Ruth 1:1 Ruth 1:2"_s << 8 << u"Ruth 1:1"_s;
    QTest::newRow("no reference") << u"In the beginning"_s << 3 << QString();
    QTest::newRow("empty block") << QString() << 0 << QString();
}

void TestReferenceFinder::reference_at_cursor()
{
    QFETCH(QString, block);
    QFETCH(int, offset);
    QFETCH(QString, reference);
    const auto found = get_reference_at_cursor(block, offset);
    QCOMPARE(found.value_or(QString()), reference);
    // value_or turns a missing result into an empty string, so this line tells no reference from
    // one that is present but empty.
    QCOMPARE(found.has_value(), !reference.isEmpty());
}

QTEST_GUILESS_MAIN(TestReferenceFinder)
#include "test_reference_finder.moc"
