/*
 * Follows a Bible JSON file through the whole print path: load_printable_bible reads it,
 * prepare_bible_pdf turns it into a job or an error text, and write_bible_pdf renders the job
 * while reporting progress. The tests place small JSON files in a temporary app folder and read
 * the finished PDF back with the poppler tools, so they check what a reader would see. Fonts are
 * registered before a job is prepared, because a missing font is refused at that stage. Failed and
 * cancelled runs are checked for what they leave on disk.
 */
#include "pdf_text.h"
#include "temp_app_dir.h"
#include "tools/bible_pdf.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of the flat shape, in which each verse carries its own book and chapter instead of
// being nested under them.
QJsonObject record(const QString &book, int chapter, int verse, const QString &text)
{
    return {
        {u"book_name"_s, book}, {u"chapter"_s, chapter}, {u"verse"_s, verse}, {u"text"_s, text}};
}

QByteArray flat(const QJsonArray &records)
{
    return QJsonDocument(QJsonObject{{u"verses"_s, records}}).toJson(QJsonDocument::Compact);
}

// Every canonical book, from Revelation back to Genesis, between two books of names the canon
// does not know; Genesis has two chapters and a verse that looks like markup.
QByteArray whole_canon_version()
{
    QJsonArray records;
    // Zeta Book comes first in the file and Apocrypha last, the reverse of their order in the
    // contents table. Together with the reversed canon this keeps file order and contents order
    // distinguishable.
    records.append(record(u"Zeta Book"_s, 1, 1, u"Last of the others."_s));
    for (auto book = BOOK_ORDER.rbegin(); book != BOOK_ORDER.rend(); ++book) {
        const QString name = book->toString();
        if (name == u"Genesis") {
            records.append(record(name, 1, 1, u"In the beginning God created."_s));
            // A bare ampersand, tags and a ready-made entity must all be printed literally. Text
            // treated as markup would lose the tags and shorten "&amp;".
            records.append(record(name, 1, 2, u"Salt & light <b>not bold</b> &amp; more"_s));
            records.append(record(name, 2, 1, u"Thus the heavens were finished."_s));
        } else {
            records.append(record(name, 1, 1, u"A verse of "_s + name + u'.'));
        }
    }
    records.append(record(u"Apocrypha"_s, 1, 1, u"First of the others."_s));
    return flat(records);
}

// Gives the first match in the system font folders, searched with their subfolders, or an empty
// string, which the caller turns into a failure with a message.
QString system_font_file(const QString &name)
{
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation)) {
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

// Positions of `parts` in `text`, each searched after the one before; -1 once one is missing.
bool in_order(const QString &text, const QStringList &parts)
{
    qsizetype at = 0;
    for (const QString &part : parts) {
        at = text.indexOf(part, at);
        if (at < 0)
            return false;
        // The search goes on behind the match, so one occurrence cannot serve two parts: "a", "a"
        // is found in "ab a" but not in "ab". Other text may stand between the parts.
        at += part.size();
    }
    return true;
}

} // namespace

class TestBiblePdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loading_data();
    void loading();
    void prints_a_version_as_a_book();
    void failed_or_cancelled_print_keeps_the_old_file_data();
    void failed_or_cancelled_print_keeps_the_old_file();
    void each_font_is_registered_on_its_own_data();
    void each_font_is_registered_on_its_own();
};

