/*
 * Checks how a Bible version's name leads to a file and how that file becomes a list of verses.
 * version_file_for turns the name into a file name by a FileNameRule, read_version_file finds the
 * file and gives its verses or an error, and parse_version_json does the same from bytes in
 * memory, in a flat or a nested JSON shape. VersionReadOptions carries the choices for both
 * finding and parsing. Tests that need files work in a temporary folder, and the lookups that only
 * ask whether a file is there must agree with the reader.
 */
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "temp_app_dir.h"
#include "verse_text.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(orvane::LoadErrorKind)
Q_DECLARE_METATYPE(orvane::FileNameRule)

class TestVersionReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue();
    void file_names_data();
    void file_names();

    void parse_data();
    void parse();
    void shape_options();

    void find_file_data();
    void find_file();
    void versions_without_file_from_one_listing();
    void first_installed_version();
    void missing_version_hint_data();
    void missing_version_hint();
    void failed_load_keeps_previous_list();
    void huge_file_is_refused();
};

void TestVersionReader::catalogue()
{
    QCOMPARE(READER_VERSIONS.size(), 50u);
    QCOMPARE(reader_versions().first(), u"KJV"_s);
    // Positions are pinned as well as the size, so a version added or moved before Tok Pisin fails
    // here.
    QCOMPARE(reader_versions().at(32), u"Tok Pisin"_s);
    QCOMPARE(reader_versions().last(), u"Turkish"_s);
    QCOMPARE(QSet<QString>(reader_versions().cbegin(), reader_versions().cend()).size(), 50);

    const auto &order = normal_book_order();
    QCOMPARE(order[0].name, u"Old Testament");
    QCOMPARE(order[0].books.size(), 39u);
    QCOMPARE(order[0].books.back(), u"Malachi");
    QCOMPARE(order[1].name, u"New Testament");
    QCOMPARE(order[1].books.size(), 27u);
    QCOMPARE(order[1].books.front(), u"Matthew");
    QCOMPARE(order[1].books.back(), u"Revelation");

    // The 39 and 27 books of the two testaments add up to the 66 expected of both the flat list
    // and the set.
    QCOMPARE(book_order_list().size(), 66);
    QCOMPARE(book_set().size(), 66);
    QVERIFY(book_set().contains(u"Song of Solomon"_s));
    QVERIFY(!book_set().contains(u"song of solomon"_s));
}

void TestVersionReader::file_names_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<FileNameRule>("rule");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain name") << u"KJV"_s << FileNameRule::Mapped << u"KJV.json"_s;
    QTest::newRow("underscore kept")
        << u"KJV_Strongs"_s << FileNameRule::Mapped << u"KJV_Strongs.json"_s;
    QTest::newRow("mapped") << u"Tok Pisin"_s << FileNameRule::Mapped << u"tpikjpb.json"_s;
    // The map is looked up without regard to case, so tok pisin and Tok Pisin give the same file.
    QTest::newRow("mapped in lower case")
        << u"tok pisin"_s << FileNameRule::Mapped << u"tpikjpb.json"_s;
    QTest::newRow("mapped two words")
        << u"Hebrew Modern"_s << FileNameRule::Mapped << u"hebmodern.json"_s;
    // Polish has a mapped file, polugdanska.json, as the fallback row of find_file_data shows.
    // AsGiven and LowerCase pass it by and build the name from the version alone.
    QTest::newRow("as given ignores map")
        << u"Polish"_s << FileNameRule::AsGiven << u"Polish.json"_s;
    QTest::newRow("lower case ignores map")
        << u"Polish"_s << FileNameRule::LowerCase << u"polish.json"_s;
}

void TestVersionReader::file_names()
{
    QFETCH(QString, version);
    QFETCH(FileNameRule, rule);
    QFETCH(QString, file);
    QCOMPARE(version_file_for(version, rule), file);
}

