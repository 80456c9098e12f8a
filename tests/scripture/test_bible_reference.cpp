/*
 * Checks how typed references become book, chapter and verse, how version files are loaded and
 * kept, and how verses are then looked up. Most tests are tables: Qt Test runs the function ending
 * in _data first, and its partner fetches the columns of each row. Two parsers are covered, and
 * the passage query test runs both on the same text to see that they agree on book and chapter.
 * Loading tests write their files to temporary directories, because a list that has loaded is kept
 * per directory for the rest of the run.
 */
#include "scripture/bible_reference.h"
#include "temp_app_dir.h"
#include "verse_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestBibleReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_reference_data();
    void parse_reference();
    void normalize_book_name_data();
    void normalize_book_name();
    void passage_query_data();
    void passage_query();

    void load_is_cached_per_directory();
    void failed_load_is_not_cached_data();
    void failed_load_is_not_cached();
    void nested_version_gives_empty_list();
    void mapped_name_as_fallback();

    void get_verse_text_data();
    void get_verse_text();
    void verse_text_for_reference_data();
    void verse_text_for_reference();
    void chapter_index();
};

void TestBibleReference::parse_reference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse"); // -1: a whole chapter; 0 with an empty book: does not parse

    // Both helpers fill all four columns in the declared order; a row with a column left out would
    // fail when it is fetched.
    const auto row = [](const char *name, const QString &text, const QString &book, int chapter,
                        int verse) {
        QTest::newRow(name) << text << book << chapter << verse;
    };
    const auto none = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << QString() << 0 << 0;
    };
    row("plain", u"John 3:16"_s, u"John"_s, 3, 16);
    row("numbered book", u"1 John 1:9"_s, u"1 John"_s, 1, 9);
    row("numbered book in capitals", u"1 JOHN 1:9"_s, u"1 John"_s, 1, 9);
    row("alias of several words", u"Song of Songs 2:1"_s, u"Song of Solomon"_s, 2, 1);
    row("leading zeros", u"John 03:016"_s, u"John"_s, 3, 16);
    // The rest of a range or list is dropped here; parse_passage_query is the one that keeps it.
    row("range keeps first verse", u"John 3:16-18"_s, u"John"_s, 3, 16);
    row("list keeps first verse", u"John 3:16,18"_s, u"John"_s, 3, 16);
    row("chapter with alias", u"psalm 23"_s, u"Psalms"_s, 23, -1);
    // The book is not checked against a list of known names, so a successful parse does not mean
    // that the book exists.
    row("unknown book kept", u"Xyz 1:1"_s, u"Xyz"_s, 1, 1);
    row("abbreviation kept as typed", u"Jn 3:16"_s, u"Jn"_s, 3, 16);
    // A tab, a line break and repeated spaces each count as one separator, so the alias is still
    // recognised.
    row("surrounding and repeated white space", u"  Song \t of  Songs\n2:1 "_s,
        u"Song of Solomon"_s, 2, 1);
    // These are the Arabic-Indic digits 3, 1 and 6, read by their decimal value as 3:16.
    row("digits of another script", u"John \u0663:\u0661\u0666"_s, u"John"_s, 3, 16);
    // Trailing letters make the whole reference fail; it is not cut back to John 3:16.
    none("letter after verse", u"John 3:16a"_s);
    none("book alone", u"John"_s);
    none("numbers alone", u"3:16"_s);
    none("empty", QString());
    none("white space only", u"   "_s);
    none("no chapter digits", u"John :16"_s);
    none("no verse digits", u"John 3:"_s);
    none("range without start", u"John 3:-18"_s);
    none("letters in chapter", u"John 3a:16"_s);
    // Superscript one is not a decimal digit in Unicode, unlike the digits of another script
    // accepted above.
    none("superscript digit", u"John 3:\u00b9"_s);
    none("chapter beyond int", u"John 99999999999999999999:1"_s);
    // 2147483648 is one more than the largest 32-bit int; such a number makes the parse fail and
    // does not wrap to a negative verse.
    none("verse beyond int", u"John 1:2147483648"_s);
}

