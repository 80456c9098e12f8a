// Verses with Strong's numbers read into their plain words, the tagged words' places and their
// numbers, typed numbers read as the lexicons key them, and the search by number.
#include "scripture/passage_search.h"
#include "scripture/strongs_tags.h"

#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// "word=H1,H2" for each tagged word, "@7=H3" for an untranslated marker at index 7.
QStringList described(const QString &plain, const std::vector<TaggedWord> &words)
{
    QStringList list;
    for (const TaggedWord &word : words) {
        QStringList numbers;
        for (const StrongsNumber &number : word.numbers)
            numbers << number.key();
        // A marker for an untranslated word has length 0 and so no text to show; its index is
        // printed instead, which also pins the place where it falls in the plain text.
        const QString where = word.length == 0 ? u'@' + QString::number(word.start)
                                               : plain.mid(word.start, word.length);
        list << where + u'=' + numbers.join(u',');
    }
    return list;
}

} // namespace

// Reading a verse is tested first, then typed numbers, then the search by number. The _data slots
// fill a table, and QTest runs the slot of the matching name once for each row. Tagged words are
// compared as text through described, so a failure shows the word, its numbers and, for a marker,
// its index.
class TestStrongsTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_verse_data();
    void read_verse();
    void parse_number_data();
    void parse_number();
    void search_by_number();
    void search_in_a_version_without_numbers_data();
    void search_in_a_version_without_numbers();
};

void TestStrongsTags::read_verse_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("words");

    // A tag belongs to the one word it touches: of "In the beginning{H7225}" only beginning
    // carries the number, and words without a tag are not listed.
    QTest::newRow("Genesis 1:1")
        << u"In the beginning{H7225} God{H430} created{H1254} the heaven{H8064} and{H853} the "
           "earth{H776}."_s
        << u"In the beginning God created the heaven and the earth."_s
        << QStringList{u"beginning=H7225"_s, u"God=H430"_s, u"created=H1254"_s,
                       u"heaven=H8064"_s,    u"and=H853"_s, u"earth=H776"_s};
    // Both should and perish carry G622 and each is listed on its own; equal numbers are not
    // merged. In "only begotten{G3439}" the tag marks begotten alone.
    QTest::newRow("John 3:16, one number on two words")
        << u"For{G1063} God{G2316} so{G3779} loved{G25} the world{G2889}, that{G5620} he "
           "gave{G1325} his{G846} only begotten{G3439} Son{G5207}, that{G2443} whosoever{G3956} "
           "believeth{G4100} in{G1519} him{G846} should{G622} not{G3361} perish{G622}, but{G235} "
           "have{G2192} everlasting{G166} life{G2222}."_s
        << u"For God so loved the world, that he gave his only begotten Son, that whosoever "
           "believeth in him should not perish, but have everlasting life."_s
        << QStringList{
               u"For=G1063"_s,        u"God=G2316"_s,   u"so=G3779"_s,   u"loved=G25"_s,
               u"world=G2889"_s,      u"that=G5620"_s,  u"gave=G1325"_s, u"his=G846"_s,
               u"begotten=G3439"_s,   u"Son=G5207"_s,   u"that=G2443"_s, u"whosoever=G3956"_s,
               u"believeth=G4100"_s,  u"in=G1519"_s,    u"him=G846"_s,   u"should=G622"_s,
               u"not=G3361"_s,        u"perish=G622"_s, u"but=G235"_s,   u"have=G2192"_s,
               u"everlasting=G166"_s, u"life=G2222"_s};
    // Tags that follow one another with nothing between them join on the same word, in the order
    // written: H7969, then H3967.
    QTest::newRow("two numbers on one word")
        << u"Mathusalam{H4968}, trescientos{H7969}{H3967} años{H8141}:"_s
        << u"Mathusalam, trescientos años:"_s
        << QStringList{u"Mathusalam=H4968"_s, u"trescientos=H7969,H3967"_s, u"años=H8141"_s};
    // Dropping {H3117} alone would leave two blanks after hoy. One goes with it, and the marker
    // gets index 16, where antes begins in the plain text.
    QTest::newRow("untranslated marker between blanks takes one blank")
        << u"lo que hace{H3336}{H6213} hoy {H3117} antes"_s << u"lo que hace hoy antes"_s
        << QStringList{u"hace=H3336,H6213"_s, u"@16=H3117"_s};
    // At either end no blank stays: the one after the first marker and the one before the last
    // both go. Index 11 equals the length of the plain text, so a marker may sit just past the
    // final character.
    QTest::newRow("untranslated markers first and last")
        << u"{H853} And the end {H1}"_s << u"And the end"_s
        << QStringList{u"@0=H853"_s, u"@11=H1"_s};
    // The opening bracket and quotation mark stay in the plain text but outside the word's range,
    // whereas the closing apostrophe of sons’ is inside it.
    QTest::newRow("punctuation before a word is not the word's, an apostrophe after is")
        << u"(the{H1} sons’{H1121} “wives{H802}"_s << u"(the sons’ “wives"_s
        << QStringList{u"the=H1"_s, u"sons’=H1121"_s, u"wives=H802"_s};
    QTest::newRow("a marker after punctuation stands for no word")
        << u"saying, “{H559}Hear"_s << u"saying, “Hear"_s << QStringList{u"@9=H559"_s};
    QTest::newRow("padded number read as the lexicon keys it")
        << u"God{H0430}"_s << u"God"_s << QStringList{u"God=H430"_s};
    // Braces that do not form a tag stay in the plain text and give no word. The rows from here on
    // break the form in different ways: no digits, five digits, another letter, zero, a blank, no
    // closing brace.
    QTest::newRow("empty number is text")
        << u"a{G} God{H430}"_s << u"a{G} God"_s << QStringList{u"God=H430"_s};
    QTest::newRow("number too long is text")
        << u"God{H99999} said{H559}"_s << u"God{H99999} said"_s << QStringList{u"said=H559"_s};
    QTest::newRow("unknown letter is text")
        << u"God{X12} said{H559}"_s << u"God{X12} said"_s << QStringList{u"said=H559"_s};
    QTest::newRow("zero is text") << u"God{H0}"_s << u"God{H0}"_s << QStringList{};
    QTest::newRow("blank inside is text") << u"God{ H430}"_s << u"God{ H430}"_s << QStringList{};
    // The reader must not run on to a later closing brace: reading from H430 to the brace after
    // H1254 would swallow created and its tag.
    QTest::newRow("unclosed brace is text, the word after it still tagged")
        << u"God{H430 created{H1254}"_s << u"God{H430 created"_s << QStringList{u"created=H1254"_s};
    QTest::newRow("unclosed brace at the end")
        << u"the earth{H7"_s << u"the earth{H7"_s << QStringList{};
    // {G} stays as text and ends at index 6, so the tag after it does not attach to God.
    QTest::newRow("a tag right after a malformed one stands for no word")
        << u"God{G}{H430}"_s << u"God{G}"_s << QStringList{u"@6=H430"_s};
    QTest::newRow("no tags") << u"Jesus wept."_s << u"Jesus wept."_s << QStringList{};
    QTest::newRow("empty") << QString() << QString() << QStringList{};
}