void TestVersionReader::parse_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("verses"); // when the load succeeds
    QTest::addColumn<LoadErrorKind>("kind");
    QTest::addColumn<QString>("error"); // empty: the load succeeds; "*": any text

    // MissingFile merely fills the kind column: parse returns before it compares the kind when the
    // error cell is empty.
    const auto ok = [](const char *name, const char *json, const QString &verses) {
        QTest::newRow(name) << QByteArray(json) << verses << LoadErrorKind::MissingFile
                            << QString();
    };
    const auto bad = [](const char *name, const char *json, LoadErrorKind kind,
                        const QString &error) {
        QTest::newRow(name) << QByteArray(json) << QString() << kind << error;
    };

    // John stands before Genesis in the file and in the result: the reader does not sort into
    // Bible order.
    ok("flat keeps file order, extra members ignored",
       R"({"verses":[{"book_name":"John","chapter":3,"verse":16,"text":"For God","n":1},
                     {"book_name":"Genesis","chapter":1,"verse":1,"text":"In the beginning"}]})",
       u"John 3:16 For God\nGenesis 1:1 In the beginning"_s);
    // Chapters run 2, 1, 3 and verses 5, 4, so sorting at either level would show. Chapter 1 has
    // no verses and leaves no trace in the result.
    ok("nested flattened in document order, empty chapter gives nothing",
       R"({"books":[{"name":"Ruth","chapters":[
             {"chapter":2,"verses":[{"verse":1,"text":"b"}]},
             {"chapter":1,"verses":[]},
             {"chapter":3,"verses":[{"verse":5,"text":"c"},{"verse":4,"text":"d"}]}]}]})",
       u"Ruth 2:1 b\nRuth 3:5 c\nRuth 3:4 d"_s);
    ok("flat wins over nested",
       R"({"books":[{"name":"Ruth","chapters":[]}],
           "verses":[{"book_name":"Jude","chapter":1,"verse":1,"text":"j"}]})",
       u"Jude 1:1 j"_s);
    // An empty list is a successful load of no verses, unlike an object with neither member, which
    // is an error.
    ok("empty flat list", R"({"verses":[]})", QString());
    ok("non-ASCII text",
       "{\"verses\":[{\"book_name\":\"John\",\"chapter\":1,\"verse\":1,"
       "\"text\":\"\xce\x95\xce\xbd \\u00e0\"}]}",
       u"John 1:1 \u0395\u03bd \u00e0"_s);

    bad("neither shape", R"({"metadata":{}})", LoadErrorKind::UnknownShape,
        u"Unknown JSON format for Test"_s);
    // An array at the top is valid JSON, so the kind is UnknownShape and not NotJson, even though
    // its element would pass as a version by itself.
    bad("top level array", R"([{"verses":[]}])", LoadErrorKind::UnknownShape,
        u"Unknown JSON format for Test"_s);
    bad("not JSON", R"({"verses":[)", LoadErrorKind::NotJson, u"*"_s);
    bad("trailing garbage", R"({"verses":[]} x)", LoadErrorKind::NotJson, u"*"_s);
    // All 100000 opening brackets are closed again, so the depth alone must cause the error. A
    // parser that recursed without a limit could run out of stack here.
    QTest::newRow("nesting too deep for the parser")
        << QByteArray(100000, '[') + QByteArray(100000, ']') << QString() << LoadErrorKind::NotJson
        << u"*"_s;
    bad("empty file", "", LoadErrorKind::NotJson, u"*"_s);
    bad("invalid UTF-8",
        "{\"verses\":[{\"book_name\":\"John\",\"chapter\":1,\"verse\":1,\"text\":\"\xff\"}]}",
        LoadErrorKind::NotJson, u"*"_s);
    bad("byte-order mark", "\xEF\xBB\xBF{\"verses\":[]}", LoadErrorKind::NotJson,
        u"Unexpected UTF-8 byte-order mark"_s);

    // Messages count records from 1, so the second entry is record 2. The good first record does
    // not save the load: one bad record fails the whole file.
    bad("flat record lacks a member",
        R"({"verses":[{"book_name":"John","chapter":1,"verse":1,"text":"a"},
                      {"book_name":"John","verse":2,"text":"b"}]})",
        LoadErrorKind::BadRecord, u"Verse record 2 of Test: \"chapter\" is missing"_s);
    bad("chapter as text", R"({"verses":[{"book_name":"John","chapter":"3","verse":1,"text":""}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"chapter\" is not an integer"_s);
    // 16.0 is a whole number but written as a float, and that does not count as an integer here.
    bad("verse as float", R"({"verses":[{"book_name":"John","chapter":3,"verse":16.0,"text":""}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"verse\" is not an integer"_s);
    // 4294967296 is 2 to the power 32. Cut to 32 bits it would become verse 0, so the range must
    // be checked before the value is narrowed.
    bad("verse beyond int",
        R"({"verses":[{"book_name":"John","chapter":3,"verse":4294967296,"text":""}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"verse\" is out of range"_s);
    // This is the largest unsigned 64-bit value. Taken as a signed 64-bit number it would turn
    // into -1, which fits an int and would slip past a plain range check.
    bad("verse beyond int64",
        R"({"verses":[{"book_name":"John","chapter":3,"verse":18446744073709551615,"text":""}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"verse\" is out of range"_s);
    // A null member is present, so the message speaks of the wrong type and not of a missing
    // member.
    bad("text null", R"({"verses":[{"book_name":"John","chapter":3,"verse":1,"text":null}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"text\" is not a string"_s);
    bad("book name number", R"({"verses":[{"book_name":43,"chapter":3,"verse":1,"text":""}]})",
        LoadErrorKind::BadRecord, u"Verse record 1 of Test: \"book_name\" is not a string"_s);
    bad("record not an object", R"({"verses":[["John",3,16,"x"]]})", LoadErrorKind::BadRecord,
        u"Verse record 1 of Test: not an object"_s);
    bad("verses not an array", R"({"verses":{"book_name":"John"}})", LoadErrorKind::BadRecord,
        u"\"verses\" of Test is not an array"_s);

    // Book 2 is Jude's place in the list, counted from 1. Ruth's empty chapter is accepted and
    // still counts as a book, though it gives no verses.
    bad("nested verse lacks text",
        R"({"books":[{"name":"Ruth","chapters":[{"chapter":1,"verses":[]}]},
                     {"name":"Jude","chapters":[{"chapter":1,"verses":[{"verse":1,"text":"a"},
                                                                       {"verse":2}]}]}]})",
        LoadErrorKind::BadRecord, u"Verse 2 of chapter 1 of book 2 of Test: \"text\" is missing"_s);
    bad("nested book lacks chapters", R"({"books":[{"name":"Ruth"}]})", LoadErrorKind::BadRecord,
        u"Book 1 of Test: \"chapters\" is missing"_s);
    bad("nested chapter number as text",
        R"({"books":[{"name":"Ruth","chapters":[{"chapter":"1","verses":[]}]}]})",
        LoadErrorKind::BadRecord, u"Chapter 1 of book 1 of Test: \"chapter\" is not an integer"_s);
    bad("nested verses not an array",
        R"({"books":[{"name":"Ruth","chapters":[{"chapter":1,"verses":{}}]}]})",
        LoadErrorKind::BadRecord, u"Chapter 1 of book 1 of Test: \"verses\" is not an array"_s);
    bad("books not an array", R"({"books":"Ruth"})", LoadErrorKind::BadRecord,
        u"\"books\" of Test is not an array"_s);
}

