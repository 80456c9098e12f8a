// orvane-import on the SWORD modules installed from Debian's packages: what it writes, read
// back the way the program reads it, and how it fails.

#include "importer/markup.h"
#include "reference/commentary_pages.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Run
{
    // Stays at -1 when the program could not be started or crashed. The failure tests ask for a
    // code above zero, so a crash does not pass for a reported error.
    int exit_code = -1;
    QString out;
    QString err;
};

Run run_importer(const QStringList &arguments,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The environment variable must name the folder of the built programs. If it is unset the path
    // becomes "/orvane-import", the start fails and the caller gets the default Run.
    process.start(qEnvironmentVariable("ORVANE_BIN_DIR") + u"/orvane-import"_s, arguments);
    // Waits without a time limit, because an import of the default modules can outlast the usual
    // thirty seconds. The call also returns false when the process did not start.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList entries_of(const QString &folder)
{
    // Hidden and system entries are listed too, so a temporary file left behind by the importer
    // shows up. A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool load_xml(pugi::xml_document &doc, const QString &path)
{
    return bool(doc.load_file(QFile::encodeName(path).constData()));
}

QString value_of(const char *text)
{
    // For a missing node or attribute pugixml returns an empty C string and not a null pointer. A
    // lookup that finds nothing thus ends in a failed comparison and not in a crash.
    return QString::fromUtf8(text);
}

// The text of a page as the commentary viewer shows it.
QString page_text(const QString &path)
{
    // A page that cannot be opened gives an empty text, on which the callers' startsWith and
    // contains checks fail.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse_html(decode_commentary_page(file.readAll()));
}

} // namespace

// initTestCase runs the importer once into app_dir, and the tests of the written files only read
// from there. If it fails, Qt Test skips the rest. The tests of failures and of existing files use
// folders of their own, so they cannot disturb the shared output, and the comparison with SWORD
// reads the installed library directly.
class TestImporterModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void kjv_reads_as_printed();
    void versions_load_data();
    void versions_load();
    void strongs_lexicons();
    void naves_topics();
    void concordance_from_the_kjv();
    void commentary_pages();
    void markup_reading_agrees_with_sword();
    void failures_data();
    void failures();
    void existing_file_kept_unless_forced();
    void list_shows_what_each_module_gives();

private:
    // Lives as long as the test object and removes the folder with it, so the imported files
    // remain available to every test in the run.
    QTemporaryDir app_dir;
    QString file(const QString &name) const { return QDir(app_dir.path()).filePath(name); }
};

void TestImporterModules::initTestCase()
{
    QVERIFY(app_dir.isValid());
    const Run run = run_importer({u"--out"_s, app_dir.path(), u"--defaults"_s});
    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    // A successful import must print nothing at all to standard error, so a mere warning also
    // fails here.
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.contains(u"wrote KJV.json (31102 verses)"_s));
}

void TestImporterModules::kjv_reads_as_printed()
{
    VersionReadOptions options;
    options.directory = app_dir.path();
    const LoadResult<VerseList> kjv = read_version_file(u"KJV"_s, options);
    QVERIFY2(kjv.has_value(), qPrintable(kjv.error_message()));
    QCOMPARE(kjv->size(), std::size_t(31102));

    // Searches the whole list for each call and returns a null string for a verse that is absent,
    // which then fails the comparison with the expected words.
    const auto text_of = [&](const QString &book, int chapter, int verse) {
        for (const Verse &v : *kjv) {
            if (v.book_name == book && v.chapter == chapter && v.verse == verse)
                return v.text;
        }
        return QString();
    };
    QCOMPARE(text_of(u"Genesis"_s, 1, 1),
             u"In the beginning God created the heaven and the earth."_s);
    QCOMPARE(text_of(u"John"_s, 3, 16),
             u"For God so loved the world, that he gave his only begotten Son, that whosoever "
             "believeth in him should not perish, but have everlasting life."_s);
    // A verse whose markup the module left broken across two entries.
    QCOMPARE(text_of(u"Exodus"_s, 6, 3),
             u"And I appeared unto Abraham, unto Isaac, and unto Jacob, by the name of God "
             "Almighty, but by my name JEHOVAH was I not known to them."_s);

    QStringList books;
    for (const Verse &v : *kjv) {
        // A name is added whenever it differs from the one before. A book split into two runs
        // would appear twice, so the comparison below checks that no book is lacking, out of order
        // or divided.
        if (books.isEmpty() || books.last() != v.book_name)
            books << v.book_name;
    }
    QCOMPARE(books, book_order_list());
}

