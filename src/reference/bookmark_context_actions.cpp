/*
 * Finds the verse references a user means in a text view and changes their bookmarks from its
 * context menu. A right click records the view and its references, then adds entries whose
 * callbacks run later, when one is chosen. At that point the references are settled again
 * according to Source and passed to the bookmark store through one shared path, which reports the
 * outcome and redraws. The callbacks hold a plain pointer to the BookmarkContextMenu, so it must
 * outlive the menus it filled.
 */
#include "reference/bookmark_context_actions.h"

#include "common/ui/dialogs.h"
#include "records/bookmark_store.h"
#include "records/ui/store_report.h"
#include "scripture/reference_finder.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace orvane {

QStringList selection_references(TextViewHandle view)
{
    const QTextCursor cursor = view.textCursor();
    if (!cursor.hasSelection())
        return {};
    // selectedText() marks block breaks with U+2029 instead of a newline, so a selection over
    // several blocks reaches extract_references() with that character in it.
    return extract_references(cursor.selectedText());
}

std::optional<QString> reference_at(TextViewHandle view, const QPoint &position)
{
    const QTextCursor cursor = view.cursorForPosition(position);
    // Text and offset both belong to the one block under the mouse, so a reference that stands in
    // a neighbouring block is not found.
    return get_reference_at_cursor(cursor.block().text(), cursor.positionInBlock());
}

QStringList context_menu_references(TextViewHandle view, const QPoint &position)
{
    QStringList references = selection_references(view);
    if (references.isEmpty()) {
        if (const auto reference = reference_at(view, position))
            references.append(*reference);
    }
    return references;
}

BookmarkContextActions::BookmarkContextActions(QWidget *message_parent,
                                               std::function<void()> redraw_view,
                                               Source references_source)
    : parent(message_parent), redraw(std::move(redraw_view)), source(references_source)
{}

void BookmarkContextActions::add_entries(QMenu *menu,
                                         const QStringList &references,
                                         const std::function<void()> &on_add,
                                         const std::function<void()> &on_remove) const
{
    if (references.isEmpty())
        return;
    // One match is enough: with three references of which one is bookmarked, both entries appear.
    // The callbacks get no list, so the caller decides what they act on.
    const QSet<QString> bookmarked = get_bookmark_refs();
    const bool any_bookmarked =
        std::any_of(references.begin(), references.end(),
                    [&](const QString &r) { return bookmarked.contains(r); });
    // The menu is also the context object of the connections, so they end when it is destroyed.
    if (any_bookmarked)
        QObject::connect(menu->addAction(QStringLiteral("Remove Bookmark")), &QAction::triggered,
                         menu, on_remove);
    QObject::connect(menu->addAction(QStringLiteral("Add to Bookmarks")), &QAction::triggered, menu,
                     on_add);
}

QStringList BookmarkContextActions::action_references(TextViewHandle view,
                                                      const QStringList &captured) const
{
    // The selection is read anew when the action runs, so it can differ from the captured list and
    // then wins. The null test must come before the view is used.
    if (source == Source::SelectionOrCaptured && view) {
        const QStringList selected = selection_references(view);
        if (!selected.isEmpty())
            return selected;
    }
    return captured;
}

bool BookmarkContextActions::has_references(const QStringList &references) const
{
    if (!references.isEmpty())
        return true;
    if (source == Source::SelectionOrCaptured) {
        dialogs().warning(parent, QStringLiteral("No References"),
                          QStringLiteral("No verse references found in the selection."));
    }
    return false;
}

void BookmarkContextActions::add_bookmarks(const QStringList &references) const
{
    // The orvane:: prefix is needed: inside the member function the plain name would find the
    // member itself.
    change_bookmarks(
        references, [](const QStringList &r) { return orvane::add_bookmarks(r); },
        QStringLiteral("Bookmarks Added"), QStringLiteral("Added %1 bookmark(s)."));
}

void BookmarkContextActions::remove_bookmarks(const QStringList &references) const
{
    change_bookmarks(
        references, [](const QStringList &r) { return orvane::remove_bookmarks(r); },
        QStringLiteral("Bookmarks Removed"), QStringLiteral("Removed %1 bookmark(s)."));
}

void BookmarkContextActions::change_bookmarks(
    const QStringList &references,
    const std::function<StoreResult(const QStringList &)> &change,
    const QString &title,
    const QString &count_text) const
{
    if (!has_references(references))
        return;
    const StoreResult result = change(references);
    // A false result ends the operation here, with neither a count shown nor a redraw.
    if (!report_store_result(parent, result))
        return;
    dialogs().information(parent, title, count_text.arg(result.count));
    // Calling an empty std::function throws, so a window may pass no redraw hook.
    if (redraw)
        redraw();
}

BookmarkContextMenu::BookmarkContextMenu(QWidget *message_parent,
                                         std::function<void()> redraw,
                                         Source source,
                                         TextViewHandle first_view)
    : actions(message_parent, std::move(redraw), source), view(first_view)
{}

void BookmarkContextMenu::add_entries(QMenu *menu, TextViewHandle clicked, const QPoint &position)
{
    // Kept for the callbacks, which read these members when triggered; a later right click
    // replaces both.
    view = clicked;
    references = context_menu_references(clicked, position);
    actions.add_entries(
        menu, references, [this] { add_selection_to_bookmarks(); },
        [this] { remove_selection_from_bookmarks(); });
}

void BookmarkContextMenu::add_selection_to_bookmarks() const
{
    actions.add_bookmarks(actions.action_references(view, references));
}

void BookmarkContextMenu::remove_selection_from_bookmarks() const
{
    actions.remove_bookmarks(actions.action_references(view, references));
}

} // namespace orvane
