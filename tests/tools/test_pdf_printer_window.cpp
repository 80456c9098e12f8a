/*
 * Runs the window that turns a loaded Bible JSON file into a PDF, and checks it while it prints,
 * when it is cancelled and when it refuses. The order is load, choose a version, answer the save
 * dialog, print; printing goes on after the click returns, so the tests wait on is_printing(). The
 * Bible text is generated, and its length decides how long a print takes. Results are read from
 * the status label, the recorded dialogs, the folder and the text of the finished PDF.
 */
#include "pdf_text.h"
#include "tool_window_fixture.h"
#include "tools/bible_pdf_printer.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A version long enough that printing it takes a moment: `chapters` chapters of Psalms.
QByteArray psalms(int chapters)
{
    QJsonArray records;
    for (int c = 1; c <= chapters; ++c) {
        // Twenty verses a chapter: 3 chapters give 60 verses, 60 give 1200 and 400 give 8000.
        for (int v = 1; v <= 20; ++v)
            records.append(QJsonObject{
                {u"book_name"_s, u"Psalms"_s},
                {u"chapter"_s, c},
                {u"verse"_s, v},
                {u"text"_s, u"Praise ye the LORD. Praise the LORD, O my soul, while I live "
                            "will I praise the LORD: I will sing praises unto my God."_s}});
    }
    return QJsonDocument(QJsonObject{{u"verses"_s, records}}).toJson(QJsonDocument::Compact);
}

// Opens the printer window beside a generated kjv.json. The two references are bound to members of
// fx, so fx has to stay declared before them.
struct Printer
{
    ToolWindowFixture fx;
    TempAppDir &dir = fx.dir;
    RecordingDialogs &dialogs = fx.dialogs;
    BiblePDFPrinter *window = nullptr;

    explicit Printer(int chapters = 3)
    {
        dir.write(u"kjv.json"_s, psalms(chapters));
        window = fx.open_as<BiblePDFPrinter>(u"BiblePDFPrinter"_s);
    }
    // Gives null for an unknown name, and the helpers below use the result unchecked, so the names
    // must match those in the window.
    template<typename T> T *find(const QString &name) const { return window->findChild<T *>(name); }
    QString status() const { return find<QLabel>(u"status_label"_s)->text(); }
    void choose(const QString &version) const
    {
        find<QComboBox>(u"version_combo"_s)->setCurrentText(version);
    }
    void click(const QString &button) const
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
};

} // namespace

class TestPdfPrinterWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prints_while_the_window_answers();
    void cancel_leaves_no_file();
    void refusals_data();
    void refusals();
};

void TestPdfPrinterWindow::prints_while_the_window_answers()
{
    // 1200 verses keep the print running long enough for the checks made directly after the click.
    Printer p(60);
    QVERIFY(!p.find<QPushButton>(u"print_button"_s)->isEnabled());
    p.click(u"load_button"_s);
    QCOMPARE(p.status(), u"KJV Bible JSON loaded successfully."_s);
    // The drop-down names the title, the file and the font; the text is what was loaded.
    p.choose(u"WEB"_s);
    const QString path = p.dir.file(u"WEB_Bible.pdf"_s);
    // The answer is queued before the click because the click itself opens the save dialog, which
    // takes its path from this list.
    p.dialogs.file_answers << path;
    p.click(u"print_button"_s);

    // Back in the event loop while the book is written: progress and Cancel are shown.
    QVERIFY(p.window->is_printing());
    QVERIFY(p.find<QProgressBar>(u"progress_bar"_s)->isVisible());
    QVERIFY(p.find<QPushButton>(u"cancel_button"_s)->isVisible());
    QCOMPARE(p.status(), u"Creating PDF..."_s);
    // The print button stays disabled during the run, so a second print cannot be started from it.
    QVERIFY(!p.find<QPushButton>(u"print_button"_s)->isEnabled());

    // Turns the event loop until printing ends, for at most 60 seconds; a plain loop would keep
    // the window from getting on with its work.
    QTRY_VERIFY_WITH_TIMEOUT(!p.window->is_printing(), 60000);
    QCOMPARE(p.status(), u"PDF saved to "_s + path + u'.');
    QCOMPARE(p.dialogs.last().title, u"Success"_s);
    QCOMPARE(p.dialogs.last().text, u"PDF saved successfully to "_s + path);
    QVERIFY(!p.find<QProgressBar>(u"progress_bar"_s)->isVisible());
    QVERIFY(!p.find<QPushButton>(u"cancel_button"_s)->isVisible());
    const QString text = pdf_pages(path).join(u'\n');
    QVERIFY(text.contains(u"WEB Bible"_s));
    // Chapter 60 is the last one generated, so finding it shows that the book was written to its
    // end.
    QVERIFY(text.contains(u"Psalms 60\n1. Praise ye the LORD."_s));
}