void TestImporterModules::versions_load_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("text");
    QTest::newRow("WEB") << u"WEB"_s << u"John 3:16"_s
                         << u"For God so loved the world, that he gave his only born Son, that "
                            "whoever believes in him should not perish, but have eternal life."_s;
    QTest::newRow("Spanish") << u"Spanish"_s << u"Genesis 1:1"_s
                             << u"EN el principio crió Dios los cielos y la tierra."_s;
    QTest::newRow("KJV with Strong's numbers")
        << u"KJV_Strongs"_s << u"Genesis 1:1"_s
        << u"In the beginning{H7225} God{H430} created{H1254} the heaven{H8064} and{H853} the "
           "earth{H776}."_s;
}

void TestImporterModules::versions_load()
{
    QFETCH(QString, version);
    QFETCH(QString, reference);
    QFETCH(QString, text);
    VersionReadOptions options;
    options.directory = app_dir.path();
    const LoadResult<VerseList> verses = read_version_file(version, options);
    QVERIFY2(verses.has_value(), qPrintable(verses.error_message()));
    // Only a lower bound, since translations differ slightly in how many verses they have. The
    // exact 31102 is asked of the KJV alone.
    QVERIFY(verses->size() > 31000);

    const bool strongs = version == u"KJV_Strongs";
    // Finds remains of markup or conversion codes in a finished verse: angle brackets, a
    // backslash, a pilcrow, doubled white space, or white space at either end. The backslashes are
    // doubled once for C++ and once for the expression.
    static const QRegularExpression unclean(u"[<>\\\\\u00b6]|\\s\\s|^\\s|\\s$"_s);
    int last_book = -1;
    QString found;
    for (const Verse &v : *verses) {
        const auto book = std::find(BOOK_ORDER.begin(), BOOK_ORDER.end(), v.book_name);
        QVERIFY2(book != BOOK_ORDER.end(), qPrintable(v.book_name));
        // The position in the canon may stay the same or rise from verse to verse but not fall.
        // Starting at -1 lets the first book pass, and a translation that lacks a book passes too.
        QVERIFY(int(book - BOOK_ORDER.begin()) >= last_book);
        last_book = int(book - BOOK_ORDER.begin());
        QVERIFY2(!unclean.match(v.text).hasMatch(), qPrintable(v.text));
        // Braces are expected only where Strong's numbers are written into the text.
        QVERIFY2(strongs || !v.text.contains(u'{'), qPrintable(v.text));
        // If the reference does not occur, found stays null and the comparison after the loop
        // fails.
        if (u"%1 %2:%3"_s.arg(v.book_name).arg(v.chapter).arg(v.verse) == reference)
            found = v.text;
    }
    QCOMPARE(found, text);
}