void TestStrongsTags::read_verse()
{
    QFETCH(QString, tagged);
    QFETCH(QString, plain);
    QFETCH(QStringList, words);
    const TaggedVerse verse = read_tagged_verse(tagged);
    QCOMPARE(verse.plain, plain);
    QCOMPARE(described(verse.plain, verse.words), words);
    // The mid call in described would quietly shorten a range that runs past the end, so the
    // bounds are checked here as well.
    for (const TaggedWord &word : verse.words)
        QVERIFY(word.start >= 0 && word.start + word.length <= verse.plain.size());
    // A lone untranslated marker counts as a tag, while braces that are mere text do not.
    QCOMPARE(has_strongs_tags(tagged), !words.isEmpty());
}

void TestStrongsTags::parse_number_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key"); // empty: not a number

    QTest::newRow("as the lexicon has it") << u"G26"_s << u"G26"_s;
    // The key has a capital letter and no padding, so g0026 and G26 lead to the same key.
    QTest::newRow("lower case, zeros") << u"g0026"_s << u"G26"_s;
    QTest::newRow("Hebrew with blanks") << u"  h157 "_s << u"H157"_s;
    QTest::newRow("highest") << u"H9999"_s << u"H9999"_s;
    QTest::newRow("letter only") << u"G"_s << QString();
    QTest::newRow("too large") << u"H99999"_s << QString();
    QTest::newRow("zero") << u"G0"_s << QString();
    QTest::newRow("other letter") << u"X12"_s << QString();
    QTest::newRow("sign") << u"G-1"_s << QString();
    QTest::newRow("blank inside") << u"G 26"_s << QString();
    QTest::newRow("a chapter reference") << u"John 3"_s << QString();
    QTest::newRow("a word") << u"Gog"_s << QString();
}

void TestStrongsTags::parse_number()
{
    QFETCH(QString, typed);
    QFETCH(QString, key);
    const std::optional<StrongsNumber> number = strongs_query(typed);
    QCOMPARE(number ? number->key() : QString(), key);
}

