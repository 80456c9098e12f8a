// The Strong's lexicons as the windows read them: labels, entry lines, search, sort, and files
// that must be refused.

#include "reference/lexicon_data.h"
#include "reference/strongs_lookup.h"
#include "temp_app_dir.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// greek.xml: entries at two depths, a skipped "Not Used", one spelt in other letters, one
// without "greek", one with an empty transliteration and a label that comes twice.
// hebrew.xml: H1 with its three notes, an exegesis whose "w" is followed by a "from" text, an
// entry without ID, one without "w", one with an empty xlit, and items at two depths.
QByteArray fixture(const QString &name)
{
    // The name is joined to the lexicon folder under the shared fixture directory, so callers pass
    // only the bare file name.
    QFile file(test::fixture_dir() + u"/lexicon/"_s + name);
    // qFatal ends the whole test program, so a missing fixture can't pass for an empty file, which
    // the parsers would refuse and some tests expect.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The default argument is evaluated at each call, so every greek() reads and parses the file anew
// and no test sees another's lexicon. Bytes passed in have to be acceptable to the parser: a
// refusal ends the program with the parser's error. Tests that expect a refusal call
// GreekLexicon::parse themselves.
GreekLexicon greek(const QByteArray &bytes = fixture(u"greek.xml"_s))
{
    LexiconFile<GreekLexicon> file = GreekLexicon::parse(bytes);
    if (!file.lexicon)
        qFatal("fixture refused: %s", qPrintable(file.error));
    // The lexicon is moved out of the optional in the local result, which is dropped on return
    // anyway.
    return std::move(*file.lexicon);
}

// Works as greek() does for the other testament. Tests also pass inline documents here when
// hebrew.xml lacks the case they need.
HebrewLexicon hebrew(const QByteArray &bytes = fixture(u"hebrew.xml"_s))
{
    LexiconFile<HebrewLexicon> file = HebrewLexicon::parse(bytes);
    if (!file.lexicon)
        qFatal("fixture refused: %s", qPrintable(file.error));
    return std::move(*file.lexicon);
}

// Drops the fonts and keeps the order, so that a whole view can be compared with one string list.
// Tests that care about fonts look at the EntryLine values directly.
QStringList texts(const std::vector<EntryLine> &lines)
{
    QStringList result;
    for (const EntryLine &line : lines)
        result.append(line.text);
    return result;
}

} // namespace