void TestImporterModules::strongs_lexicons()
{
    pugi::xml_document greek;
    QVERIFY(load_xml(greek, file(u"bible_strongsgreek.xml"_s)));
    const pugi::xpath_node_set entries = greek.select_nodes("//entry");
    QVERIFY(entries.size() > 5000);
    // The number must carry its language letter and nothing after the digits. The same expression
    // serves the Greek and the Hebrew file.
    static const QRegularExpression number(u"^[GH][0-9]+$"_s);
    pugi::xml_node agapao;
    for (const pugi::xpath_node &entry : entries) {
        const QString strongs = value_of(entry.node().child("strongs").child_value());
        QVERIFY2(number.match(strongs).hasMatch(), qPrintable(strongs));
        if (strongs == u"G25")
            agapao = entry.node();
    }
    // The handle is null until the loop meets G25. Checking it here reports a missing entry
    // plainly, where the lookups below would only compare empty strings.
    QVERIFY(agapao);
    QCOMPARE(value_of(agapao.child("greek").attribute("unicode").value()), u"ἀγαπάω"_s);
    QCOMPARE(value_of(agapao.child("greek").attribute("translit").value()), u"agapáō"_s);
    QCOMPARE(value_of(agapao.child("pronunciation").attribute("strongs").value()),
             u"ag-ap-ah'-o"_s);
    QVERIFY(value_of(agapao.child("strongs_def").child_value()).contains(u"to love"_s));
    QCOMPARE(value_of(agapao.child("kjv_def").child_value()),
             u":--(be-)love(-ed). Compare G5368."_s);

    pugi::xml_document hebrew;
    QVERIFY(load_xml(hebrew, file(u"bible_strongshebrew.xml"_s)));
    const pugi::xpath_node_set divs = hebrew.select_nodes("//div[@type='entry']");
    QVERIFY(divs.size() > 8000);
    pugi::xml_node elohim;
    for (const pugi::xpath_node &div : divs) {
        // Each entry is read with the word as its first child, so an element written ahead of it
        // would fail on the name check.
        const pugi::xml_node w = div.node().first_child();
        QCOMPARE(value_of(w.name()), u"w"_s);
        QVERIFY(number.match(value_of(w.attribute("ID").value())).hasMatch());
        if (value_of(w.attribute("ID").value()) == u"H430")
            elohim = div.node();
    }
    QVERIFY(elohim);
    const pugi::xml_node w = elohim.child("w");
    QCOMPARE(value_of(w.attribute("lemma").value()), u"אלהים"_s);
    QCOMPARE(value_of(w.attribute("xlit").value()), u"'ĕlôhîym"_s);
    QCOMPARE(value_of(w.attribute("POS").value()), u"el-o-heem'"_s);
    const auto note = [&](const char *type) {
        return value_of(elohim.find_child_by_attribute("note", "type", type).child_value());
    };
    QCOMPARE(note("exegesis"), u"Plural of H433"_s);
    QVERIFY(note("explanation").startsWith(u"gods in the ordinary sense"_s));
    QVERIFY(note("translation").startsWith(u"angels, X exceeding, God (gods)"_s));
    // The leading dot keeps the search inside this entry. Without it the path would count the
    // items of the whole file.
    QVERIFY(elohim.select_nodes(".//item").size() >= 5);
}

void TestImporterModules::naves_topics()
{
    pugi::xml_document topical;
    QVERIFY(load_xml(topical, file(u"bible_topical.xml"_s)));
    QVERIFY(topical.select_nodes("//topic").size() > 5000);
    QVERIFY(topical.select_node("//topic[@name='LOVE']"));

    pugi::xml_document index;
    QVERIFY(load_xml(index, file(u"bible_index.xml"_s)));
    QVERIFY(index.select_node("//subject[@name='LOVE']"));

    pugi::xml_document dictionary;
    QVERIFY(load_xml(dictionary, file(u"bible_dictionary.xml"_s)));
    int words = 0;
    // Looks at every direct child and not only at those called "word", so a stray element between
    // the entries is noticed.
    for (const pugi::xml_node &child : dictionary.document_element().children()) {
        QCOMPARE(value_of(child.name()), u"word"_s);
        ++words;
    }
    QVERIFY(words > 5000);
    const pugi::xml_node love =
        dictionary.document_element().find_child_by_attribute("word", "name", "LOVE");
    QCOMPARE(value_of(love.attribute("verse").value()), u"LOVE"_s);
    QVERIFY(value_of(love.child("text").child_value()).contains(u"OF MAN FOR GOD"_s));
}

void TestImporterModules::concordance_from_the_kjv()
{
    pugi::xml_document concordance;
    QVERIFY(load_xml(concordance, file(u"bible_concordance.xml"_s)));
    QStringList terms;
    for (const pugi::xpath_node &subject : concordance.select_nodes("//subject"))
        terms << value_of(subject.node().attribute("name").value());
    QVERIFY(terms.size() > 10000);
    for (const QString &term : {u"Aaron"_s, u"God"_s, u"LORD"_s, u"Jesus"_s, u"love"_s})
        QVERIFY2(terms.contains(term), qPrintable(term));
    // The order expected is QString's own, by character code and without regard to the locale, so
    // capitals come before small letters as in the small concordance test.
    QStringList sorted = terms;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(terms, sorted);
    // Lowering the case and removing duplicates must not shorten the list. If it does, two terms
    // differ only in case, such as "Love" beside "love".
    QStringList folded = terms;
    for (QString &term : folded)
        term = term.toLower();
    folded.removeDuplicates();
    QCOMPARE(folded.size(), terms.size());
}

