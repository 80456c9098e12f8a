/*
 * Reaches into a built reader window by object name and by menu text, so that tests can inspect
 * and drive it. Constructing the struct resolves its widget and action pointers at once, and a
 * missing name stops the test program there instead of handing a null pointer to a test. The theme
 * and menu lookups are softer and return nullptr, so a test can assert that an entry is absent.
 * The struct keeps a reference and plain pointers, so the reader must outlive it.
 */
#pragma once

#include "reader/widgets/main_window.h"

#include "reader/widgets/reader_view.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeView>

namespace orvane::test {

// The reader's widgets, found by their object names as a user's tools would see them.
struct ReaderWidgets
{
    explicit ReaderWidgets(const BibleReaderApp &reader) : window(reader) {}

    template<typename T> T *find(const QString &name) const
    {
        // The search covers nested children as well, so a widget may move to another layout or
        // panel without breaking a test, as long as its name and type stay.
        T *found = window.findChild<T *>(name);
        if (!found)
            qFatal("the reader has no %s named %s", T::staticMetaObject.className(),
                   qPrintable(name));
        return found;
    }

    QAction *theme_action(const QString &key) const
    {
        return window.findChild<QAction *>(QStringLiteral("theme_") + key);
    }

    // The entries of the Theme menu.
    QList<QAction *> theme_actions() const
    {
        // The anchor keeps out actions that merely contain "theme_" further along in their name.
        return window.findChildren<QAction *>(QRegularExpression(QStringLiteral("^theme_")));
    }

    // Must stay the first member: members are initialised in declaration order, and the find()
    // calls below already use it.
    const BibleReaderApp &window;
    QFrame *banner_container = find<QFrame>(QStringLiteral("banner_container"));
    QComboBox *version_combo = find<QComboBox>(QStringLiteral("version_combo"));
    QComboBox *theme_combo = find<QComboBox>(QStringLiteral("theme_combo"));
    QLineEdit *search_input = find<QLineEdit>(QStringLiteral("search_input"));
    QPushButton *search_button = find<QPushButton>(QStringLiteral("search_button"));
    QToolButton *decrease_font_btn = find<QToolButton>(QStringLiteral("decrease_font_btn"));
    QToolButton *increase_font_btn = find<QToolButton>(QStringLiteral("increase_font_btn"));
    QToolButton *assistant_btn = find<QToolButton>(QStringLiteral("assistant_btn"));
    QFrame *module_bar = find<QFrame>(QStringLiteral("module_bar"));
    QTreeView *tree = find<QTreeView>(QStringLiteral("tree"));
    // Read once, after `tree` above it. A model set on the view later is not picked up here.
    QAbstractItemModel *tree_model = tree->model();
    ReaderView *text_widget = find<ReaderView>(QStringLiteral("text_widget"));
    QAction *fullscreen_action = find<QAction>(QStringLiteral("fullscreen_action"));
    QAction *menubar_action = find<QAction>(QStringLiteral("menubar_action"));
    QAction *banner_action = find<QAction>(QStringLiteral("banner_action"));
    QAction *module_bar_action = find<QAction>(QStringLiteral("module_bar_action"));
    QAction *transparency_action = find<QAction>(QStringLiteral("transparency_action"));
};

inline ReaderWidgets widgets(const BibleReaderApp &reader)
{
    return ReaderWidgets(reader);
}

// The entry `text` of the reader's menu `menu`, or nullptr.
inline QAction *menu_entry(const BibleReaderApp &reader, const QString &menu, const QString &text)
{
    for (QAction *top : reader.menuBar()->actions()) {
        // Texts are compared whole, including any mnemonic "&". A top-level entry without a menu
        // is passed over, and submenus are not searched.
        if (top->text() != menu || !top->menu())
            continue;
        for (QAction *action : top->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

// Chooses the entry `text` of the reader's menu `menu`, as the user does; false when there is
// no such entry.
inline bool choose(const BibleReaderApp &reader, const QString &menu, const QString &text)
{
    QAction *action = menu_entry(reader, menu, text);
    if (action)
        action->trigger();
    // Tells that the entry was found, not that it acted: Qt ignores trigger() on an action that
    // was explicitly disabled.
    return action != nullptr;
}

} // namespace orvane::test
