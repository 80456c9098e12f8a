#pragma once

#include "common/user_json.h"
#include "themes/theme.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

// The one theme manager of the process (reach it through theme_manager()). It remembers the
// current theme key in current_theme.json and announces every change through theme_changed, so
// all open windows restyle at once. Interface thread only; the signal is delivered directly.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    ~ThemeManager() override;

    // The whole table, in menu order. A copy: callers may change it freely.
    QList<ThemeEntry> get_themes() const;

    // The current key. It may name no theme when current_theme.json holds an unknown key.
    QString get_current_theme() const;

    // The colours of `theme_name`, or of the current theme when none is given; a key that is not
    // in the table gives the "default" colours.
    Theme get_theme_colors(const std::optional<QString> &theme_name = std::nullopt) const;

    // Makes a table key current, writes current_theme.json and emits theme_changed, even when the
    // key is already current. Anything else (a display name, other letter case) changes nothing
    // and gives false.
    bool set_theme(const QString &theme_name);

    // The base style sheet (see build_stylesheet). No theme: the current one. No family (or an
    // empty one): get_font_family().
    QString get_stylesheet(const std::optional<QString> &theme_name = std::nullopt,
                           int font_size = 12,
                           const std::optional<QString> &font_family = std::nullopt) const;

    // Writes {"current_theme": "<key>"}; a failure is reported on standard output only.
    void save_current_theme();

    // Reads current_theme.json; a missing file leaves "default" silently, an unreadable or
    // malformed one prints "Error loading theme: ..." and falls back to "default".
    void load_current_theme();

    QString get_preferences_path() const;

    // The top-level object of preferences.json, or an empty object when the file is missing,
    // unreadable, not JSON or not an object.
    Json load_preferences() const;

    // The family the windows use: preferences' font_family (through the alias table) when it is
    // an installed family, otherwise `default_family`, which is returned without a look at the
    // installed fonts. Read afresh on every call.
    QString
    get_font_family(const QString &default_family = QStringLiteral("Roboto Condensed")) const;

Q_SIGNALS:
    // Carries the key just made current. Windows may emit it themselves with the current key to
    // make every window re-apply its style.
    void theme_changed(const QString &theme_name);

private:
    ThemeManager();
    friend ThemeManager &theme_manager();

    QString current_theme;
    QString theme_file;
};

// The process-wide manager, created on first use. Create it before the first window.
ThemeManager &theme_manager();

// Tests only: destroys the manager so the next theme_manager() builds a fresh one, which reads
// current_theme.json again. Connections to the old manager are dropped with it.
void reset_theme_manager_for_tests();

} // namespace orvane