void TestVersionReader::parse()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, verses);
    QFETCH(LoadErrorKind, kind);
    QFETCH(QString, error);

    const auto result = parse_version_json(json, u"Test"_s);
    if (error.isEmpty()) {
        QVERIFY2(result.has_value(), qPrintable(result.error_message()));
        QCOMPARE(test::describe(*result), verses);
        return;
    }
    QVERIFY(!result.has_value());
    QCOMPARE(result.error().kind, kind);
    // With a star only the kind is fixed and some message must exist, so the wording of parse
    // errors may change without failing here.
    if (error == u"*")
        QVERIFY(!result.error().message.isEmpty());
    else
        QCOMPARE(result.error().message, error);
}

void TestVersionReader::shape_options()
{
    const QByteArray nested = R"({"books":[{"name":"I Samuel","chapters":[
                                   {"chapter":1,"verses":[{"verse":1,"text":"a"}]}]}]})";
    // FlatOnly makes a nested file count as an unknown shape. With OtherShape::Empty added, the
    // same file is no error but gives an empty list, so a caller using that option cannot tell it
    // from a file without verses.
    VersionReadOptions flat_only;
    flat_only.shapes = AcceptedShapes::FlatOnly;
    const auto refused = parse_version_json(nested, u"Test"_s, flat_only);
    QVERIFY(!refused);
    QCOMPARE(refused.error().message, u"Unknown JSON format for Test"_s);

    flat_only.other_shape = OtherShape::Empty;
    const auto empty = parse_version_json(nested, u"Test"_s, flat_only);
    QVERIFY(empty);
    QVERIFY(empty->empty());

    VersionReadOptions renaming;
    // The hook gets the book name from the nested shape, and the verses carry what it returns.
    // Names it does not change must be handed back as they came.
    renaming.nested_book_name = [](const QString &name) {
        return name == u"I Samuel" ? u"1 Samuel"_s : name;
    };
    QCOMPARE(test::describe(*parse_version_json(nested, u"Test"_s, renaming)), u"1 Samuel 1:1 a"_s);

    VersionReadOptions bom;
    bom.skip_bom = true;
    // The same bytes are refused with the default options, as the byte-order mark row in
    // parse_data shows.
    QVERIFY(parse_version_json("\xEF\xBB\xBF{\"verses\":[]}", u"Test"_s, bom));
}

