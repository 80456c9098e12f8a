/*
 * Carries the main window's settings between the window, its menu marks and the preferences file.
 * window_preferences() reads the live window, and collect_preferences() and save_preferences() put
 * that on disk; load_preferences() goes the other way through apply_preferences(), which the
 * Preferences dialog uses too. Stored values and toggles end in the same setters, which change the
 * window and the mark of its action together. Changing the theme, the Strong's numbers or the
 * study marks saves at once, while showing or hiding a bar does not.
 */
#include "reader/core/preferences_file.h"
#include "reader/widgets/main_window.h"
#include "reader/widgets/preferences_dialog.h"
#include "reader/widgets/reader_view.h"
#include "common/app_paths.h"
#include "common/console.h"
#include "common/ui/dialogs.h"
#include "platform/window/text_view_actions.h"
#include "reference/verse_block_html.h"
#include "themes/button_styles.h"
#include "themes/contrast.h"
#include "themes/stylesheet.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Setting the sheet a widget already has would repolish it and every child to the look they
// already have: at start-up the whole window, a second time before it is even shown.
void set_style_sheet(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace

WindowPreferences BibleReaderApp::window_preferences() const
{
    WindowPreferences state;
    state.fullscreen = isFullScreen();
    // isHidden() tells whether the part was itself hidden. isVisible() would also be false while
    // the window is not yet shown, and the bars would then be recorded as switched off.
    state.show_banner = !banner_container->isHidden();
    state.show_menubar = !menuBar()->isHidden();
    state.show_module_bar = !module_bar->isHidden();
    state.show_strongs_numbers = show_strongs_numbers;
    state.study = study_display;
    state.font_size = font_size;
    state.font_family = font_family;
    state.theme = theme_manager().get_current_theme();
    return state;
}

QString BibleReaderApp::current_version() const
{
    return version_combo->currentText();
}

QStringList BibleReaderApp::version_names() const
{
    QStringList names;
    names.reserve(version_combo->count());
    for (int i = 0; i < version_combo->count(); ++i)
        names.append(version_combo->itemText(i));
    return names;
}

Json BibleReaderApp::collect_preferences() const
{
    return preferences_with_bible_version(window_preferences(), version_combo->currentText());
}

void BibleReaderApp::save_preferences(const Json &preferences)
{
    // Applying the stored preferences at start would otherwise write them back half-applied.
    if (initializing)
        return;
    // A failed write is reported first; a write that worked may still have set a file aside, which
    // is told too. Otherwise the text stays empty and nothing is printed.
    const RewriteResult written = write_preferences_file(preferences_path(), preferences);
    QString text;
    if (!written.ok())
        text = u"Error saving preferences: "_s + written.error;
    else if (written.was_set_aside())
        text = set_aside_notice(u"preferences.json"_s, written.set_aside_path);
    if (!text.isEmpty())
        console_line(text);
}

void BibleReaderApp::load_preferences()
{
    if (const std::optional<Json> preferences = read_preferences_file(preferences_path()))
        apply_preferences(*preferences);
}

void BibleReaderApp::apply_preferences(const Json &preferences)
{
    // The fields of the update are optional: a missing one leaves its setting alone, and
    // preferences that give no update at all change nothing.
    const std::optional<PreferenceUpdate> update = read_preference_update(preferences);
    if (!update)
        return;

    if (update->fullscreen)
        set_fullscreen(*update->fullscreen);
    if (update->show_banner)
        set_banner_visible(*update->show_banner);
    if (update->show_menubar)
        set_menubar_visible(*update->show_menubar);
    if (update->show_module_bar)
        set_module_bar_visible(*update->show_module_bar);
    if (update->show_strongs_numbers)
        set_strongs_numbers_shown(*update->show_strongs_numbers);
    // Starts from the marks in use and overwrites only the kinds present: with just show_notes
    // stored as true, notes turn on and the other kinds stay. Handing over the result once means
    // at most one redraw and one save, not one for each kind.
    StudyDisplay study = study_display;
    const std::pair<const std::optional<bool> &, bool StudyDisplay::*> kinds[] = {
        {update->show_words_of_jesus, &StudyDisplay::words_of_jesus},
        {update->show_added_words, &StudyDisplay::added_words},
        {update->show_divine_name, &StudyDisplay::divine_name},
        {update->show_psalm_titles, &StudyDisplay::titles},
        {update->show_notes, &StudyDisplay::notes},
    };
    for (const auto &[value, kind] : kinds) {
        if (value)
            study.*kind = *value;
    }
    set_study_display(study);

    bool font_changed = false;
    if (update->font_size) {
        font_size = *update->font_size;
        update_font_size();
        font_changed = true;
    }
    if (update->font_family) {
        font_family = *update->font_family;
        update_font_size();
        font_changed = true;
    }

    if (update->theme) {
        change_theme(*update->theme);
        const QString name = theme_display_name(*update->theme);
        if (!name.isEmpty()) {
            const QSignalBlocker blocker(theme_combo);
            theme_combo->setCurrentText(name);
        }
    }

    // Every open window restyles with the new reading font.
    if (font_changed)
        Q_EMIT theme_manager().theme_changed(theme_manager().get_current_theme());

    // Unlike the theme combo, the selector is not blocked: its change is what loads the version.
    // It comes last, so the text loads with fonts, marks and theme already in place. A name the
    // selector lacks gives -1 and is skipped.
    const int version = version_combo->findText(update->version);
    if (version >= 0)
        version_combo->setCurrentIndex(version);
}

void BibleReaderApp::set_fullscreen(bool on)
{
    // The state is checked first because showNormal() would also shrink a maximised window that
    // was not fullscreen.
    if (on && !isFullScreen())
        showFullScreen();
    else if (!on && isFullScreen())
        showNormal();
    fullscreen_action->setChecked(on);
}

void BibleReaderApp::set_banner_visible(bool on)
{
    banner_container->setVisible(on);
    banner_action->setChecked(on);
}

void BibleReaderApp::set_menubar_visible(bool on)
{
    menuBar()->setVisible(on);
    menubar_action->setChecked(on);
}

void BibleReaderApp::set_module_bar_visible(bool on)
{
    module_bar->setVisible(on);
    module_bar_action->setChecked(on);
}

void BibleReaderApp::set_strongs_numbers_shown(bool on)
{
    // Set before the early return, so the mark agrees with the setting even when nothing changes.
    // The return spares a redraw and a write when the value is already in use.
    strongs_action->setChecked(on);
    if (on == show_strongs_numbers)
        return;
    // Stored before show_page() and collect_preferences(), which both read it: the first through
    // verse_display(), the second through window_preferences().
    show_strongs_numbers = on;
    // The page shown is painted again with or without them; the choice outlives the run.
    if (reader_model->page().kind == ReaderPage::Kind::Verses)
        show_page();
    save_preferences(collect_preferences());
}

void BibleReaderApp::set_study_display(const StudyDisplay &display)
{
    // Pairs each menu entry with the field it stands for. A new kind needs a row here for its mark
    // and one in the table of apply_preferences() for its stored value.
    const std::pair<QAction *, bool StudyDisplay::*> entries[] = {
        {words_of_jesus_action, &StudyDisplay::words_of_jesus},
        {added_words_action, &StudyDisplay::added_words},
        {divine_name_action, &StudyDisplay::divine_name},
        {psalm_titles_action, &StudyDisplay::titles},
        {notes_action, &StudyDisplay::notes},
    };
    for (const auto &[action, kind] : entries)
        action->setChecked(display.*kind);
    if (display == study_display)
        return;
    study_display = display;
    if (reader_model->page().kind == ReaderPage::Kind::Verses)
        show_page();
    save_preferences(collect_preferences());
}

void BibleReaderApp::toggle_fullscreen()
{
    set_fullscreen(!isFullScreen());
}

void BibleReaderApp::toggle_menubar()
{
    // Whether the bar is hidden now is just the visibility wanted next: hidden gives true and
    // shows it, shown gives false and hides it. The banner and module bar toggles work alike.
    set_menubar_visible(menuBar()->isHidden());
}

void BibleReaderApp::toggle_banner()
{
    set_banner_visible(banner_container->isHidden());
}

void BibleReaderApp::toggle_module_bar()
{
    set_module_bar_visible(module_bar->isHidden());
}

void BibleReaderApp::toggle_transparency()
{
    // The action's mark is the record of transparency: apply_transparency() reads it, and
    // window_preferences() leaves it out, so it is not saved with the rest.
    transparency_action->setChecked(!transparency_action->isChecked());
    apply_transparency();
}

void BibleReaderApp::apply_transparency()
{
    setWindowOpacity(transparency_action->isChecked() ? 0.9 : 1.0);
}

void BibleReaderApp::reset_ui_visibility()
{
    if (menuBar()->isHidden())
        set_menubar_visible(true);
    if (banner_container->isHidden())
        set_banner_visible(true);
    if (module_bar->isHidden())
        set_module_bar_visible(true);
    dialogs().information(this, u"UI Reset"_s,
                          u"All UI elements have been restored to visible state."_s);
}

void BibleReaderApp::keyPressEvent(QKeyEvent *event)
{
    // The menu entries take these keys while the menu bar shows; when it is hidden they arrive
    // here, and without this handler a hidden menu bar could not be brought back.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Key and modifiers become one number that must match exactly: Ctrl+M is 0x0400004D, while
    // Ctrl+Shift+M, 0x0600004D, falls to the default. The mask drops flags such as the keypad one,
    // which would otherwise spoil a match.
    const int pressed = QKeyCombination(modifiers, Qt::Key(event->key())).toCombined();
    constexpr auto ctrl = [](Qt::Key key) {
        return QKeyCombination(Qt::ControlModifier, key).toCombined();
    };
    constexpr auto ctrl_shift = [](Qt::Key key) {
        return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key).toCombined();
    };
    switch (pressed) {
    case ctrl(Qt::Key_M):
        toggle_menubar();
        break;
    case ctrl(Qt::Key_H):
        display_book_list();
        break;
    case ctrl(Qt::Key_B):
        toggle_banner();
        break;
    case ctrl_shift(Qt::Key_G):
        toggle_module_bar();
        break;
    case ctrl(Qt::Key_T):
        toggle_transparency();
        break;
    case ctrl_shift(Qt::Key_R):
        reset_ui_visibility();
        break;
    case QKeyCombination(Qt::Key_F11).toCombined():
        toggle_fullscreen();
        break;
    default:
        // Other keys go to the base class, and the return skips accept() so that its decision on
        // the event stands.
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void BibleReaderApp::change_theme(const QString &key)
{
    theme_manager().set_theme(key);
    // The marks follow the theme actually in use: a key the table lacks changes nothing.
    const QString current = theme_manager().get_current_theme();
    for (auto it = theme_actions.cbegin(); it != theme_actions.cend(); ++it)
        it.value()->setChecked(it.key() == current);
    const QString name = theme_display_name(key);
    if (!name.isEmpty()) {
        // The blocker keeps the combo from signalling a choice of its own, since this method may
        // have been reached from the combo.
        const QSignalBlocker blocker(theme_combo);
        theme_combo->setCurrentText(name);
    }
    save_preferences(collect_preferences());
}

void BibleReaderApp::change_theme_from_combo(const QString &display_name)
{
    const QString key = theme_key_for_display_name(display_name);
    if (!key.isEmpty())
        change_theme(key);
    save_preferences(collect_preferences());
}

QString BibleReaderApp::resolve_theme_key_from_display(const QString &display_name) const
{
    const QString key = theme_key_for_display_name(display_name);
    // Falls back to the theme in use, so a name that matches nothing leaves the theme unchanged on
    // Save.
    return key.isEmpty() ? theme_manager().get_current_theme() : key;
}

QString BibleReaderApp::reader_style_sheet(const QString &key) const
{
    const QString view = u"QPlainTextEdit#text_widget"_s;
    // The parts stand in order of precedence: between equally specific rules for the view the
    // later one wins, so reordering them can change the look.
    return theme_manager().get_stylesheet(key, font_size, font_family) + u'\n' +
           text_view_rule(key, font_size, font_family, view) + u'\n' +
           text_view_legibility_rule(key, view) +
           // The view's own rule names it, so it stands over the ring of the base sheet.
           focus_ring_rule(theme_colors(key), view);
}

void BibleReaderApp::apply_theme(const QString &key)
{
    const QString sheet = reader_style_sheet(key);
    set_style_sheet(this, sheet);
    set_style_sheet(menuBar(), sheet);
    // Set on the widget as well as in the sheet, since new_view_document() gives each new document
    // the widget's font.
    text_widget->setFont(QFont(font_family, font_size));
    update_icon_button_styles(key);
    // Verses are highlighted, and the home page's links drawn, in colours that read on the
    // view of the theme in use; links already shown take them where they stand.
    const Theme theme = theme_manager().get_theme_colors();
    // Comes before the recolouring below, which takes its link colour from the model.
    reader_model->set_colors(
        {highlight_colors(theme), legible_text_color(u"#006400"_s, theme.text_bg, theme)});
    if (reader_model->page().home_page)
        recolor_home_page_links();
    // The red of the words of Jesus is the new theme's: the last one's may not read on this
    // ground.
    if (study_display.words_of_jesus && reader_model->page().kind == ReaderPage::Kind::Verses)
        show_page();
}

void BibleReaderApp::update_icon_button_styles(const QString &key)
{
    const QString style =
        themed_button_style(theme_manager().get_theme_colors(key), u"5px 10px"_s, u"QToolButton"_s);
    text_actions->update_font_button_styles(key);
    set_style_sheet(assistant_btn, style);
}

void BibleReaderApp::open_preferences()
{
    // The window is both parent and host, and exec() returns only once the dialog closes, so the
    // host reference stays valid. The result is not needed: Save has applied and written
    // everything before it closes the dialog.
    PreferencesDialog dialog(this, *this);
    dialog.exec();
}

} // namespace orvane
