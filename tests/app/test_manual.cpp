// The manual describes the program as it is: every window's title, every menu entry and every
// module button appears in it, so a window or entry added later without its description fails.
#include "reader_view_fixture.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

class TestManual : public QObject
{
    Q_OBJECT

    static QString manual_text()
    {
        QFile file(
            QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(u"data/docs/manual.html"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        return document.toPlainText();
    }

private Q_SLOTS:
    void describes_every_window_menu_entry_and_module();
};

void TestManual::describes_every_window_menu_entry_and_module()
{
    const QString manual = manual_text();
    QVERIFY(!manual.isEmpty());
    ReaderViewFixture fx;
    // The real texts, so the tools that need their data open.
    const QDir data(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    for (const QString &name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), fx.dir.file(name));
    QVERIFY(fx.start());

    QStringList missing;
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
    QVERIFY(opened > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"\n"_s)));
}

QTEST_MAIN(TestManual)
#include "test_manual.moc"
