#pragma once

#include "app/core/preferences_file.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QSpinBox;

namespace orvane {

class BibleReaderApp;

// Settings, "Preferences": shows the reader's state, and on Save applies the chosen values to it
// and writes them as the reader's preferences.json.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(BibleReaderApp *reader);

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
    // Form A from the controls.
    Json collect_from_controls() const;
    void show_state(const WindowPreferences &state, const QString &version);

    BibleReaderApp *reader;
};

} // namespace orvane
