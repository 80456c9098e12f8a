#include "reader/widgets/main_window.h"

#include "reader/core/book_tree_model.h"
#include "reader/widgets/reader_view.h"
#include "common/safe_file.h"
#include "common/ui/dialogs.h"
#include "platform/window/text_view_actions.h"
#include "reference/verse_block_html.h"
#include "reference/verse_document.h"
#include "reference/verse_fill.h"
#include "reference/strongs_lookup.h"
#include "scripture/version_catalog.h"
#include "scripture/study_marks.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void BibleReaderApp::on_tree_select(const QModelIndex &index)
{
    using Level = BookTreeModel::Level;
    switch (tree_model->level(index)) {
    case Level::None:
        return;
    case Level::Book:
        reader_model->display_book(tree_model->book_name(index));
        return;
    case Level::Chapter:
        reader_model->display_passage(tree_model->book_name(index), tree_model->number(index));
        return;
    case Level::Verse:
        reader_model->display_passage(tree_model->book_name(index),
                                      tree_model->number(index.parent()),
                                      tree_model->number(index));
        return;
    }
}

QTextDocument *BibleReaderApp::new_view_document()
{
    const QTextDocument *shown = text_widget->document();
    auto *document = new VerseDocument(text_widget);
    // Before anything asks for a layout, or the document would make the rich one that lays out
    // every paragraph.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(text_widget->font());
    document->setDefaultStyleSheet(shown->defaultStyleSheet());
    document->setDefaultTextOption(shown->defaultTextOption());
    document->setDocumentMargin(shown->documentMargin());
    return document;
}

void BibleReaderApp::replace_document(QTextDocument *document)
{
    // The view frees only the document it made itself; one made here would otherwise live as
    // long as the window, a whole-Bible search holding tens of megabytes. It goes once the
    // event loop is back, since the view may be inside one of its own events (a link click).
    QTextDocument *shown = text_widget->document();
    const bool made_here = shown->parent() == text_widget;
    text_widget->setDocument(document);
    text_widget->moveCursor(QTextCursor::Start);
    if (made_here)
        shown->deleteLater();
}

void BibleReaderApp::stop_view_fill()
{
    if (!view_fill)
        return;
    // Never deleted at once: this may run inside the fill's own signal.
    view_fill->disconnect(this);
    view_fill->cancel();
    view_fill->deleteLater();
    view_fill = nullptr;
}

void BibleReaderApp::finish_view_fill()
{
    if (view_fill)
        view_fill->finish();
}

void BibleReaderApp::fill_view(const QString &html)
{
    stop_view_fill();
    QTextDocument *document = new_view_document();
    document->setHtml(html);
    replace_document(document);
}

void BibleReaderApp::prepare_strongs_entries(const QString &version)
{
    // The lexicons take a moment to read: a tagged version has them read on a worker while it is
    // looked at, so the first word pointed at shows its entry at once. Never during start-up.
    if (!initializing && !version.isEmpty() && strongs_version_of(version) == version)
        read_strongs_lexicons_soon();
}

void BibleReaderApp::show_page()
{
    const ReaderPage &page = reader_model->page();
    stop_view_fill();
    if (page.kind == ReaderPage::Kind::Html) {
        fill_view(page.html);
        return;
    }
    prepare_strongs_entries(reader_model->loaded_version());
    QTextDocument *document = new_view_document();
    if (page.book)
        document->setHtml(book_heading_html(*page.book));
    auto *fill = new VerseFill(document, page.verses, page.bookmarks, page.colors,
                               page.book.has_value(), verse_display(page), this);
    fill->start();
    replace_document(document);
    if (fill->is_done()) {
        delete fill;
        return;
    }
    view_fill = fill;
    connect(fill, &VerseFill::finished, this, [this] { stop_view_fill(); });
}

VerseDisplay BibleReaderApp::verse_display(const ReaderPage &page) const
{
    VerseDisplay display{show_strongs_numbers, page.mark_sources, {}};
    display.words_of_jesus = QColor::fromString(
        words_of_jesus_color(theme_colors(theme_manager().get_current_theme())));
    // The version's marks file is read the first time a kind is shown, not at start-up.
    if (study_display.any()) {
        if (MarkSource study = study_mark_source(
                StudyMarks::of_version(reader_model->loaded_version()), study_display))
            display.sources.push_back(std::move(study));
    }
    return display;
}

