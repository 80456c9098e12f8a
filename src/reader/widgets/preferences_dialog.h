#pragma once

#include "reader/core/preferences_file.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QSpinBox;

namespace orvane {

// What the Preferences dialog may know of the window whose preferences it edits.
class PreferencesHost
{
public:
    virtual ~PreferencesHost() = default;

    // The window state that preferences.json records, and the version it shows.
    virtual WindowPreferences window_preferences() const = 0;
    virtual QString current_version() const = 0;
    // The versions it offers, in its order.
    virtual QStringList version_names() const = 0;
    // The key of a theme's display name, else the key in use.
    virtual QString resolve_theme_key_from_display(const QString &display_name) const = 0;
    virtual void apply_preferences(const Json &preferences) = 0;
    virtual void save_preferences(const Json &preferences) = 0;
};

// Settings, "Preferences": shows the host's state, and on Save applies the chosen values to it
// and writes them as its preferences.json.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    PreferencesDialog(QWidget *parent, PreferencesHost &host);

    void load_from_parent();
    void save_and_apply();
    void reset_to_defaults();
    void apply_theme(const QString &key);

    QCheckBox *fullscreen_check = nullptr;
    QCheckBox *banner_check = nullptr;
    QCheckBox *menubar_check = nullptr;
    QCheckBox *module_bar_check = nullptr;
    QSpinBox *font_size_spin = nullptr;
    QComboBox *font_family_combo = nullptr;
    QComboBox *theme_combo = nullptr;
    QComboBox *version_combo = nullptr;
    QDialogButtonBox *buttons = nullptr;

private:
    void setup_ui();
    // The dialog's layout, ending in "default_version", from the controls.
    Json collect_from_controls() const;
    void show_state(const WindowPreferences &state, const QString &version);

    PreferencesHost &host;
};

} // namespace orvane