void TestStrongsTags::search_by_number()
{
    const VerseList verses = {
        {u"John"_s, 3, 16, u"For{G1063} God{G2316} so loved{G25} the world{G2889}"_s},
        {u"Genesis"_s, 22, 2, u"whom thou lovest{H157}, Isaac{H3327}"_s},
        {u"John"_s, 3, 35, u"The Father{G3962} loveth{G25} the Son{G5207}"_s},
        {u"1 John"_s, 4, 8, u"for God{G2316} is love{G26}"_s},
        {u"Acts"_s, 1, 1, u"all that Jesus{G2424} began{G756} both{G5037} to do{G4160}{G25}"_s},
        {u"John"_s, 3, 1, u"a man{G444} of the Pharisees{G5330}, named{G3686} {G25} Nicodemus"_s},
        {u"John"_s, 3, 2, u"by night{G3571}, and said{G125} unto him{G846}"_s}, // ends "25}"
        {u"Romans"_s, 5, 5, u"the love{g0025} of God"_s}, // padded, in lower case
        {u"Genesis"_s, 1, 2, u"the deep{H25}"_s},         // the other testament's 25
    };
    // The number must be compared as letter and whole number: G125 in John 3:2 and G26 in 1 John
    // 4:8 stay out, H25 in Genesis 1:2 differs by its letter alone, and g0025 in Romans 5:5
    // counts.
    const StrongsSearchResult result = search_by_strongs(verses, u"KJV_Strongs"_s, {u'G', 25});
    QCOMPARE(result.outcome, StrongsSearchResult::Outcome::Found);
    QStringList found;
    // The hits hold just the words with the number sought, but such a word keeps all its numbers,
    // so Acts 1:1 gives do=G4160,G25.
    for (const StrongsVerseMatch &match : result.verses) {
        found << u"%1 %2:%3 %4"_s.arg(match.verse->book_name)
                     .arg(match.verse->chapter)
                     .arg(match.verse->verse)
                     .arg(described(match.text.plain, match.hits).join(u' '));
    }
    // In Bible order, though the list has them otherwise; only the words with the number.
    QCOMPARE(found, (QStringList{u"John 3:1 @30=G25"_s, u"John 3:16 loved=G25"_s,
                                 u"John 3:35 loveth=G25"_s, u"Acts 1:1 do=G4160,G25"_s,
                                 u"Romans 5:5 love=G25"_s}));
    QCOMPARE(result.verses[1].text.plain, u"For God so loved the world"_s);

    // John 3:2 has G125, so a search that ignored the letter would find a verse here.
    const StrongsSearchResult none = search_by_strongs(verses, u"KJV_Strongs"_s, {u'H', 125});
    QCOMPARE(none.outcome, StrongsSearchResult::Outcome::NotFound);
    QCOMPARE(none.message.title, u"No Results"_s);
    QCOMPARE(none.message.text, u"No verses found for Strong's number: H125"_s);
    QVERIFY(none.verses.empty());
}

void TestStrongsTags::search_in_a_version_without_numbers_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    QTest::newRow("KJV") << u"KJV"_s << u"KJV carries no Strong's numbers; choose KJV_Strongs"_s;
    QTest::newRow("WEB") << u"WEB"_s << u"WEB carries no Strong's numbers; choose WEB_Strongs"_s;
    QTest::newRow("without a tagged form") << u"NET"_s << u"NET carries no Strong's numbers."_s;
    // The name already is that of the tagged form, so the message offers no other version to
    // choose.
    QTest::newRow("a tagged form's file without tags")
        << u"KJV_Strongs"_s << u"KJV_Strongs carries no Strong's numbers."_s;
}

void TestStrongsTags::search_in_a_version_without_numbers()
{
    QFETCH(QString, version);
    QFETCH(QString, message);
    // A brace that is no tag does not make the version a tagged one.
    const VerseList verses = {{u"John"_s, 3, 16, u"For God so loved{G} the world"_s}};
    // With no tag in the whole list the outcome is NoNumbers and not NotFound, so the user learns
    // that the version is the reason and not the number.
    const StrongsSearchResult result = search_by_strongs(verses, version, {u'G', 26});
    QCOMPARE(result.outcome, StrongsSearchResult::Outcome::NoNumbers);
    QCOMPARE(result.message.title, u"No Strong's Numbers"_s);
    QCOMPARE(result.message.text, message);
    QVERIFY(result.verses.empty());
}

QTEST_GUILESS_MAIN(TestStrongsTags)
#include "test_strongs_tags.moc"