// Every private slot is a test of its own. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and fetches the columns
// by name; a renamed column has to be changed in both.
class TestLexiconData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void greek_labels()
    {
        // The file's order and its repeated label survive in loaded_labels(), which has five
        // labels here. The entries are keyed by label, so G10 appears there once and four remain.
        const GreekLexicon lexicon = greek();
        const QStringList loaded = {u"G25 - agapáō"_s, u"not used"_s, u"G2"_s,
                                    u"G10 - agenealógētos"_s, u"G10 - agenealógētos"_s};
        QCOMPARE(lexicon.loaded_labels(), loaded);
        QCOMPARE(lexicon.entries().labels(), (QStringList{u"G25 - agapáō"_s, u"not used"_s, u"G2"_s,
                                                          u"G10 - agenealógētos"_s}));
        // The later of two equal labels is the one shown.
        QCOMPARE(lexicon.find(u"G10 - agenealógētos"_s)->kjv_def, u"second"_s);
        // Without a "greek" element the optional stays empty and the label is the bare number,
        // with no " - " after it.
        QVERIFY(!lexicon.find(u"G2"_s)->greek.has_value());
    }

    // Looks entries up by number instead of by the full label, so the transliteration need not be
    // known.
    void entry_of_a_number()
    {
        const GreekLexicon lexicon = greek();
        QCOMPARE(lexicon.find(StrongsNumber{u'G', 25})->strongs, u"G25 - agapáō"_s);
        // G25 stands earlier in the file and begins with the same characters, but it has a "greek"
        // element. Finding an entry without one shows that the whole number is compared, not a
        // prefix.
        QVERIFY(!lexicon.find(StrongsNumber{u'G', 2})->greek.has_value()); // a bare number label
        // Of two equal labels the later record; a number of the other testament has none.
        QCOMPARE(lexicon.find(StrongsNumber{u'G', 10})->kjv_def, u"second"_s);
        // Number 25 exists in this lexicon, but only under G, so the letter has to match as well.
        // G26 has the right letter and no entry; both give a result that tests false.
        QVERIFY(!lexicon.find(StrongsNumber{u'H', 25}));
        QVERIFY(!lexicon.find(StrongsNumber{u'G', 26}));

        // Labels with padded numbers are found by the number, the first of two in the file.
        const HebrewLexicon padded =
            hebrew(R"(<osis><div type="entry"><w ID="H0430" xlit="'elohiym"/></div>)"
                   R"(<div type="entry"><w ID="H430" xlit="later"/></div>)"
                   R"(<div type="entry"><w ID="H1" xlit="'ab"/></div></osis>)");
        // "H0430 - 'elohiym" and "H430 - later" are different labels, so neither replaces the
        // other, yet both stand for number 430. The first in the file wins here, unlike equal
        // labels, where the later record wins.
        QCOMPARE(padded.find(StrongsNumber{u'H', 430})->label, u"H0430 - 'elohiym"_s);
        QCOMPARE(padded.find(StrongsNumber{u'H', 1})->xlit, u"'ab"_s);
        QVERIFY(!padded.find(StrongsNumber{u'H', 2}));
    }

    // Each row lists the full view of one entry: heading, blank line, label, Greek, pronunciation
    // and the two definitions. All seven lines are present even when their values are empty.
    void greek_entry_view_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        // The blank after "perhaps from" belongs to the expected text: the definition isn't
        // trimmed at its end.
        QTest::newRow("accents stripped in the heading, ':--' removed, leading text only")
            << u"G25 - agapáō"_s
            << QStringList{u"agapao"_s,
                           QString(),
                           u"Strongs: G25 - agapáō"_s,
                           u"Greek: ἀγαπάω (agapáō)"_s,
                           u"Pronunciation: ag-ap-ah'-o"_s,
                           u"Strongs Definition: perhaps from "_s,
                           u"KJV Definition: (be-)love(-ed). CompareG5368."_s};
        // The two blanks in "Greek:  ()" are right. One follows the colon and one precedes the
        // bracket, with the empty spelling between them.
        QTest::newRow("no greek element") << u"G2"_s
                                          << QStringList{QString(),
                                                         QString(),
                                                         u"Strongs: G2"_s,
                                                         u"Greek:  ()"_s,
                                                         u"Pronunciation: "_s,
                                                         u"Strongs Definition: no Greek element"_s,
                                                         u"KJV Definition: "_s};
        // The heading comes from the transliteration, so it is empty here although the Greek
        // spelling "x" is present.
        QTest::newRow("empty transliteration") << u"not used"_s
                                               << QStringList{QString(),
                                                              QString(),
                                                              u"Strongs: not used"_s,
                                                              u"Greek: x ()"_s,
                                                              u"Pronunciation: "_s,
                                                              u"Strongs Definition: "_s,
                                                              u"KJV Definition: "_s};
    }

    void greek_entry_view()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        const GreekLexicon lexicon = greek();
        // The result of find() is dereferenced unchecked, so each row's label must exist in
        // greek.xml, accents included.
        const std::vector<EntryLine> shown = GreekLexicon::entry_lines(*lexicon.find(label));
        QCOMPARE(texts(shown), lines);
        // The heading font belongs to the first line even when its text is empty, as in the last
        // two rows. Index 2 is the "Strongs:" line, the first after the blank.
        QCOMPARE(shown.front().font, EntryLine::Font::Heading);
        QCOMPARE(shown[2].font, EntryLine::Font::View);
    }

    void greek_search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        // The label holds "agapáō", which doesn't contain "agapao"; the match comes from comparing
        // with the text that has lost its marks.
        QTest::newRow("plain letters through the cleaned form")
            << u"agapao"_s << QStringList{u"G25 - agapáō"_s};
        QTest::newRow("accents through the label") << u"agapáō"_s << QStringList{u"G25 - agapáō"_s};
        QTest::newRow("upper case") << u"AGAPAO"_s << QStringList{u"G25 - agapáō"_s};
        // The query matches any part of a label, so "g2" finds G25 as well as G2. A lookup by
        // StrongsNumber would give G2 alone.
        QTest::newRow("digits, duplicate listed once")
            << u"g2"_s << QStringList{u"G25 - agapáō"_s, u"G2"_s};
        // The label does have a blank before "agapáō", but with the accents; the cleaned form has
        // no accents but no blanks either. Neither contains the query with its leading blank.
        QTest::newRow("not trimmed") << u" agapao"_s << QStringList{};
        // The result comes from the labels held once each: G10 is listed a single time although
        // the file has it twice.
        QTest::newRow("empty lists all in map order")
            << QString()
            << QStringList{u"G25 - agapáō"_s, u"not used"_s, u"G2"_s, u"G10 - agenealógētos"_s};
    }

    void greek_search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        QCOMPARE(greek().search(query), labels);
    }

    void clean_translit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // The letter ṓ carries both a macron and an acute, and both must go to leave a plain "o".
        // The blank inside the text is dropped too, not only those at the ends.
        QTest::newRow("blanks, case, acute and macron") << u"Aarṓn ho"_s << u"aaronho"_s;
        // Precomposed letters have to be decomposed before their marks can be removed: ἀ is one
        // character until then. The Greek base letters stay Greek and aren't turned into Latin
        // ones.
        QTest::newRow("breathing marks of precomposed Greek") << u"ἀγαπάω"_s << u"αγαπαω"_s;
        // The apostrophe is a character of its own and not a combining mark, so it stays.
        QTest::newRow("Hebrew-style transliteration") << u"'ĕlôhîym"_s << u"'elohiym"_s;
        // This mark takes two UTF-16 units. Looking at single QChars would see two surrogates and
        // keep them; the category has to be asked for the whole code point.
        QTest::newRow("a mark beyond the first plane")
            << u"a\U0001D167b"_s << u"ab"_s; // MUSICAL SYMBOL COMBINING TREMOLO-1 is Mn
    }

    void clean_translit()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(orvane::clean_translit(text), cleaned);
    }

    void sort_labels_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("sorted"); // empty: refused, nothing reordered
        // By text G10 and G100 would come before G2; by number the order is 2, 2, 10, 100. The two
        // G2 labels differ only after the number, which makes their order visible.
        const QStringList mixed = {u"G100 - a"_s, u"G2 - b"_s, u"G10 - c"_s, u"G2 - d"_s};
        QTest::newRow("numbers, not text order; ties keep their order")
            << mixed << int(SortOrder::Ascending)
            << QStringList{u"G2 - b"_s, u"G2 - d"_s, u"G10 - c"_s, u"G100 - a"_s};
        // Descending isn't the ascending result reversed: that would put "G2 - d" before "G2 - b".
        QTest::newRow("descending, ties still in map order")
            << mixed << int(SortOrder::Descending)
            << QStringList{u"G100 - a"_s, u"G10 - c"_s, u"G2 - b"_s, u"G2 - d"_s};
        QTest::newRow("a label without a number refuses the sort")
            << QStringList{u"G2"_s, u"not used"_s} << int(SortOrder::Ascending) << QStringList{};
        // Twenty nines are about 1e20, while an unsigned 64-bit number ends near 1.8e19. The
        // overflow refuses the whole list, not just that label.
        QTest::newRow("a number beyond 64 bits refuses the sort")
            << QStringList{u"G2"_s, u"G99999999999999999999"_s} << int(SortOrder::Ascending)
            << QStringList{};
        // Only "H4" is read as the number of "H4 - 500". Were the 500 taken instead, that label
        // would come after H30.
        QTest::newRow("the first word counts, leading blanks skipped")
            << QStringList{u" H30 - x"_s, u"H4 - 500"_s} << int(SortOrder::Ascending)
            << QStringList{u"H4 - 500"_s, u" H30 - x"_s};
    }

    void sort_labels()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, order);
        QFETCH(QStringList, sorted);
        // The generator is a required argument, but the rows hold only the two fixed orders, whose
        // results don't depend on it.
        std::mt19937 random(7);
        const std::optional<QStringList> result =
            orvane::sort_labels(labels, SortOrder(order), random);
        // A refusal comes back as an empty optional and is turned into the empty list such rows
        // expect. Rows should therefore never sort an empty list, or the two outcomes would look
        // alike.
        QCOMPARE(result.value_or(QStringList{}), sorted);
    }

    // Checks the random order without fixing a particular sequence: it must differ from the input
    // and hold the same labels.
    void random_order_is_a_permutation()
    {
        QStringList labels;
        for (int i = 1; i <= 200; ++i)
            labels.append(u"H%1"_s.arg(i));
        // The constant seed makes each run draw the same numbers, so the inequality check below
        // can't fail now and then by chance.
        std::mt19937 random(11);
        QStringList shuffled = orvane::sort_labels(labels, SortOrder::Random, random).value();
        QVERIFY(shuffled != labels);
        // Both lists are sorted as text, H1, H10, H100 and so on. That isn't number order, but it
        // is the same on both sides, so a lost or doubled label would show.
        shuffled.sort();
        QStringList expected = labels;
        expected.sort();
        QCOMPARE(shuffled, expected);
    }

    void hebrew_entries()
    {
        const HebrewLexicon lexicon = hebrew();
        // No ID, no "w" and a div of another type are not entries; an empty xlit keeps " - ".
        QCOMPARE(lexicon.loaded_labels(), (QStringList{u"H1 - 'âb"_s, u"H3 - 'êb"_s, u"H6 - "_s}));

        const HebrewLexiconEntry &h1 = *lexicon.find(u"H1 - 'âb"_s);
        QCOMPARE(h1.exegesis, u"A primitive word"_s);
        QCOMPARE(h1.explanation, u"father in a literal sense; remote"_s);
        QCOMPARE(h1.translation, u"chief, X patrimony"_s);
        // The items are kept apart from the translation note: "(fore-) father" is an item but not
        // part of the translation text above.
        QCOMPARE(h1.items, (QStringList{u"chief"_s, u"(fore-) father"_s}));
        QCOMPARE(h1.gloss, u"sire"_s);

        // The "w" gives its lemma, never its text; the "from" text joins it with one blank.
        const HebrewLexiconEntry &h3 = *lexicon.find(u"H3 - 'êb"_s);
        QCOMPARE(h3.exegesis, u"See אבב from the same as H24; again"_s);
        QCOMPARE(h3.items, QStringList{u"fruit"_s});
    }

    void hebrew_entry_view()
    {
        const HebrewLexicon lexicon = hebrew();
        const std::vector<EntryLine> lines =
            HebrewLexicon::entry_lines(*lexicon.find(u"H1 - 'âb"_s));
        // The gloss "sire" that was read into this entry has no line in the view. Items are
        // numbered from 1, and a blank line closes the view.
        QCOMPARE(texts(lines),
                 (QStringList{QString(), u"'âb"_s, QString(), u"H1 - 'âb"_s,
                              u"Pronunciation: awb"_s, u"Transliteration: 'âb"_s, u"Lemma: אב"_s,
                              u"Morph: n-m"_s, u"Exegesis: A primitive word"_s,
                              u"Explanation: father in a literal sense; remote"_s,
                              u"Translation: chief, X patrimony"_s, u"Items:"_s, u"1) chief"_s,
                              u"2) (fore-) father"_s, QString()}));
        QCOMPARE(lines[1].font, EntryLine::Font::Heading);
        QCOMPARE(lines[3].font, EntryLine::Font::Subheading);
        QCOMPARE(lines[5].font, EntryLine::Font::View);

        const std::vector<EntryLine> bare = HebrewLexicon::entry_lines(*lexicon.find(u"H6 - "_s));
        // The eleven lines before "Items:" have the indexes 0 to 10, so mid(11) starts there. An
        // entry without items still shows that line and the closing blank.
        QCOMPARE(texts(bare).mid(11), (QStringList{u"Items:"_s, QString()}));
    }

    void hebrew_search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        // Letter case doesn't matter: the item is spelt "fruit".
        QTest::newRow("a word only in the items") << u"FRUIT"_s << QStringList{u"H3 - 'êb"_s};
        QTest::newRow("notes are searched") << u"green plant"_s << QStringList{u"H3 - 'êb"_s};
        // A query that reads as a Strong's number is looked up as one and not searched as text.
        QTest::newRow("a number finds its entry") << u"h1"_s << QStringList{u"H1 - 'âb"_s};
        // The blanks around the query and the zeros before the 3 don't count, unlike in the Greek
        // search, where a leading blank prevents the match.
        QTest::newRow("whatever its padding") << u" H0003 "_s << QStringList{u"H3 - 'êb"_s};
        QTest::newRow("a number no entry has") << u"H5"_s << QStringList{};
        // The lexicon has an H1, so the letter of the query decides and not the number alone.
        QTest::newRow("a Greek number is not Hebrew") << u"G1"_s << QStringList{};
        QTest::newRow("nor the gloss") << u"sire"_s << QStringList{};
        QTest::newRow("empty lists all")
            << QString() << QStringList{u"H1 - 'âb"_s, u"H3 - 'êb"_s, u"H6 - "_s};
    }

    void hebrew_search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        QCOMPARE(hebrew().search(query), labels);
    }

    void refused_files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not well-formed") << QByteArray("<entries><entry></entries>");
        QTest::newRow("text only") << QByteArray("just text");
        // The bytes FF and FE can't occur in UTF-8 at all. The tags around them are well-formed,
        // so the encoding is the only reason to refuse.
        QTest::newRow("invalid UTF-8")
            << QByteArray("<e><entry><strongs>G1\xff\xfe</strongs></entry></e>");
        // CE opens a two-byte sequence, but the next byte is the "<" of the closing tag and not a
        // continuation byte.
        QTest::newRow("truncated UTF-8 sequence")
            << QByteArray("<e><entry><strongs>G1\xce</strongs></entry></e>");
    }

    void refused_files()
    {
        QFETCH(QByteArray, bytes);
        // Both parsers get the same bytes, since these faults don't depend on which elements a
        // lexicon uses.
        const LexiconFile<GreekLexicon> greek_file = GreekLexicon::parse(bytes);
        QVERIFY(!greek_file.lexicon);
        QVERIFY(!greek_file.error.isEmpty());
        QVERIFY(!HebrewLexicon::parse(bytes).lexicon);
    }

    // A parser that called itself for each nested element would need 200,000 stack frames here and
    // would probably crash.
    void deep_nesting_is_read_without_recursion()
    {
        constexpr int depth = 200000;
        QByteArray bytes;
        // Each level takes 3 bytes for "<a>" and 4 for "</a>", which makes 1,400,000; the extra
        // 200 hold the entry in the middle.
        bytes.reserve(depth * 7 + 200);
        for (int i = 0; i < depth; ++i)
            bytes += "<a>";
        bytes += "<entry><strongs>G7</strongs></entry>";
        for (int i = 0; i < depth; ++i)
            bytes += "</a>";
        const LexiconFile<GreekLexicon> file = GreekLexicon::parse(bytes);
        // QVERIFY leaves the slot when it fails, so the next line never dereferences an empty
        // optional.
        QVERIFY(file.lexicon);
        QCOMPARE(file.lexicon->loaded_labels(), QStringList{u"G7"_s});
    }

    void missing_and_oversized_files_are_refused()
    {
        QTemporaryDir dir;
        QVERIFY(!GreekLexicon::read(dir.filePath(u"bible_strongsgreek.xml"_s)).lexicon);

        QFile huge(dir.filePath(u"bible_strongshebrew.xml"_s));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte above the limit is the smallest size that must be refused.
        QVERIFY(huge.resize(MAX_LEXICON_FILE_SIZE + 1)); // sparse: nothing is written
        huge.close();
        const LexiconFile<HebrewLexicon> file = HebrewLexicon::read(huge.fileName());
        QVERIFY(!file.lexicon);
        // A file of zero bytes isn't XML either, so a missing lexicon alone would prove little.
        // The message shows that the size was the reason.
        QVERIFY2(file.error.contains(u"too large"_s), qPrintable(file.error));
    }

    // What the tooltip over a tagged word takes of an entry (the reader's test shows it whole).
    void glance_data()
    {
        QTest::addColumn<QByteArray>("hebrew_entry"); // one div; empty: no Hebrew lexicon
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("label");

        // The phrase has 22 characters, so ten of them make 220. Seven end at 154, "to" ends at
        // 156 and a blank follows; "have" fills the rest up to 160. The cut therefore comes after
        // 156 characters, with the ellipsis added.
        const QString words = u"to have affection for "_s.repeated(10);
        QTest::newRow("long explanation: cut at a word")
            << (u"<div type=\"entry\"><w ID=\"H157\" xlit=\"'âhab\" lemma=\"אהב\">אהב</w>"
                "<note type=\"explanation\">"_s + words + u"</note></div>"_s).toUtf8()
            << u"h0157"_s << true << words.left(156) + QChar(0x2026) // the last blank in 160
            << u"Strong's H157: 'âhab"_s;
        // With an empty xlit the label ends after the number, without the colon the first row has.
        QTest::newRow("no explanation: the renderings")
            << QByteArray("<div type=\"entry\"><w ID=\"H3\" xlit=\"\" lemma=\"x\">x</w>"
                          "<note type=\"translation\">greenness</note></div>")
            << u"H3"_s << true << u"greenness"_s << u"Strong's H3"_s;
        // The label is built from the number even when there is nothing to look up, so a missing
        // lexicon still gives a heading.
        QTest::newRow("lexicon absent") << QByteArray() << u"H3"_s << false << QString()
                                        << u"Strong's H3"_s;
        // The Hebrew lexicon does hold a number 25. It must not be used for G25.
        QTest::newRow("Greek number, Greek lexicon absent")
            << QByteArray("<div type=\"entry\"><w ID=\"H25\" xlit=\"a\" lemma=\"b\">b</w></div>")
            << u"G25"_s << false << QString() << u"Strong's G25"_s;
    }

    void glance()
    {
        QFETCH(QByteArray, hebrew_entry);
        QFETCH(QString, number);
        QFETCH(bool, found);
        QFETCH(QString, definition);
        QFETCH(QString, label);
        StrongsLexicons lexicons;
        // The column holds a single div, which needs a root element around it to be a document.
        // With an empty column both lexicons stay unset.
        if (!hebrew_entry.isEmpty())
            lexicons.hebrew = hebrew("<osis>" + hebrew_entry + "</osis>");
        // Dereferenced without a check, so each row's number must be one that can be parsed;
        // "h0157" shows that a small letter and a leading zero are accepted.
        const StrongsNumber parsed = *parse_strongs_number(number);
        const StrongsGlance glance = strongs_glance(parsed, lexicons);
        QCOMPARE(glance.found, found);
        QCOMPARE(glance.definition, definition);
        QCOMPARE(strongs_entry_label(parsed, lexicons), label);
        const QString tooltip = strongs_tooltip_html({parsed}, lexicons);
        // The notice must appear exactly when nothing was found, so this one comparison covers
        // both directions.
        QCOMPARE(tooltip.contains(u"No entry for "_s + parsed.key()), !found);
    }
};

// These tests use no widgets, so the program runs without a GUI application object.
QTEST_GUILESS_MAIN(TestLexiconData)
#include "test_lexicon_data.moc"