void TestImporterModules::commentary_pages()
{
    const QStringList pages = QDir(app_dir.path()).entryList({u"*.htm"_s}, QDir::Files);
    // The sixty-six books have 1189 chapters in all, so this asks for one page for each chapter.
    QCOMPARE(pages.size(), 1189);
    // The first group takes as much as it can, so the split falls at the last underscore:
    // "Song_of_Solomon_1" gives "Song_of_Solomon" and 1.
    static const QRegularExpression page_name(u"^(.+)_([0-9]+)\\.htm$"_s);
    for (const QString &page : pages) {
        const QRegularExpressionMatch match = page_name.match(page);
        QVERIFY2(match.hasMatch(), qPrintable(page));
        QVERIFY2(book_order_list().contains(match.captured(1).replace(u'_', u' ')),
                 qPrintable(page));
    }
    const QString genesis = page_text(file(u"Genesis_1.htm"_s));
    QVERIFY(genesis.startsWith(u"Genesis 1"_s));
    // The line breaks on both sides show that the heading stands on a line of its own after the
    // page is turned into text.
    QVERIFY(genesis.contains(u"\nVerses 1-2\n"_s));
    QVERIFY(genesis.contains(u"The first verse of the Bible gives us a satisfying"_s));
    QVERIFY(page_text(file(u"Song_of_Solomon_1.htm"_s)).contains(u"Verses"_s));
}

void TestImporterModules::markup_reading_agrees_with_sword()
{
    // SWORD's own plain rendering of every KJV verse, against the importer's reading of the
    // same markup; verses with conversion codes left in them are the importer's to mend.
    // Letter case aside: SWORD prints "the LORD’s", the KJV (and the importer) "the LORD’S".
    sword::SWMgr library;
    // These settings are switched off so that SWORD's rendering leaves out what verse_texts leaves
    // out of the plain text. With footnotes or numbers left on, the two readings could not agree.
    for (const char *option : {"Footnotes", "Headings", "Strong's Numbers", "Cross-references",
                               "Words of Christ in Red"})
        library.setGlobalOption(option, "Off");
    sword::SWModule *kjv = library.getModule("engKJV2006eb");
    QVERIFY(kjv);
    int compared = 0;
    QStringList differences;
    // popError returns the pending error and clears it. It is zero while the position is valid and
    // becomes set when increment runs past the last entry, which ends the loop.
    for (kjv->setPosition(sword::TOP); !kjv->popError(); kjv->increment()) {
        const QByteArray markup = kjv->getRawEntry();
        if (markup.contains('\\'))
            continue;
        pugi::xml_document doc;
        QVERIFY(parse_entry_markup(markup, doc));
        const QString ours = verse_texts(doc.first_child()).plain;
        // SWORD's text goes through the importer's own clean-up, so differences in spacing do not
        // count, only differences in words and punctuation.
        const QString theirs = clean_text(QString::fromUtf8(kjv->stripText()));
        ++compared;
        if (ours.compare(theirs, Qt::CaseInsensitive) != 0)
            differences << QString::fromUtf8(kjv->getKeyText()) + u": "_s + ours + u" | "_s +
                               theirs;
    }
    // Guards against a hollow pass: if the loop ended early or skipped most entries, the list of
    // differences would be empty as well.
    QVERIFY(compared > 31000);
    // Differences are gathered and not reported at the first one, so a failure shows up to five
    // verses and a pattern among them can be seen.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 5).join(u'\n')));
}

void TestImporterModules::failures_data()
{
    QTest::addColumn<QStringList>("modules");
    QTest::addColumn<QString>("conf"); // a module of a SWORD folder of its own, if any
    QTest::addColumn<QString>("message");
    QTest::newRow("module not installed") << QStringList{u"NoSuchModule"_s} << QString()
                                          << u"module \"NoSuchModule\" is not installed"_s;
    QTest::newRow("nothing named") << QStringList{} << QString() << u"nothing to import"_s;
    QTest::newRow("module whose files are missing")
        << QStringList{u"Broken"_s}
        << u"[Broken]\nDataPath=./modules/texts/ztext/broken/\nModDrv=zText\nSourceType=OSIS\n"
           "Encoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\nDescription=Broken\n"_s
        << u"module \"Broken\" could not be read"_s;
    // One module has a configuration and the other does not. The missing one must be reported, and
    // the run must leave no output from either.
    QTest::newRow("installed and missing modules")
        << QStringList{u"Broken"_s, u"Missing"_s}
        << u"[Broken]\nDataPath=./modules/texts/ztext/broken/\nModDrv=zText\nSourceType=OSIS\n"_s
        << u"module \"Missing\" is not installed"_s;
}