void TestBibleReference::parse_reference()
{
    QFETCH(QString, text);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);

    // The test method has the same name and would be found first, so the function under test needs
    // its namespace. The same holds for the other qualified calls.
    const auto parsed = orvane::parse_reference(text);
    if (book.isEmpty()) {
        // The message may be evaluated even when the check passes, so it must not read the book of
        // an empty result.
        QVERIFY2(!parsed, qPrintable(parsed ? parsed->book : QString()));
        return;
    }
    QVERIFY(parsed);
    // A verse of -1 in the table becomes an empty optional, the form in which a whole chapter is
    // reported.
    const ParsedReference expected{book, chapter,
                                   verse < 0 ? std::nullopt : std::optional<int>(verse)};
    QCOMPARE(*parsed, expected);
}

void TestBibleReference::passage_query_data()
{
    using Form = PassageQuery::Form;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("book");       // as the verses name it
    QTest::addColumn<QString>("typed_book"); // as messages repeat it
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QStringList>("verses");
    QTest::addColumn<QString>("warning"); // Empty and Invalid

    // The warning column stays empty for valid forms, so these rows also check that no warning is
    // given.
    const auto row = [](const char *name, const QString &text, Form form, const QString &book,
                        const QString &typed, const QString &chapter, const QStringList &verses) {
        QTest::newRow(name) << text << form << book << typed << chapter << verses << QString();
    };
    const auto invalid = [](const char *name, const QString &text, const QString &warning) {
        QTest::newRow(name) << text << Form::Invalid << QString() << QString() << QString()
                            << QStringList() << warning;
    };
    // Two names are kept: Psalms for finding verses and Psalm for repeating what the user typed.
    row("singular psalm", u"Psalm 23:1"_s, Form::Verse, u"Psalms"_s, u"Psalm"_s, u"23"_s,
        {u"1"_s});
    row("singular psalm in small letters", u"psalm 23:1"_s, Form::Verse, u"Psalms"_s, u"psalm"_s,
        u"23"_s, {u"1"_s});
    row("book in capitals", u"PSALMS 23:1"_s, Form::Verse, u"Psalms"_s, u"PSALMS"_s, u"23"_s,
        {u"1"_s});
    row("numbered book in small letters", u"1 john 1:9"_s, Form::Verse, u"1 John"_s, u"1 john"_s,
        u"1"_s, {u"9"_s});
    // The typed name keeps its letter case, but outer spaces go and inner ones are squeezed to
    // one.
    row("alias of several words, spaces squeezed", u" song  of songs 2:1"_s, Form::Verse,
        u"Song of Solomon"_s, u"song of songs"_s, u"2"_s, {u"1"_s});
    row("unknown book kept as typed", u"Jn 3:16"_s, Form::Verse, u"Jn"_s, u"Jn"_s, u"3"_s,
        {u"16"_s});
    row("chapter with alias", u"psalm 23"_s, Form::Chapter, u"Psalms"_s, u"psalm"_s, u"23"_s, {});
    row("range", u"John 3:16-18"_s, Form::Range, u"John"_s, u"John"_s, u"3"_s,
        {u"16"_s, u"18"_s});
    // Verses are not sorted: 18,16 stays in that order.
    row("list in typed order", u"john 3:18,16"_s, Form::List, u"John"_s, u"john"_s, u"3"_s,
        {u"18"_s, u"16"_s});
    // The chapter and verse texts lose their leading zeros, so 03 and 016 come out as 3 and 16.
    row("leading zeros", u"John 03:016"_s, Form::Verse, u"John"_s, u"John"_s, u"3"_s, {u"16"_s});
    // A number alone is taken as a verse, with book and chapter left empty for the caller to
    // supply.
    row("verse number", u"3"_s, Form::VerseNumber, QString(), QString(), QString(), {u"3"_s});
    // A keyword is never read as a book, even when it is one.
    row("book name alone is a keyword", u"John"_s, Form::Keyword, QString(), QString(),
        QString(), {});
    row("alias alone is a keyword", u"psalm"_s, Form::Keyword, QString(), QString(), QString(),
        {});
    // A colon without a book is an error, not a keyword.
    invalid("colon in one word", u"3:16"_s, u"Please enter a valid reference."_s);
    // The space splits the list into separate words, and the text is refused instead of being read
    // as verse 1 alone.
    invalid("space after comma", u"Psalm 23:1, 2"_s, u"Please enter a valid reference."_s);
    // A range and a list cannot be combined in one query.
    invalid("range with list", u"psalm 23:1-2,4"_s, u"Please enter a valid verse range."_s);
    invalid("no verse", u"psalm 23:"_s, u"Please enter a valid verse number."_s);
    // One word that ends in a digit is taken for a failed chapter reference, not for a keyword.
    invalid("one word ending in a digit", u"abc3"_s, u"Please enter a valid chapter reference."_s);
    // A single space is trimmed to nothing. This row is written out in full because its form is
    // Empty, while the helper above always sets Invalid.
    QTest::newRow("empty") << u" "_s << Form::Empty << QString() << QString() << QString()
                           << QStringList() << u"Please enter a search keyword or reference."_s;
}