void TestPdfPrinterWindow::cancel_leaves_no_file()
{
    // 8000 verses, so that the print is still under way when Cancel is clicked.
    Printer p(400);
    p.click(u"load_button"_s);
    const QString path = p.dir.file(u"KJV_Bible.pdf"_s);
    p.dialogs.file_answers << path;
    p.click(u"print_button"_s);
    QVERIFY(p.window->is_printing());
    p.click(u"cancel_button"_s);
    // Cancel is a request: the print ends some time after the click, and the checks below hold
    // only then.
    QTRY_VERIFY_WITH_TIMEOUT(!p.window->is_printing(), 60000);
    QCOMPARE(p.status(), u"PDF creation cancelled."_s);
    QVERIFY(p.dialogs.messages.isEmpty());
    // The whole folder is compared, hidden files included, so a half-written PDF or a leftover
    // temporary file would fail here too.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"kjv.json"_s});
    QVERIFY(p.find<QPushButton>(u"print_button"_s)->isEnabled());
}

void TestPdfPrinterWindow::refusals_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("load");
    // When false, no path is queued, and the save dialog then counts as cancelled.
    QTest::addColumn<bool>("answer_dialog");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message"); // "kind: title: text", or empty for none

    QTest::newRow("nothing loaded")
        << u"KJV"_s << false << true << u"Load a Bible JSON file first."_s
        << u"warning: Warning: Please load a Bible JSON first."_s;
    // Cancelling the dialog is no error: the status keeps the text from loading and no box
    // appears.
    QTest::newRow("save dialog cancelled")
        << u"KJV"_s << true << false << u"KJV Bible JSON loaded successfully."_s << QString();
    QTest::newRow("the font the text needs is missing")
        << u"Russian"_s << true << true
        << u"Error creating PDF: The font Arial is not available (arial.ttf was not found)."_s
        << u"critical: Error: Error creating PDF: The font Arial is not available (arial.ttf "
           "was not found)."_s;
}

void TestPdfPrinterWindow::refusals()
{
    QFETCH(QString, version);
    QFETCH(bool, load);
    QFETCH(bool, answer_dialog);
    QFETCH(QString, status);
    QFETCH(QString, message);
    Printer p;
    if (load) {
        // Loaded as KJV; the drop-down is changed afterwards for the font case.
        p.click(u"load_button"_s);
        p.choose(version);
    }
    if (answer_dialog)
        p.dialogs.file_answers << p.dir.file(u"out.pdf"_s);
    // Called directly because the print button is disabled until a file is loaded, and the first
    // row needs the call without one.
    p.window->print_to_pdf();
    // These refusals are settled before the call returns, so no waiting is needed here.
    QVERIFY(!p.window->is_printing());
    QCOMPARE(p.status(), status);
    QVERIFY(!p.find<QProgressBar>(u"progress_bar"_s)->isVisible());
    const QString said = p.dialogs.messages.isEmpty()
                             ? QString()
                             : p.dialogs.last().kind + u": "_s + p.dialogs.last().title + u": "_s +
                                   p.dialogs.last().text;
    QCOMPARE(said, message);
    // For the font row a path was given and accepted, yet the failure must leave no file there.
    QVERIFY(!p.dir.exists(u"out.pdf"_s));
}

QTEST_MAIN(TestPdfPrinterWindow)
#include "test_pdf_printer_window.moc"