void TestVersionReader::find_file_data()
{
    QTest::addColumn<QString>("on_disk");
    QTest::addColumn<QString>("version");
    QTest::addColumn<FileNameRule>("rule");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << u"KJV.json"_s << u"KJV"_s << FileNameRule::Mapped << false << true;
    // Case is ignored when the file is sought, whichever side has the capitals, so the outcome
    // must not depend on whether the file system tells case apart.
    QTest::newRow("upper name finds lower file")
        << u"kjv.json"_s << u"KJV"_s << FileNameRule::Mapped << false << true;
    QTest::newRow("lower rule finds upper file")
        << u"KJV.json"_s << u"KJV"_s << FileNameRule::LowerCase << false << true;
    QTest::newRow("Tok Pisin mapped")
        << u"tpikjpb.json"_s << u"Tok Pisin"_s << FileNameRule::Mapped << false << true;
    QTest::newRow("tok pisin mapped")
        << u"tpikjpb.json"_s << u"tok pisin"_s << FileNameRule::Mapped << false << true;
    QTest::newRow("KJV_Strongs") << u"KJV_Strongs.json"_s << u"KJV_Strongs"_s
                                 << FileNameRule::Mapped << false << true;
    QTest::newRow("map not applied as given")
        << u"polugdanska.json"_s << u"Polish"_s << FileNameRule::AsGiven << false << false;
    // LowerCase asks for polish.json, which is not there; the fallback then tries the mapped name,
    // polugdanska.json, and finds it.
    QTest::newRow("mapped fallback")
        << u"polugdanska.json"_s << u"Polish"_s << FileNameRule::LowerCase << true << true;
    QTest::newRow("name holding a path")
        << u"KJV.json"_s << u"../x/../KJV"_s << FileNameRule::AsGiven << false << false;
}

void TestVersionReader::find_file()
{
    QFETCH(QString, on_disk);
    QFETCH(QString, version);
    QFETCH(FileNameRule, rule);
    QFETCH(bool, fallback);
    QFETCH(bool, found);

    // No folder is passed to read_version_file; dir stands in for the program's folder, so it must
    // exist before the call and stay until the last check.
    test::TempAppDir dir;
    QVERIFY(dir.copy_fixture(u"scripture/flat.json"_s, on_disk));
    VersionReadOptions options;
    options.file_name = rule;
    options.mapped_fallback = fallback;
    const auto result = read_version_file(version, options);
    QCOMPARE(result.has_value(), found);
    if (found) {
        QCOMPARE(result->size(), 6u);
        QCOMPARE(result->front().book_name, u"John"_s);
    } else {
        QCOMPARE(result.error().kind, LoadErrorKind::MissingFile);
        QVERIFY(result.error().message.contains(version_file_for(version, rule)));
    }
    // The version selector's one look at the folder agrees with the reader.
    QCOMPARE(versions_without_file({version}, options),
             found ? QStringList() : QStringList{version});
}

void TestVersionReader::versions_without_file_from_one_listing()
{
    test::TempAppDir dir;
    // A version counts as present by its file name alone, with the ending in capitals too. The
    // content {} would not load, as it has neither verses nor books.
    dir.write(u"kjv.JSON"_s, "{}");
    dir.write(u"tpikjpb.json"_s, "{}");
    // A folder of that name is no file to read.
    QVERIFY(QDir(dir.path()).mkdir(u"WEB.json"_s));
    const QStringList asked = {u"KJV"_s, u"WEB"_s, u"NET"_s, u"Tok Pisin"_s, u"../KJV"_s};
    // The missing versions come back in the order in which they were asked for.
    QCOMPARE(versions_without_file(asked), (QStringList{u"WEB"_s, u"NET"_s, u"../KJV"_s}));
    for (const QString &version : asked)
        QCOMPARE(versions_without_file({version}).isEmpty(), !find_version_file(version).isEmpty());
}