// The reader's grammar reads book names as the reference parser does, and both agree on every
// reference that names a chapter.
void TestBibleReference::passage_query()
{
    QFETCH(QString, text);
    QFETCH(PassageQuery::Form, form);
    QFETCH(QString, book);
    QFETCH(QString, typed_book);
    QFETCH(QString, chapter);
    QFETCH(QStringList, verses);
    QFETCH(QString, warning);

    const PassageQuery query = parse_passage_query(text);
    QCOMPARE(query.form, form);
    // This comes before the early return, so keyword rows are checked for an empty warning as
    // well.
    QCOMPARE(query.warning_text, warning);
    if (form == PassageQuery::Form::Keyword) {
        // A keyword is the trimmed text in its typed case; the book, chapter and verse fields are
        // not checked for it.
        QCOMPARE(query.keyword, text.trimmed());
        return;
    }
    QCOMPARE(query.book, book);
    QCOMPARE(query.typed_book, typed_book);
    QCOMPARE(query.chapter.text, chapter);
    QStringList typed_verses;
    for (const TypedNumber &number : query.verses)
        typed_verses << number.text;
    QCOMPARE(typed_verses, verses);
    // Invalid, empty and verse number rows have no book, and for those the two parsers are not
    // compared.
    if (!book.isEmpty()) {
        const auto parsed = orvane::parse_reference(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->book, query.book);
        // The other parser gives a number and this one a text; they can be compared because
        // leading zeros are gone from the text.
        QCOMPARE(QString::number(parsed->chapter), chapter);
    }
}

void TestBibleReference::normalize_book_name_data()
{
    QTest::addColumn<QString>("name");
    // QFETCH needs the exact column type, so each row builds a std::optional<QString> and not a
    // bare QString.
    QTest::addColumn<std::optional<QString>>("expected");
    // An empty name gives no value, but the last row, white space only, gives an empty string.
    // Having a value therefore does not mean that there is a name.
    QTest::newRow("empty gives none") << QString() << std::optional<QString>();
    QTest::newRow("canonical in capitals") << u"1 JOHN"_s << std::optional(u"1 John"_s);
    QTest::newRow("alias") << u"song of songs"_s << std::optional(u"Song of Solomon"_s);
    QTest::newRow("alias trimmed") << u" Canticles "_s << std::optional(u"Song of Solomon"_s);
    QTest::newRow("unknown trimmed, case kept") << u" Jn "_s << std::optional(u"Jn"_s);
    QTest::newRow("white space only trims to empty") << u"  "_s << std::optional(QString());
}

void TestBibleReference::normalize_book_name()
{
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(orvane::normalize_book_name(name), expected);
}

