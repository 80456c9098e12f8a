/*
 * Shows the window's preferences in a modal form and gives the edited values back to its host. The
 * constructor builds the controls, styles them and fills them from the host; after that
 * show_state() puts values into the controls and collect_from_controls() takes them out. Restoring
 * the defaults only refills the controls, so the host hears of no change until Save, which passes
 * it one set of values first to apply and then to write.
 */
#include "reader/widgets/preferences_dialog.h"

#include "platform/window/version_marks.h"
#include "common/ui/combo_list.h"

#include "scripture/version_catalog.h"
#include "themes/css_rule.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

PreferencesDialog::PreferencesDialog(QWidget *parent, PreferencesHost &preferences_host)
    : QDialog(parent), host(preferences_host)
{
    setWindowTitle(u"Preferences"_s);
    setMinimumSize(420, 320);
    setModal(true);
    // Must come first: the control pointers are null until setup_ui() has run, and
    // load_from_parent() writes through them.
    setup_ui();
    // Applying on Save can emit theme_changed while the dialog is still open, so it restyles
    // itself then; the connection ends with the dialog, its receiver.
    connect(&theme_manager(), &ThemeManager::theme_changed, this, &PreferencesDialog::apply_theme);
    apply_theme(theme_manager().get_current_theme());
    load_from_parent();
}

void PreferencesDialog::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    const auto add_check = [this, layout](const QString &text) {
        auto *check = new QCheckBox(text, this);
        layout->addWidget(check);
        return check;
    };
    fullscreen_check = add_check(u"Fullscreen"_s);
    banner_check = add_check(u"Show banner"_s);
    menubar_check = add_check(u"Show menu bar"_s);
    module_bar_check = add_check(u"Show module bar"_s);

    // Gathered as the rows are built, for the width pass below. add_row holds this list by
    // reference, so it must not outlive setup_ui().
    QList<QLabel *> labels;
    const auto add_row = [this, layout, &labels](const QString &label, QWidget *control) {
        auto *row = new QHBoxLayout;
        labels.append(new QLabel(label, this));
        row->addWidget(labels.last());
        control->setMinimumWidth(180);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            use_styled_list(combo);
        row->addWidget(control);
        row->addStretch();
        layout->addLayout(row);
    };
    font_size_spin = new QSpinBox(this);
    // QSpinBox clamps what it is given to this range, so a stored size outside it shows as the
    // nearest limit, and Save can only return a size within it.
    font_size_spin->setRange(MIN_PREFERRED_FONT_SIZE, MAX_PREFERRED_FONT_SIZE);
    add_row(u"Font size:"_s, font_size_spin);
    font_family_combo = new QComboBox(this);
    font_family_combo->addItems(preference_font_families());
    add_row(u"Font family:"_s, font_family_combo);
    theme_combo = new QComboBox(this);
    theme_combo->addItems(theme_display_names());
    add_row(u"Theme:"_s, theme_combo);
    version_combo = new QComboBox(this);
    version_combo->addItems(host.version_names());
    watch_missing_versions(version_combo);
    add_row(u"Default Bible Version:"_s, version_combo);
    // One label width, so the controls line up in a column.
    int label_width = 0;
    // The widest hint wins: hints of 70, 85, 50 and 150 pixels make each label at least 150 wide.
    // The rows are separate layouts, which would otherwise size their labels independently.
    for (QLabel *label : std::as_const(labels))
        label_width = std::max(label_width, label->sizeHint().width());
    for (QLabel *label : std::as_const(labels))
        label->setMinimumWidth(label_width);

    layout->addStretch();
    buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::RestoreDefaults,
                                   this);
    layout->addWidget(buttons);
    // save_and_apply() calls accept() itself once the host has the values, so Save is not wired to
    // close the dialog directly.
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            &PreferencesDialog::save_and_apply);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &PreferencesDialog::reset_to_defaults);
}