void TestBiblePdf::loading_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("printable");

    const QByteArray one = flat({record(u"John"_s, 3, 16, u"For God so loved"_s)});
    // The version "KJV" is found in a file whose name is lower-cased.
    QTest::newRow("lower-cased file")
        << u"kjv.json"_s << one << u"KJV"_s << int(BibleLoad::Outcome::Loaded)
        << u"KJV Bible JSON loaded successfully."_s << true;
    // Here the file name cannot be derived from the version: "Polish" has to lead to
    // polugdanska.json.
    QTest::newRow("the reader's mapped file")
        << u"polugdanska.json"_s << one << u"Polish"_s << int(BibleLoad::Outcome::Loaded)
        << u"Polish Bible JSON loaded successfully."_s << true;
    // A file is written, but for another version, so the result shows that no other Bible is taken
    // in its place.
    QTest::newRow("missing") << u"web.json"_s << one << u"KJV"_s
                             << int(BibleLoad::Outcome::NotFound) << u"KJV Bible JSON not found."_s
                             << false;
    QTest::newRow("not JSON") << u"kjv.json"_s << QByteArray("{\"verses\": [") << u"KJV"_s
                              << int(BibleLoad::Outcome::Failed) << u"Error loading KJV: "_s
                              << false;
    // Any valid JSON object of this kind counts as loaded. The lack of a "verses" list is only
    // refused when the job is prepared.
    QTest::newRow("nested shape loads, cannot print")
        << u"kjv.json"_s << QByteArray(R"({"books": []})") << u"KJV"_s
        << int(BibleLoad::Outcome::Loaded) << u"KJV Bible JSON loaded successfully."_s << false;
}

void TestBiblePdf::loading()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, version);
    QFETCH(int, outcome);
    QFETCH(QString, status);
    QFETCH(bool, printable);
    const TempAppDir dir;
    dir.write(file, bytes);

    const BibleLoad load = load_printable_bible(version);
    QCOMPARE(int(load.outcome), outcome);
    // Only the start is compared, because the row for broken JSON leaves the reason after "Error
    // loading KJV: " open.
    QVERIFY2(load.status.startsWith(status), qPrintable(load.status));
    if (load.outcome == BibleLoad::Outcome::Loaded) {
        const PreparedJob job = prepare_bible_pdf(load.bible, version, dir.file(u"out.pdf"_s),
                                                  PdfFonts::register_fonts());
        // The job is an optional: it is empty when the file cannot be printed, and then the error
        // must mention the list that was expected.
        QCOMPARE(job.job.has_value(), printable);
        if (!printable)
            QVERIFY(job.error.contains(u"verses"_s));
    }
}