void TestBibleReference::load_is_cached_per_directory()
{
    QTemporaryDir other;
    QVERIFY(QFile::copy(test::fixture_dir() + u"/scripture/flat.json"_s,
                        QDir(other.path()).filePath(u"KJV.json"_s)));
    test::TempAppDir dir;
    // One directory has KJV.json and the other kjv.json, and both must be found for version KJV,
    // so the letter case of the file name does not matter.
    QVERIFY(dir.copy_fixture(u"scripture/flat.json"_s, u"kjv.json"_s));

    // Without a directory the application directory is used. The second load names that directory
    // outright and must still get the same list.
    const auto first = load_bible_data(u"KJV"_s);
    QVERIFY2(first, qPrintable(first.error_message()));
    QCOMPARE((*first)->size(), 6u);

    // A change on disk is not seen: the first list stays for the run.
    dir.write(u"kjv.json"_s, R"({"verses":[]})");
    const auto second = load_bible_data(u"KJV"_s, dir.path());
    QVERIFY(second);
    // Pointers are compared, since equal contents would not prove that the list was reused.
    QCOMPARE(second->get(), first->get());

    const auto elsewhere = load_bible_data(u"KJV"_s, other.path());
    QVERIFY(elsewhere);
    // Both directories have copies of the same fixture, so only the address tells the two lists
    // apart.
    QVERIFY(elsewhere->get() != first->get());
}

void TestBibleReference::failed_load_is_not_cached_data()
{
    QTest::addColumn<QByteArray>("first"); // empty: no file at first
    QTest::addColumn<LoadErrorKind>("kind");
    QTest::newRow("missing file") << QByteArray() << LoadErrorKind::MissingFile;
    QTest::newRow("not JSON") << QByteArray("{\"verses\": [") << LoadErrorKind::NotJson;
    // The record has no verse and no text. One such record fails the load; it is not skipped.
    QTest::newRow("incomplete record")
        << QByteArray(R"({"verses":[{"book_name":"John","chapter":1}]})")
        << LoadErrorKind::BadRecord;
}

void TestBibleReference::failed_load_is_not_cached()
{
    QFETCH(QByteArray, first);
    QFETCH(LoadErrorKind, kind);

    test::TempAppDir dir;
    if (!first.isEmpty())
        dir.write(u"WEB.json"_s, first);
    const auto failed = load_bible_data(u"WEB"_s);
    QVERIFY(!failed);
    QCOMPARE(failed.error().kind, kind);
    QVERIFY(!failed.error().message.isEmpty());

    // The good file takes the place of the broken or absent one under the same name. If the
    // failure had been remembered, the second load would repeat it.
    QVERIFY(dir.copy_fixture(u"scripture/flat.json"_s, u"WEB.json"_s));
    const auto loaded = load_bible_data(u"WEB"_s);
    QVERIFY2(loaded, qPrintable(loaded.error_message()));
    QCOMPARE((*loaded)->size(), 6u);
}

void TestBibleReference::nested_version_gives_empty_list()
{
    test::TempAppDir dir;
    QVERIFY(dir.copy_fixture(u"scripture/nested.json"_s, u"Ruthie.json"_s));
    const auto loaded = load_bible_data(u"Ruthie"_s);
    // A nested file loads without an error but yields no verses, so success alone does not mean
    // that there is text to show.
    QVERIFY(loaded);
    QVERIFY((*loaded)->empty());
    // Looking up a verse in an empty list gives no value and is not an error. The result is
    // dereferenced once for the loaded pointer and once more for the list.
    QCOMPARE(orvane::get_verse_text(**loaded, u"Ruth"_s, 1, 1), std::nullopt);
}

void TestBibleReference::mapped_name_as_fallback()
{
    test::TempAppDir dir;
    // No Polish.json exists here, so the load can succeed only through the other file name mapped
    // to that version.
    QVERIFY(dir.copy_fixture(u"scripture/flat.json"_s, u"polugdanska.json"_s));
    const auto loaded = load_bible_data(u"Polish"_s);
    QVERIFY2(loaded, qPrintable(loaded.error_message()));
    QCOMPARE((*loaded)->size(), 6u);

    // A file under the version's own name comes first.
    dir.write(u"Norwegian.json"_s, R"({"verses":[]})");
    // The mapped file has six verses and the one under the version's own name has none, so an
    // empty list shows which of them was read.
    QVERIFY(dir.copy_fixture(u"scripture/flat.json"_s, u"norsk.json"_s));
    QVERIFY((*load_bible_data(u"Norwegian"_s))->empty());
}