void TestVersionReader::first_installed_version()
{
    test::TempAppDir dir;
    dir.write(u"web.json"_s, "{}");
    dir.write(u"tpikjpb.json"_s, "{}");
    const QStringList offered = {u"KJV"_s, u"NET"_s, u"Tok Pisin"_s, u"WEB"_s};
    // WEB is chosen although Tok Pisin, also installed, comes earlier in the list: the preferred
    // version wins when its file is there.
    QCOMPARE(orvane::first_installed_version(offered, u"WEB"_s), u"WEB"_s);
    // NET has no file, so the offered list is walked in order: KJV and NET have none, and Tok
    // Pisin is the first that does.
    QCOMPARE(orvane::first_installed_version(offered, u"NET"_s), u"Tok Pisin"_s);
    // By the window's own rule: the reference library finds no file under "Tok Pisin" alone.
    VersionReadOptions as_given;
    as_given.file_name = FileNameRule::AsGiven;
    QCOMPARE(orvane::first_installed_version(offered, u"NET"_s, as_given), u"WEB"_s);
    // With none of the versions installed the preferred one comes back anyway, so a result does
    // not prove that a file exists.
    QCOMPARE(orvane::first_installed_version({u"KJV"_s, u"NET"_s}, u"NET"_s), u"NET"_s);
    QCOMPARE(orvane::version_not_installed_text(u"Tok Pisin"_s),
             u"Tok Pisin is not installed. Add tpikjpb.json to the program's folder to read this "
             "version."_s);
}

void TestVersionReader::missing_version_hint_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("hint");
    QTest::newRow("not importable")
        << u"NET"_s << u"Add NET.json to the program's folder to read this version."_s;
    QTest::newRow("mapped file name")
        << u"Tok Pisin"_s << u"Add tpikjpb.json to the program's folder to read this version."_s;
    QTest::newRow("importable")
        << u"WEB"_s
        << u"Add WEB.json to the program's folder to read this version (orvane-import "
           "engWEB2015eb makes it)."_s;
}

void TestVersionReader::missing_version_hint()
{
    QFETCH(QString, version);
    QFETCH(QString, hint);
    QCOMPARE(orvane::missing_version_hint(version), hint);
}

void TestVersionReader::failed_load_keeps_previous_list()
{
    test::TempAppDir dir;
    QVERIFY(dir.copy_fixture(u"scripture/nested.json"_s, u"tpikjpb.json"_s));
    // This is valid JSON, but its record lacks chapter, verse and text. Broken thus fails on its
    // content, while Missing fails because there is no file.
    dir.write(u"Broken.json"_s, R"({"verses":[{"book_name":"John"}]})");

    // The caller's pattern: replace its list only when a load hands one over.
    VerseList bible_data;
    // The version that loads comes first, so that both failures have a filled list they could
    // spoil.
    for (const QString &version : {u"Tok Pisin"_s, u"Missing"_s, u"Broken"_s}) {
        if (auto loaded = read_version_file(version))
            bible_data = std::move(loaded).value();
    }
    QCOMPARE(test::describe(bible_data),
             u"Ruth 1:1 In the days when the judges ruled.\nRuth 1:2 And the name of the man.\n"
             "Ruth 3:1 Then Naomi said.\nJude 1:1 Jude, the servant."_s);

    const auto missing = read_version_file(u"Missing"_s);
    QCOMPARE(missing.error().message, u"No such file: Missing.json"_s);
}

void TestVersionReader::huge_file_is_refused()
{
    test::TempAppDir dir;
    QFile file(dir.file(u"Huge.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte past the limit is enough to be refused.
    QVERIFY(file.resize(MAX_VERSION_FILE_SIZE + 1)); // sparse: nothing is written
    file.close();
    const auto result = read_version_file(u"Huge"_s);
    QVERIFY(!result);
    // The file's zero bytes are no JSON either, so Unreadable instead of NotJson shows that the
    // size is judged before the content is parsed.
    QCOMPARE(result.error().kind, LoadErrorKind::Unreadable);
    QCOMPARE(result.error().message, u"Huge.json is too large to be a version file"_s);
}

QTEST_GUILESS_MAIN(TestVersionReader)
#include "test_version_reader.moc"