void TestBiblePdf::prints_a_version_as_a_book()
{
    const TempAppDir dir;
    dir.write(u"test.json"_s, whole_canon_version());
    const BibleLoad load = load_printable_bible(u"Test"_s);
    QCOMPARE(int(load.outcome), int(BibleLoad::Outcome::Loaded));
    const QString pdf = dir.file(u"Test_Bible.pdf"_s);
    const PreparedJob prepared =
        prepare_bible_pdf(load.bible, u"Test"_s, pdf, PdfFonts::register_fonts());
    // Checked before the job is dereferenced below; the error text explains a failure.
    QVERIFY2(prepared.job, qPrintable(prepared.error));

    QList<int> progress;
    const PdfRenderResult result =
        write_bible_pdf(*prepared.job, [&](int percent) { progress.append(percent); });
    QCOMPARE(int(result.outcome), int(PdfOutcome::Written));
    QCOMPARE(progress.first(), 25);
    QCOMPARE(progress.mid(0, 4), (QList<int>{25, 50, 75, 90}));
    QCOMPARE(progress.last(), 100);
    // Progress may repeat a value but never fall, from 25 at the start to 100 at the end.
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));

    const QString info = poppler(u"pdfinfo"_s, {}, pdf);
    // Letter paper is 8.5 by 11 inches, which at 72 points to the inch is 612 by 792.
    QVERIFY2(info.contains(u"612 x 792 pts (letter)"_s), qPrintable(info));
    // The newline directly after the number keeps a count such as 12 from matching "120".
    QVERIFY(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(result.pages))));

    // The contents first: canonical books in order numbered by position, then the others by
    // code point, over more than one page; then the title alone on its page, then the text.
    const QStringList pages = pdf_pages(pdf);
    QCOMPARE(pages.size(), result.pages);
    QVERIFY2(pages[0].startsWith(u"Genesis"_s), qPrintable(pages[0].left(80)));
    // The contents are expected to fill exactly the first three pages. The check below that the
    // title has index 3 confirms it.
    const QString contents = pages[0] + pages[1] + pages[2];
    QStringList rows;
    for (qsizetype i = 0; i < qsizetype(BOOK_ORDER.size()); ++i)
        rows << BOOK_ORDER[size_t(i)].toString();
    rows << u"Apocrypha"_s << u"Zeta Book"_s;
    QVERIFY(in_order(contents, rows));
    QVERIFY(pages[0].contains(u"Genesis"_s) && !pages[0].contains(u"Revelation"_s));
    // Revelation is the 66th canonical book. Text extraction may put the number on the same line
    // as the name or in a block of its own, so both forms are accepted.
    QVERIFY(contents.contains(u"Revelation\n\n66"_s) || contents.contains(u"Revelation 66"_s));

    const auto title = std::find_if(pages.begin(), pages.end(), [](const QString &page) {
        return page.trimmed() == u"Test Bible";
    });
    // The end iterator has to be ruled out first, since the page index is computed from this
    // position.
    QVERIFY(title != pages.end());
    const qsizetype title_page = title - pages.begin();
    QCOMPARE(title_page, 3);
    const QString text = pages.mid(title_page + 1).join(u'\n');
    // The text keeps file order, whatever order the contents table has.
    QVERIFY2(text.startsWith(u"Zeta Book 1\n1. Last of the others."_s), qPrintable(text.left(120)));
    QVERIFY(
        in_order(text, {u"Revelation 1"_s, u"1. A verse of Revelation."_s, u"Exodus 1"_s,
                        u"Genesis 1"_s, u"1. In the beginning God created."_s,
                        u"2. Salt & light <b>not bold</b> &amp; more"_s, u"Genesis 2"_s,
                        u"1. Thus the heavens"_s, u"Apocrypha 1"_s, u"1. First of the others."_s}));

    // Everything lies within the half-inch margins of the letter page.
    const QString boxes = poppler(u"pdftotext"_s, {u"-bbox"_s}, pdf);
    const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re"_s);
    // The minima start above the page size of 612 by 792 and the maxima at zero, so the first word
    // replaces them all.
    double left = 1000, top = 1000, right = 0, bottom = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        left = std::min(left, m.captured(1).toDouble());
        top = std::min(top, m.captured(2).toDouble());
        right = std::max(right, m.captured(3).toDouble());
        bottom = std::max(bottom, m.captured(4).toDouble());
    }
    // Half an inch is 36 points, so text may run from 36 to 576 across and from 36 to 756 down,
    // with half a point of tolerance. The bound of 40 also requires that some word really starts
    // at the left margin.
    QVERIFY2(left >= 35.5 && left < 40 && top >= 35.5 && right <= 576.5 && bottom <= 756.5,
             qPrintable(u"%1 %2 %3 %4"_s.arg(left).arg(top).arg(right).arg(bottom)));
}

void TestBiblePdf::failed_or_cancelled_print_keeps_the_old_file_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("cancelled while writing") << u"cancel"_s;
    QTest::newRow("a file without verses") << u"no verses"_s;
    QTest::newRow("a folder that does not exist") << u"no folder"_s;
}