void BibleReaderApp::display_book_list()
{
    reader_model->display_book_list();
}

void BibleReaderApp::recolor_home_page_links()
{
    // Recoloured where they stand, so the page keeps its place and the cursor. The ranges are
    // found first: a new format may merge or split the fragments being walked.
    QTextDocument *document = text_widget->document();
    QList<std::pair<int, int>> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref().startsWith(u"book:"_s))
                links.append({fragment.position(), fragment.position() + fragment.length()});
        }
    }
    QTextCharFormat color;
    color.setForeground(QColor::fromString(reader_model->colors().home_link));
    QTextCursor cursor(document);
    for (const auto &[start, end] : std::as_const(links)) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(color);
    }
}

void BibleReaderApp::on_book_anchor_clicked(const QUrl &link)
{
    if (link.scheme() != QStringLiteral("book"))
        return;
    const QString name = link.path();
    if (name.isEmpty())
        return;
    const QModelIndex found = tree_model->find_text(name);
    if (!found.isValid())
        return;
    tree->setCurrentIndex(found);
    tree->scrollTo(found);
    reader_model->display_book(name);
}

void BibleReaderApp::refresh_current_view()
{
    const QModelIndex current = tree->currentIndex();
    if (current.isValid())
        on_tree_select(current);
    else if (!search_input->text().trimmed().isEmpty())
        search_bible();
}

void BibleReaderApp::on_version_change()
{
    // A version that does not load changes nothing: the previous text stays readable, and the
    // selector goes back to the version it is in, so no text is quoted under the wrong name.
    // The lexicons of a tagged version are read beside its file.
    prepare_strongs_entries(version_combo->currentText());
    if (!reader_model->load_version(version_combo->currentText())) {
        if (!reader_model->loaded_version().isEmpty()) {
            const QSignalBlocker blocker(version_combo);
            version_combo->setCurrentText(reader_model->loaded_version());
        }
        return;
    }
    if (!reader_model->redisplay_position())
        reader_model->display_book_list();
}

void BibleReaderApp::update_font_size()
{
    text_actions->font_size = font_size;
    text_widget->setFont(QFont(font_family, font_size));
    // The window's style sheet carries the reading font, so it is built again.
    apply_theme(theme_manager().get_current_theme());
    reader_model->redisplay_position();
}

bool BibleReaderApp::filter_navigation_event(QObject *watched, QEvent *event)
{
    if (watched == text_widget->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        if (wheel->angleDelta().y() > 0)
            text_actions->increase_font_size();
        else
            text_actions->decrease_font_size();
        return true;
    }
    if (watched == tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        const QModelIndex current = tree->currentIndex();
        if (!current.isValid())
            return false;
        if (current.parent().isValid()) {
            tree->setCurrentIndex(current.parent());
            return true;
        }
        // Clearing the current item as well keeps a later bookmark change from showing the
        // book the user just left.
        tree->selectionModel()->clear();
        reader_model->display_book_list();
        return true;
    }
    return false;
}

void BibleReaderApp::save_to_txt()
{
    finish_view_fill();
    text_actions->save_to_txt();
}

void BibleReaderApp::print_current_chapter()
{
    finish_view_fill();
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs().print_dialog(this, &printer, QStringLiteral("Print Bible Chapter")))
        return;
    // Printed from a copy without the raised numbers, so the page has the words as they are
    // copied.
    std::unique_ptr<QTextDocument> words;
    if (show_strongs_numbers || study_display.notes) {
        words.reset(text_widget->document()->clone());
        remove_raised_numbers(*words);
    }
    (words ? words.get() : text_widget->document())->print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        const QString target =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        dialogs().critical(this, QStringLiteral("Print Error"),
                           QStringLiteral("Failed to print: could not print to %1").arg(target));
    }
}

} // namespace orvane