void TestImporterModules::failures()
{
    QFETCH(QStringList, modules);
    QFETCH(QString, conf);
    QFETCH(QString, message);
    QTemporaryDir sword_dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With a configuration the importer is pointed at a SWORD folder made for this row, where the
    // module is announced but has no data files. Rows without one use the system's environment
    // unchanged.
    if (!conf.isEmpty()) {
        QVERIFY(QDir(sword_dir.path()).mkdir(u"mods.d"_s));
        QFile conf_file(sword_dir.filePath(u"mods.d/broken.conf"_s));
        QVERIFY(conf_file.open(QIODevice::WriteOnly));
        conf_file.write(conf.toUtf8());
        // Closing writes out the buffer. The importer is another process and would otherwise find
        // an empty or partial configuration.
        conf_file.close();
        environment.insert(u"SWORD_PATH"_s, sword_dir.path());
    }
    const QString out = sword_dir.filePath(u"out"_s);
    const Run run = run_importer(QStringList{u"--out"_s, out} + modules, environment);
    // Asks for more than zero, not merely for a code other than zero, because run_importer reports
    // a crash as -1.
    QVERIFY(run.exit_code > 0);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The output folder is not created by the test. A run that never makes it and a run that
    // leaves it empty both pass, while a partly written file fails.
    QVERIFY2(entries_of(out).isEmpty(), qPrintable(entries_of(out).join(u", ")));
}

void TestImporterModules::existing_file_kept_unless_forced()
{
    // The program finds its files without regard to case, so this is bible_strongsgreek.xml.
    QTemporaryDir out;
    const QString existing = out.filePath(u"BIBLE_StrongsGreek.xml"_s);
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // Opens the file afresh on each call, so it shows what is on disk after the importer has run.
    // A file that is gone gives an empty array, which fails both later checks.
    const auto content = [&] {
        QFile f(existing);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    Run run = run_importer({u"--out"_s, out.path(), u"StrongsGreek"_s});
    // Keeping an existing file is a normal outcome and not an error, so the exit code is zero and
    // only the output mentions it.
    QCOMPARE(run.exit_code, 0);
    QVERIFY(run.out.contains(u"kept BIBLE_StrongsGreek.xml"_s));
    QCOMPARE(content(), QByteArray("kept"));
    // Exactly one entry may remain. On a file system that tells case apart, a second file in lower
    // case would otherwise go unnoticed beside the kept one.
    QCOMPARE(entries_of(out.path()), QStringList{u"BIBLE_StrongsGreek.xml"_s});

    // The module is named in lower case this time, which shows that names on the command line are
    // matched without regard to case.
    run = run_importer({u"--out"_s, out.path(), u"--force"_s, u"strongsgreek"_s});
    QCOMPARE(run.exit_code, 0);
    QVERIFY(content().startsWith("<?xml"));
    // The forced run replaces the content under the name already there and adds no second spelling
    // of it.
    QCOMPARE(entries_of(out.path()), QStringList{u"BIBLE_StrongsGreek.xml"_s});
}

void TestImporterModules::list_shows_what_each_module_gives()
{
    const Run run = run_importer({u"--list"_s});
    QCOMPARE(run.exit_code, 0);
    QVERIFY(run.out.contains(u"engKJV2006eb"_s));
    QVERIFY(
        run.out.contains(u"-> KJV.json, KJV_marks.json, KJV_Strongs.json, KJV_Strongs_titles.json, "
                         u"bible_concordance.xml"_s));
    QVERIFY(run.out.contains(u"-> bible_topical.xml, bible_index.xml, bible_dictionary.xml"_s));

    // The reader's selector names these modules for versions whose file is missing.
    const QStringList lines = run.out.split(u'\n');
    for (const ImportableVersion &importable : IMPORTABLE_VERSIONS) {
        const QString module = importable.module.toString();
        const auto line = std::find_if(lines.cbegin(), lines.cend(), [&module](const QString &l) {
            // The two spaces and the bracket are part of the match, so a module whose name merely
            // begins like this one is not taken for it.
            return l.startsWith(module + u"  ["_s);
        });
        // The files are listed on the line below the module's name. That line must be known to
        // exist before it is read next, and the first test keeps line + 1 from being formed past
        // the end.
        QVERIFY2(line != lines.cend() && line + 1 != lines.cend(), qPrintable(module));
        const QStringList files = (line + 1)->section(u"-> "_s, 1).split(u", "_s);
        QVERIFY2(files.contains(version_file_name(importable.version.toString())),
                 qPrintable(*(line + 1)));
    }
}

QTEST_GUILESS_MAIN(TestImporterModules)
#include "test_importer_modules.moc"
