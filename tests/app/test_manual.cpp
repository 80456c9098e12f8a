// The manual describes the program as it is: every window's title, every menu entry and every
// module button appears in it, so a window or entry added later without its description fails.
#include "common/ui/document_window.h"
#include "help/manual_pictures.h"
#include "reader_view_fixture.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

// Checks the shipped HTML manual against the running program from three sides. The first test
// opens the reader and the tool windows it can create, and looks up their visible texts in the
// manual's plain text. The second compares the tool registry with the manual's raw HTML, the
// picture files and the stamps saved when the pictures were drawn. The third loads the manual in
// the program's own document window and resolves its images. The first two collect their findings
// in a list and assert at the end, so one run reports all of them.
class TestManual : public QObject
{
    Q_OBJECT

    static QString manual_text()
    {
        QFile file(
            QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(u"data/docs/manual.html"_s));
        // An unreadable manual gives an empty string, which the calling test rejects before it
        // compares anything.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Going through QTextDocument drops tags and resolves entities, so a title that is partly
        // bold or holds an escaped character in the HTML still matches as the reader sees it.
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        return document.toPlainText();
    }

    static QDir docs() { return QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(u"data/docs"_s); }

private Q_SLOTS:
    void describes_every_window_menu_entry_and_module();
    void every_tool_has_its_section_and_current_picture();
    void opens_in_the_program_with_its_pictures();
};

void TestManual::describes_every_window_menu_entry_and_module()
{
    const QString manual = manual_text();
    QVERIFY(!manual.isEmpty());
    ReaderViewFixture fx;
    // The real texts, so the tools that need their data open.
    const QDir data(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    // The copies go in before start(), so the texts are already in the fixture's directory when
    // the reader comes up.
    for (const QString &name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), fx.dir.file(name));
    QVERIFY(fx.start());

    QStringList missing;
    // Mnemonic markers are stripped first: "&File" is looked up as "File". The match is a
    // case-sensitive substring search, and an empty text passes without a finding.
    const auto check = [&](const QString &what, const QString &text) {
        QString plain = text;
        plain.remove(u'&');
        if (!plain.isEmpty() && !manual.contains(plain))
            missing.append(what + u": "_s + plain);
    };
    check(u"window"_s, fx.reader->windowTitle());
    for (QAction *menu : fx.reader->menuBar()->actions()) {
        check(u"menu"_s, menu->text());
        for (QAction *entry : menu->menu()->actions()) {
            if (entry->isSeparator())
                continue;
            check(u"menu entry"_s, entry->text()); // the Theme submenu counts as one entry
        }
    }
    for (QPushButton *button :
         widgets(*fx.reader).find<QFrame>(u"module_bar"_s)->findChildren<QPushButton *>())
        check(u"module button"_s, button->text());

    ToolContext context;
    context.parent = fx.reader.get();
    context.open_reference = fx.reader->open_reference_callback();
    context.version = u"KJV"_s;
    int opened = 0;
    for (const QString &tool : fx.reader->tools().names()) {
        const ToolEntry *entry = fx.reader->tools().lazy_import(tool);
        if (!entry || !entry->create_window)
            continue;
        // Stays null when the factory throws, so a tool that cannot open here is skipped instead
        // of ending the test.
        QWidget *window = nullptr;
        try {
            window = entry->create_window(context);
        } catch (const std::exception &) {
        }
        if (!window)
            continue;
        ++opened;
        check(u"window of "_s + tool, window->windowTitle());
        delete window;
    }
    qInfo("%d windows opened", opened);
    // Guards against an empty pass: if every tool were skipped above, no tool window title would
    // have been compared.
    QVERIFY(opened > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"\n"_s)));
}