void TestBiblePdf::failed_or_cancelled_print_keeps_the_old_file()
{
    QFETCH(QString, failure);
    const TempAppDir dir;
    dir.write(u"test.json"_s, whole_canon_version());
    const QByteArray old_pdf = "%PDF-1.4 the user's earlier book";
    dir.write(u"Test_Bible.pdf"_s, old_pdf);
    const QString target = failure == u"no folder" ? dir.file(u"gone/Test_Bible.pdf"_s)
                                                   : dir.file(u"Test_Bible.pdf"_s);

    BibleLoad load = load_printable_bible(u"Test"_s);
    QVERIFY(load.bible.verses);
    const PdfFonts fonts = PdfFonts::register_fonts();
    // All three cases rely on getting a job here, even with the missing folder, so the failure has
    // to come from write_bible_pdf.
    BiblePdfJob job = *prepare_bible_pdf(load.bible, u"Test"_s, target, fonts).job;
    // The verses are taken out after preparation, because prepare_bible_pdf would already refuse
    // such a file. This way the writer itself meets the missing list.
    if (failure == u"no verses")
        job.bible = PrintableBible{nullptr, u"The Test file holds no \"verses\" list."_s};

    std::atomic_bool cancel = false;
    // The flag is set from within the callback, at the first report above 90, when the run is well
    // under way. Later reports are higher still, so they do not clear it again.
    const PdfRenderResult result = write_bible_pdf(
        job, [&](int percent) { cancel = failure == u"cancel" && percent > 90; }, &cancel);
    QCOMPARE(int(result.outcome),
             int(failure == u"cancel" ? PdfOutcome::Cancelled : PdfOutcome::Failed));
    if (result.outcome == PdfOutcome::Failed)
        QVERIFY(!result.error.isEmpty());
    QCOMPARE(dir.read(u"Test_Bible.pdf"_s), old_pdf);
    // Hidden files are listed too, so a temporary file left behind under a dot name would be
    // noticed. Comparing as sets makes the order irrelevant.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(QSet<QString>(files.begin(), files.end()),
             (QSet<QString>{u"Test_Bible.pdf"_s, u"test.json"_s}));
}

void TestBiblePdf::each_font_is_registered_on_its_own_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("error");
    QTest::newRow("DejaVu text, unused fonts missing") << u"KJV"_s << QString();
    QTest::newRow("Arial text, arial.ttf missing")
        << u"Russian"_s << u"The font Arial is not available (arial.ttf was not found)."_s;
}

void TestBiblePdf::each_font_is_registered_on_its_own()
{
    QFETCH(QString, version);
    QFETCH(QString, error);
    const QString dejavu = system_font_file(u"DejaVuSans.ttf"_s);
    // Without the system font the test fails with this hint instead of being skipped.
    QVERIFY2(!dejavu.isEmpty(), "fonts-dejavu-core is not installed");
    const TempAppDir dir;
    // An unreadable font before DejaVu in the registration order, the others missing.
    dir.write(u"SIMHEI.TTF"_s, "not a font");
    QVERIFY(QFile::copy(dejavu, dir.file(u"DejaVuSans.ttf"_s)));
    dir.write(u"kjv.json"_s, flat({record(u"John"_s, 3, 16, u"For God so loved"_s)}));

    // Only the temporary folder is given as a place to search, so the outcome follows from the two
    // files put there.
    const PdfFonts fonts = PdfFonts::register_fonts({dir.path()});
    QVERIFY(fonts.has(u"DejaVu"_s));
    QVERIFY(!fonts.has(u"SimHei"_s));
    // The file on disk is SIMHEI.TTF, yet the reason is "not a usable font file" and not "was not
    // found": the name is matched without regard to case, and the content is what fails.
    QCOMPARE(fonts.missing_reason(u"SimHei"_s),
             u"The font SimHei is not available (simhei.ttf is not a usable font file)."_s);

    // Both rows load the same KJV text. Only the version name passed to prepare_bible_pdf differs,
    // and that name decides which font is required.
    const BibleLoad load = load_printable_bible(u"KJV"_s);
    const PreparedJob prepared =
        prepare_bible_pdf(load.bible, version, dir.file(u"out.pdf"_s), fonts);
    // On success the error is empty, which equals the null string of the first row.
    QCOMPARE(prepared.error, error);
    if (error.isEmpty()) {
        QCOMPARE(int(write_bible_pdf(*prepared.job).outcome), int(PdfOutcome::Written));
        QVERIFY(pdf_pages(dir.file(u"out.pdf"_s)).join(u'\n').contains(u"16. For God so loved"_s));
    }
}

QTEST_MAIN(TestBiblePdf)
#include "test_bible_pdf.moc"
