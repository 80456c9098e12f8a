/*
 * Gives the preference, visibility and theme members of BibleReaderApp bodies that change nothing
 * and touch no file. The ones with a result return a default-constructed value: a default Json
 * from get_default_preferences and collect_preferences, and an empty string from
 * get_preferences_path and resolve_theme_key_from_display, whatever display name is passed. The
 * setters, toggles and apply functions ignore their arguments, so calling them in a different
 * order makes no difference here.
 */
#include "app/main_window.h"

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

Json BibleReaderApp::get_default_preferences() const
{
    return {};
}

Json BibleReaderApp::collect_preferences() const
{
    return {};
}

QString BibleReaderApp::get_preferences_path() const
{
    return {};
}

void BibleReaderApp::save_preferences(const Json &preferences)
{
}

void BibleReaderApp::load_preferences()
{
}

void BibleReaderApp::apply_preferences(const Json &preferences)
{
}

void BibleReaderApp::set_fullscreen(bool on)
{
}

void BibleReaderApp::set_banner_visible(bool on)
{
}

void BibleReaderApp::set_menubar_visible(bool on)
{
}

void BibleReaderApp::set_module_bar_visible(bool on)
{
}

void BibleReaderApp::toggle_fullscreen()
{
}

void BibleReaderApp::toggle_menubar()
{
}

void BibleReaderApp::toggle_banner()
{
}

void BibleReaderApp::toggle_module_bar()
{
}

void BibleReaderApp::toggle_transparency()
{
}

void BibleReaderApp::reset_ui_visibility()
{
}

void BibleReaderApp::change_theme(const QString &key)
{
}

void BibleReaderApp::change_theme_from_combo(const QString &display_name)
{
}

QString BibleReaderApp::resolve_theme_key_from_display(const QString &display_name) const
{
    return {};
}

void BibleReaderApp::apply_theme(const QString &key)
{
}

void BibleReaderApp::update_icon_button_styles(const QString &key)
{
}

void BibleReaderApp::open_preferences()
{
}

} // namespace orvane