void TestBibleReference::get_verse_text_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::newRow("exact") << u"John"_s << 3 << 16 << std::optional(u"For God"_s);
    QTest::newRow("book in capitals") << u"JOHN"_s << 3 << 16 << std::optional(u"For God"_s);
    // The list below has John 1:1 twice, and the one that comes earlier wins.
    QTest::newRow("first of duplicates") << u"john"_s << 1 << 1 << std::optional(u"first"_s);
    QTest::newRow("wrong verse") << u"John"_s << 3 << 17 << std::optional<QString>();
    // Chapter and verse are swapped, so the row would catch the two numbers being mixed up in the
    // lookup.
    QTest::newRow("wrong chapter") << u"John"_s << 16 << 3 << std::optional<QString>();
    // Psalms 23:1 is in the list, so the name alone makes this fail: letter case is ignored, but
    // aliases are left to the parser.
    QTest::newRow("alias not applied") << u"psalm"_s << 23 << 1 << std::optional<QString>();
}

void TestBibleReference::get_verse_text()
{
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(std::optional<QString>, text);
    const VerseList verses = {{u"John"_s, 1, 1, u"first"_s},
                              {u"John"_s, 3, 16, u"For God"_s},
                              {u"John"_s, 1, 1, u"second"_s},
                              {u"Psalms"_s, 23, 1, u"The LORD"_s}};
    QCOMPARE(orvane::get_verse_text(verses, book, chapter, verse), text);
}

void TestBibleReference::verse_text_for_reference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::newRow("verse") << u"John 3:16"_s << std::optional(u"For God"_s);
    // This lookup parses the reference first, so psalm becomes Psalms and finds the verse that
    // get_verse_text alone does not.
    QTest::newRow("alias read as the parser reads it")
        << u"psalm 23:1"_s << std::optional(u"The LORD"_s);
    QTest::newRow("range gives its first verse")
        << u"John 3:16-18"_s << std::optional(u"For God"_s);
    // A reference without a verse gives no text, not the chapter's first verse.
    QTest::newRow("whole chapter") << u"John 3"_s << std::optional<QString>();
    QTest::newRow("no reference") << u"love"_s << std::optional<QString>();
    QTest::newRow("verse not in the list") << u"John 3:17"_s << std::optional<QString>();
}

void TestBibleReference::verse_text_for_reference()
{
    QFETCH(QString, reference);
    QFETCH(std::optional<QString>, text);
    const VerseList verses = {{u"John"_s, 3, 16, u"For God"_s},
                              {u"Psalms"_s, 23, 1, u"The LORD"_s}};
    QCOMPARE(orvane::verse_text_for_reference(verses, reference), text);
}

void TestBibleReference::chapter_index()
{
    // The verses are deliberately out of order, with chapters that repeat and return later, so
    // grouping cannot rely on neighbouring entries.
    const VerseList verses = {{u"John"_s, 3, 1, {}},    {u"Genesis"_s, 2, 1, {}},
                              {u"John"_s, 1, 1, {}},    {u"John"_s, 1, 2, {}},
                              {u"Genesis"_s, 1, 1, {}}, {u"John"_s, 3, 2, {}},
                              {u"Genesis"_s, 2, 2, {}}, {u"john"_s, 7, 1, {}}};
    const ChapterIndex index = build_chapter_index(verses);
    // The lower-case john counts as a third book of its own, because the index compares names
    // exactly.
    QCOMPARE(index.books().size(), 3u);
    QCOMPARE(index.books()[0].book, u"John"_s);
    // John's chapters come as 3, 1, 1, 3 and end up as 1, 3: sorted and without repeats. The books
    // themselves keep the order of first appearance, John before Genesis.
    QCOMPARE(index.books()[0].chapters, QList<int>({1, 3}));
    QCOMPARE(index.books()[1].book, u"Genesis"_s);
    QCOMPARE(index.books()[1].chapters, QList<int>({1, 2}));
    // The search is exact as well: john finds chapter 7 and not the chapters of John, unlike
    // get_verse_text, which ignores case.
    QCOMPARE(index.find(u"john"_s)->chapters, QList<int>({7}));
    // An unknown book gives a null pointer, so callers have to check before reading its chapters.
    QCOMPARE(index.find(u"Exodus"_s), nullptr);
    QVERIFY(build_chapter_index({}).books().empty());
}

// Nothing here draws or opens a window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestBibleReference)
#include "test_bible_reference.moc"
