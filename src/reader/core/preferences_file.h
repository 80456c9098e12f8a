#pragma once

#include "common/preferences_json.h"
#include "common/user_json.h"
#include "scripture/study_marks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The reading-font limits that preferences.json and the Preferences dialog keep to ("A+" does not).
inline constexpr int MIN_PREFERRED_FONT_SIZE = 8;
inline constexpr int MAX_PREFERRED_FONT_SIZE = 48;

// The window state both layouts of preferences.json record.
struct WindowPreferences
{
    bool fullscreen = false;
    bool show_banner = true;
    bool show_menubar = true;
    bool show_module_bar = true;
    // Written only when on, so a file without it reads as it always did.
    bool show_strongs_numbers = false;
    StudyDisplay study; // each kind written only when shown, as above
    int font_size = 14;
    QString font_family = QStringLiteral("Roboto Condensed");
    QString theme = QStringLiteral("default");
};

// The layout the Preferences dialog writes: the seven members above, then "default_version".
Json preferences_with_default_version(const WindowPreferences &state,
                                      const QString &default_version);

// The layout every theme change writes: the seven members above, then "bible_version".
Json preferences_with_bible_version(const WindowPreferences &state, const QString &bible_version);

// The dialog's layout with the defaults (what Restore Defaults shows).
Json default_preferences();

// The font families the Preferences dialog offers, in its order.
const QStringList &preference_font_families();

// What applying a preferences object changes; members that are absent, null or of the wrong type
// are left unset. `version` is always set: the version to select.
struct PreferenceUpdate
{
    std::optional<bool> fullscreen;
    std::optional<bool> show_banner;
    std::optional<bool> show_menubar;
    std::optional<bool> show_module_bar;
    std::optional<bool> show_strongs_numbers;
    // Each kind of study text; a kind the file does not name is left as it is.
    std::optional<bool> show_words_of_jesus;
    std::optional<bool> show_added_words;
    std::optional<bool> show_divine_name;
    std::optional<bool> show_psalm_titles;
    std::optional<bool> show_notes;
    std::optional<int> font_size; // already limited to 8..48
    std::optional<QString> font_family;
    std::optional<QString> theme;
    QString version;
};

// Decides what `preferences` changes. A top level that is not an object changes nothing at all.
std::optional<PreferenceUpdate> read_preference_update(const Json &preferences);

} // namespace orvane
