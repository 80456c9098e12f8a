#pragma once

#include "reader/core/book_tree_model.h"
#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "reader_widgets.h"
#include "recording_dialogs.h"
#include "temp_app_dir.h"
#include "themes/theme_manager.h"

#include "reader/widgets/reader_view.h"
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace orvane::test {

// The entries the reader adds after the text view's standard ones (which end with "Select All").
struct MenuSeen
{
    QStringList entries;
};

// Opens the reader's context menu at `point`, reads its entries and, when `choose` names one,
// triggers it before the menu closes.
inline MenuSeen open_menu(BibleReaderApp &reader, const QPoint &point, const QString &choose = {})
{
    MenuSeen seen;
    QTimer::singleShot(0, &reader, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        bool custom = false;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (custom && !action->isSeparator())
                seen.entries.append(action->text());
            if (action->text().startsWith(QStringLiteral("Select All")))
                custom = true;
            if (action->text() == choose)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
        menu->close();
    });
    // As a right click on the view asks for it.
    auto *view = reader.findChild<QPlainTextEdit *>(QStringLiteral("text_widget"));
    Q_EMIT view->customContextMenuRequested(point);
    return seen;
}

// Prints where a test asks, as a user choosing a PDF file in the print dialog would.
class PrintingDialogs : public RecordingDialogs
{
public:
    QString pdf_path;

    bool print_dialog(QWidget *parent, QPrinter *printer, const QString &title) override
    {
        if (!pdf_path.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf_path);
        }
        return RecordingDialogs::print_dialog(parent, printer, title);
    }
};

// A reader over a small version (KJV.json, flat) and a second one (WEB.json, nested) in a fresh
// application directory, started as the program starts and waited for until it is ready.
class ReaderViewFixture
{
public:
    TempAppDir dir;
    PrintingDialogs dialogs;
    std::unique_ptr<BibleReaderApp> reader;

    ReaderViewFixture()
    {
        dir.copy_fixture(QStringLiteral("reader/kjv.json"), QStringLiteral("KJV.json"));
        dir.copy_fixture(QStringLiteral("reader/web.json"), QStringLiteral("WEB.json"));
    }

    ~ReaderViewFixture()
    {
        reader.reset();
        reset_theme_manager_for_tests();
    }

    bool start()
    {
        // The theme manager reads the fresh directory, so the colours are the default theme's.
        reset_theme_manager_for_tests();
        reader = start_reader();
        return QTest::qWaitFor([this] { return reader->windowTitle() == u"Orvane Lite"; });
    }

    ReaderView *view() const { return widgets(*reader).text_widget; }

    // "kind: title: text" of the last message box, for one comparison that shows all three.
    QString last_message() const
    {
        const RecordingDialogs::Message message = dialogs.last();
        return message.kind + QStringLiteral(": ") + message.title + QStringLiteral(": ") +
               message.text;
    }
    QString text() const { return view()->toPlainText(); }

    // The first line of every non-empty paragraph: the references of a chapter or of search
    // results, whose verse blocks are paragraphs of their own.
    QStringList block_headings() const
    {
        QStringList headings;
        for (QTextBlock block = view()->document()->begin(); block.isValid();
             block = block.next()) {
            const QString text = block.text();
            if (!text.isEmpty())
                headings.append(text.section(QChar::LineSeparator, 0, 0));
        }
        return headings;
    }

    // The tree item reached by following `texts` from the top level.
    QModelIndex tree_index(const QStringList &texts) const
    {
        const QAbstractItemModel *model = widgets(*reader).tree_model;
        QModelIndex index;
        for (const QString &text : texts) {
            QModelIndex found;
            for (int row = 0; row < model->rowCount(index) && !found.isValid(); ++row) {
                if (model->index(row, 0, index).data().toString() == text)
                    found = model->index(row, 0, index);
            }
            if (!found.isValid())
                return {};
            index = found;
        }
        return index;
    }

    // A mouse click on a tree item, as the user makes it.
    void click_tree(const QStringList &texts) const
    {
        const QModelIndex index = tree_index(texts);
        widgets(*reader).tree->expandAll();
        widgets(*reader).tree->scrollTo(index);
        QTest::mouseClick(widgets(*reader).tree->viewport(), Qt::LeftButton, {},
                          widgets(*reader).tree->visualRect(index).center());
    }

    // The view point over the first occurrence of `needle`, `offset` characters into it (the
    // middle by default), scrolled into view. The view's cursor is left there, unselected.
    QPoint point_of(const QString &needle, int offset = -1) const
    {
        QTextCursor cursor = view()->document()->find(needle);
        if (cursor.isNull())
            return {};
        cursor.setPosition(cursor.selectionStart() +
                           (offset < 0 ? int(needle.size()) / 2 : offset));
        view()->setTextCursor(cursor);
        view()->ensureCursorVisible();
        return view()->cursorRect(cursor).center();
    }

    // Selects from the start of `from` to the end of the next `to` in the view.
    void select(const QString &from, const QString &to) const
    {
        const QTextCursor start = view()->document()->find(from);
        const QTextCursor end = view()->document()->find(to, start.selectionStart());
        QTextCursor selection(view()->document());
        selection.setPosition(start.selectionStart());
        selection.setPosition(end.selectionEnd(), QTextCursor::KeepAnchor);
        view()->setTextCursor(selection);
    }

    void search(const QString &query) const
    {
        widgets(*reader).search_input->setText(query);
        reader->search_bible();
    }
};

// A test class whose every test function starts a fresh reader.
class ReaderViewTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<ReaderViewFixture> fixture;
    BibleReaderApp *reader = nullptr;

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<ReaderViewFixture>();
        QVERIFY(fixture->start());
        reader = fixture->reader.get();
    }
    void cleanup() { fixture.reset(); }
};

} // namespace orvane::test
