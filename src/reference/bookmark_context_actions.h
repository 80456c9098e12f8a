#pragma once

#include "common/ui/text_view_handle.h"
#include "records/store_result.h"

#include <QPoint>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace orvane {

// The references of a text view's selection, in order, each once (none without a selection).
QStringList selection_references(TextViewHandle view);

// The reference of the verse under `position` (viewport coordinates), or none.
std::optional<QString> reference_at(TextViewHandle view, const QPoint &position);

// What a right click at `position` acts on: the selection's references, or, when the selection
// holds none, the reference under the mouse.
QStringList context_menu_references(TextViewHandle view, const QPoint &position);

// The context-menu bookmark entries and their actions, as every window with verse blocks offers
// them (reader, concordance, topical Bible, subject index, parallel Bible). A window keeps one,
// built with the hook that redraws its view so that highlights follow the file.
class BookmarkContextActions
{
public:
    enum class Source {
        // The selection's references, else those captured when the menu opened; with neither a
        // "No References" warning.
        SelectionOrCaptured,
        // Only those captured when the menu opened; with none the actions do nothing, silently.
        CapturedOnly,
    };

    BookmarkContextActions(QWidget *message_parent,
                           std::function<void()> redraw,
                           Source source = Source::SelectionOrCaptured);

    // Appends "Remove Bookmark" (only when one of `references` is in bookmarks.json) and
    // "Add to Bookmarks" to `menu`; nothing when there are no references. The entries call the
    // window's own operations.
    void add_entries(QMenu *menu,
                     const QStringList &references,
                     const std::function<void()> &on_add,
                     const std::function<void()> &on_remove) const;

    // What an action works on: see Source. `view` may be null for CapturedOnly.
    QStringList action_references(TextViewHandle view, const QStringList &captured) const;

    // Add or remove bookmarks for `references` in bookmarks.json, tell the user the count and
    // redraw. An empty list gives the "No References" warning (silence for CapturedOnly).
    void add_bookmarks(const QStringList &references) const;
    void remove_bookmarks(const QStringList &references) const;

private:
    bool has_references(const QStringList &references) const;
    void change_bookmarks(const QStringList &references,
                          const std::function<StoreResult(const QStringList &)> &change,
                          const QString &title,
                          const QString &count_text) const;

    QWidget *parent;
    std::function<void()> redraw;
    Source source;
};

// A window's bookmark entries on its verse view's context menu, wired once: the references a
// right click captured and the two actions over them. Each window with verse blocks keeps one.
class BookmarkContextMenu
{
public:
    using Source = BookmarkContextActions::Source;

    // `view` is the one the actions read the selection of until a right click names another.
    BookmarkContextMenu(QWidget *message_parent,
                        std::function<void()> redraw,
                        Source source = Source::SelectionOrCaptured,
                        TextViewHandle view = nullptr);

    // Captures what a right click at `position` in `view` acts on (context_menu_references())
    // and appends the entries for it to `menu`.
    void add_entries(QMenu *menu, TextViewHandle view, const QPoint &position);
    // The references the last right click captured.
    const QStringList &captured() const { return references; }

    // On the selection of the view last clicked, else on the captured references (see Source).
    void add_selection_to_bookmarks() const;
    void remove_selection_from_bookmarks() const;

private:
    BookmarkContextActions actions;
    TextViewHandle view;
    QStringList references;
};

} // namespace orvane
