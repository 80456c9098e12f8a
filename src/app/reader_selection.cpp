/*
 * Builds the reading view's context menu and carries out its bookmark and memorization entries.
 * Opening the menu stores the references for the mouse position in context_refs, and the bookmark
 * actions later pass that member, with the text widget, to action_references to settle what they
 * act on. Memorization works from the selected text alone, turning references into cards for the
 * card store.
 */
#include "app/main_window.h"
#include "app/reader_view.h"

#include "common/ui/dialogs.h"
#include "records/card_store.h"
#include "records/ui/store_report.h"
#include "reference/bookmark_context_actions.h"
#include "scripture/bible_reference.h"
#include "scripture/reference_finder.h"

#include <QMenu>

namespace orvane {

BookmarkContextActions BibleReaderApp::bookmark_context_actions()
{
    // The callback captures `this`, so the returned object must not outlive the reader window.
    return BookmarkContextActions(this, [this] { refresh_current_view(); });
}

void BibleReaderApp::show_reader_context_menu(const QPoint &position)
{
    // What the menu offers acts on the whole result, also while it is still going in.
    finish_view_fill();
    // createStandardContextMenu() hands ownership to the caller, and exec() below blocks until the
    // menu closes, so the menu lives just long enough.
    std::unique_ptr<QMenu> menu(text_widget->createStandardContextMenu());

    // Must be set before the menu runs: the add and remove entries read context_refs when they are
    // triggered.
    context_refs = context_menu_references(text_widget, position);
    bookmark_context_actions().add_entries(
        menu.get(), context_refs, [this] { add_selection_to_bookmarks(); },
        [this] { remove_selection_from_bookmarks(); });

    connect(menu->addAction(QStringLiteral("Read Aloud")), &QAction::triggered, this,
            [this] { read_selection_aloud(); });
    if (tts_active) {
        connect(menu->addAction(QStringLiteral("Stop Audio Reader")), &QAction::triggered, this,
                &BibleReaderApp::stop_audio_reader);
    }
    connect(menu->addAction(QStringLiteral("Add to Memorization")), &QAction::triggered, this,
            &BibleReaderApp::add_selection_to_memorization);

    menu->exec(text_widget->viewport()->mapToGlobal(position));
}

std::optional<QString> BibleReaderApp::get_reference_at_cursor(const QPoint &position) const
{
    return reference_at(text_widget, position);
}

void BibleReaderApp::add_selection_to_bookmarks()
{
    const BookmarkContextActions actions = bookmark_context_actions();
    actions.add_bookmarks(actions.action_references(text_widget, context_refs));
}

void BibleReaderApp::remove_selection_from_bookmarks()
{
    const BookmarkContextActions actions = bookmark_context_actions();
    actions.remove_bookmarks(actions.action_references(text_widget, context_refs));
}

void BibleReaderApp::add_selection_to_memorization()
{
    // Unlike the bookmark actions this one never falls back on the verse under the mouse.
    const QString selected = text_widget->textCursor().selectedText();
    if (selected.isEmpty()) {
        dialogs().warning(this, QStringLiteral("No Selection"),
                          QStringLiteral("Select one or more verses to add."));
        return;
    }
    // selectedText() marks paragraph breaks with U+2029 instead of a newline, and the text is
    // passed on in that form.
    const QStringList references = extract_references(selected);
    if (references.isEmpty()) {
        dialogs().warning(this, QStringLiteral("No References"),
                          QStringLiteral("No verse references found in the selection."));
        return;
    }

    std::vector<Card> cards;
    // A reference with no text in bible_data is skipped, so there can be fewer cards than
    // references.
    for (const QString &reference : references) {
        if (const auto text = verse_text_for_reference(bible_data, reference))
            cards.push_back(make_card(reference, *text));
    }
    const StoreResult result = add_memorization_cards(cards);
    if (!report_store_result(this, result))
        return;
    // The number comes from the store's result, not from the references found or the cards built.
    dialogs().information(this, QStringLiteral("Memorization Added"),
                          QStringLiteral("Added %1 verse(s).").arg(result.count));
}

std::optional<QString>
BibleReaderApp::get_verse_text(const QString &book, int chapter, int verse) const
{
    // The qualification is needed: inside the class the member of the same name hides the free
    // function, and the call with bible_data would not compile.
    return orvane::get_verse_text(bible_data, book, chapter, verse);
}

} // namespace orvane