void PreferencesDialog::show_state(const WindowPreferences &state, const QString &version)
{
    fullscreen_check->setChecked(state.fullscreen);
    banner_check->setChecked(state.show_banner);
    menubar_check->setChecked(state.show_menubar);
    module_bar_check->setChecked(state.show_module_bar);
    font_size_spin->setValue(state.font_size);
    // findText() gives -1 for a family not in the list, which would blank the combo and make its
    // text empty on Save; max(0, -1) selects the first family instead.
    font_family_combo->setCurrentIndex(std::max(0, font_family_combo->findText(state.font_family)));
    const QString theme_name = theme_display_name(state.theme);
    // A key without a display name leaves the combo on the entry it has, as does a version the
    // list lacks below.
    if (!theme_name.isEmpty())
        theme_combo->setCurrentText(theme_name);
    const int version_index = version_combo->findText(version);
    if (version_index >= 0)
        version_combo->setCurrentIndex(version_index);
}

void PreferencesDialog::load_from_parent()
{
    show_state(host.window_preferences(), host.current_version());
}

void PreferencesDialog::reset_to_defaults()
{
    show_state(WindowPreferences{}, DEFAULT_VERSION.toString());
}

Json PreferencesDialog::collect_from_controls() const
{
    WindowPreferences state;
    state.fullscreen = fullscreen_check->isChecked();
    state.show_banner = banner_check->isChecked();
    state.show_menubar = menubar_check->isChecked();
    state.show_module_bar = module_bar_check->isChecked();
    state.font_size = font_size_spin->value();
    state.font_family = font_family_combo->currentText();
    // The combo holds display names, the preferences a key; a name that matches no theme resolves
    // to the theme in use.
    state.theme = host.resolve_theme_key_from_display(theme_combo->currentText());
    return preferences_with_default_version(state, version_combo->currentText());
}

void PreferencesDialog::save_and_apply()
{
    // Read once, before the host changes anything, so the file records the same values that were
    // applied.
    const Json preferences = collect_from_controls();
    // Applying may change the theme, which writes the "bible_version" layout; writing afterwards
    // leaves the dialog's "default_version" one.
    host.apply_preferences(preferences);
    host.save_preferences(preferences);
    accept();
}

void PreferencesDialog::apply_theme(const QString &key)
{
    const Theme colors = theme_manager().get_theme_colors(key);
    const QString frame = solid_border(colors.border_color);
    // Replaces the whole sheet, so nothing of the former theme remains. Order counts among the
    // button rules: a button held down under the pointer matches both hover and pressed, and the
    // later rule, pressed, wins.
    setStyleSheet(
        css_rule(u"QDialog"_s,
                 {{u"background-color"_s, colors.window_bg}, {u"color"_s, colors.menu_fg}}) +
        css_rule(u"QLabel, QCheckBox"_s, {{u"color"_s, colors.menu_fg}})
        // The check boxes take their indicator from the reader's sheet.
        + css_rule(u"QSpinBox, QComboBox, QComboBox QAbstractItemView"_s,
                   {{u"background-color"_s, colors.input_bg},
                    {u"color"_s, colors.input_fg},
                    {u"border"_s, frame},
                    {u"padding"_s, u"4px 6px"_s}})
        // The drop-down mark of the reader's sheet is drawn in the button text colour, which
        // may vanish on the lighter field colour used here.
        +
        css_rule(u"QComboBox::down-arrow"_s, {{u"border-top"_s, u"5px solid "_s + colors.input_fg}})
        // With a width of their own the step buttons keep the platform's arrows.
        + css_rule(u"QSpinBox::up-button, QSpinBox::down-button"_s, {{u"width"_s, u"16px"_s}}) +
        css_rule(u"QPushButton"_s, {{u"background-color"_s, colors.button_bg},
                                    {u"color"_s, colors.button_fg},
                                    {u"border"_s, frame},
                                    {u"padding"_s, u"6px 12px"_s},
                                    {u"border-radius"_s, u"4px"_s}}) +
        css_rule(u"QPushButton:hover"_s, {{u"background-color"_s, colors.button_hover}}) +
        css_rule(u"QPushButton:pressed"_s, {{u"background-color"_s, colors.button_pressed}}));
}

} // namespace orvane