// The pictures come from the registry: a tool registered, renamed or retitled without its
// section and a picture drawn for it (cmake --build build --target manual-pictures) fails here,
// as does a picture edited or removed since the stamp was written. Other changes do not.
void TestManual::every_tool_has_its_section_and_current_picture()
{
    QFile html_file(docs().filePath(u"manual.html"_s));
    QVERIFY(html_file.open(QIODevice::ReadOnly));
    // Kept as raw HTML, because the id and src attributes searched for below do not survive
    // conversion to plain text.
    const QString html = QString::fromUtf8(html_file.readAll());
    QFile stamp_file(docs().filePath(MANUAL_PICTURES_FOLDER.toString() + u"/"_s + MANUAL_PICTURE_STAMP.toString()));
    QVERIFY2(stamp_file.open(QIODevice::ReadOnly), qPrintable(stamp_file.fileName()));
    PictureStamps stamps = read_picture_stamps(stamp_file.readAll());

    ReaderViewFixture fx;
    QVERIFY(fx.start());
    // The reader is not taken from the registry, so it is seeded by hand. It needs a picture but
    // is exempt from the "tool-" section check.
    std::map<QString, QString> windows{{READER_PICTURE.toString(), fx.reader->windowTitle()}};
    for (const QString &name : fx.reader->tools().names()) {
        // Tools without a title are left out, so they need neither section nor picture; a stamp
        // bearing such a name would be reported as left over at the end.
        if (const QString title = fx.reader->tools().descriptor(name)->title; !title.isEmpty())
            windows[name] = title;
    }
    QStringList faults;
    for (const auto &[name, title] : windows) {
        if (name != READER_PICTURE && !html.contains(u"id=\"tool-%1\""_s.arg(name)))
            faults.append(name + u": no section"_s);
        const QString picture = manual_picture_path(name);
        if (!html.contains(u"src=\"%1\""_s.arg(picture)))
            faults.append(name + u": no picture in the manual"_s);
        QFile png(docs().filePath(picture));
        const auto stamp = stamps.find(name);
        // Only the first fault in this chain is reported per picture: missing file, then absent
        // stamp or different title, then changed bytes. A retitled tool therefore fails even if
        // its PNG is untouched.
        if (!png.open(QIODevice::ReadOnly))
            faults.append(name + u": no picture file"_s);
        else if (stamp == stamps.end() || stamp->second.title != title)
            faults.append(name + u": picture not made for \""_s + title + u"\""_s);
        else if (stamp->second.sha256 != picture_digest(png.readAll()))
            faults.append(name + u": picture changed since it was made"_s);
        // Each matched stamp is removed, so what remains after the loop belongs to no current
        // window. This must follow the checks above, which still read through the iterator.
        if (stamp != stamps.end())
            stamps.erase(stamp);
    }
    for (const auto &[name, stamp] : stamps)
        faults.append(name + u": picture of a tool no longer registered"_s);
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.join(u'\n') +
                        u"\n(cmake --build build --target manual-pictures draws them again)"_s));
}

void TestManual::opens_in_the_program_with_its_pictures()
{
    QWidget *window =
        show_document_window(nullptr, docs().filePath(u"manual.html"_s), u"Orvane Lite Manual"_s);
    QVERIFY(window);
    // The window is created without a parent, so this pointer frees it, also when a later QVERIFY
    // returns early.
    const std::unique_ptr<QWidget> owned(window);
    QTextDocument *document = window->findChild<QTextBrowser *>()->document();
    int pictures = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // The resource may arrive as a QImage or a QPixmap, so either one being non-null
            // counts as shown.
            const QVariant image = document->resource(QTextDocument::ImageResource, QUrl(name));
            QVERIFY2(!image.value<QImage>().isNull() || !image.value<QPixmap>().isNull(),
                     qPrintable(name + u" does not show"_s));
            ++pictures;
        }
    }
    // Without this, a manual in which no image was found would pass, since the loop would have
    // nothing to reject.
    QVERIFY(pictures > 0);
}

QTEST_MAIN(TestManual)
#include "test_manual.moc"
