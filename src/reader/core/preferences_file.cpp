/*
 * Converts between the window's settings and the JSON object of the preferences. Both writers
 * start from common_members() and differ only in the key that holds the version. Reading goes the
 * other way through small typed readers, each returning an unset optional when its member gives no
 * usable value, so the caller can tell "leave as it is" from a real value.
 */
#include "reader/core/preferences_file.h"

#include "scripture/version_catalog.h"

#include <algorithm>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

Json common_members(const WindowPreferences &state)
{
    Json object = Json::object();
    object["fullscreen"] = state.fullscreen;
    object["show_banner"] = state.show_banner;
    object["show_menubar"] = state.show_menubar;
    object["show_module_bar"] = state.show_module_bar;
    if (state.show_strongs_numbers)
        object["show_strongs_numbers"] = true;
    // Pairs each study switch with its key. The same keys are spelled out again in
    // read_preference_update(), and a key changed on one side only would no longer be read back.
    const std::pair<bool, const char *> study[] = {
        {state.study.words_of_jesus, "show_words_of_jesus"},
        {state.study.added_words, "show_added_words"},
        {state.study.divine_name, "show_divine_name"},
        {state.study.titles, "show_psalm_titles"},
        {state.study.notes, "show_notes"},
    };
    for (const auto &[on, key] : study) {
        if (on)
            object[key] = true;
    }
    object["font_size"] = state.font_size;
    object["font_family"] = to_std(state.font_family);
    object["theme"] = to_std(state.theme);
    return object;
}

// The truth value a hand-written file means: false, 0, "" and empty containers are off.
bool truth_value(const Json &value)
{
    // The type decides, not the wording: the strings "false" and "0" are not empty and so count as
    // on.
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string())
        return !value.get_ref<const std::string &>().empty();
    // nlohmann's empty() is only meaningful for containers.
    return (value.is_array() || value.is_object()) && !value.empty();
}

std::optional<bool> read_switch(const Json &preferences, const char *key)
{
    const auto member = preferences.find(key);
    // Null is sorted out before truth_value(), which would report it as off; here it means unset,
    // just like an absent member.
    if (member == preferences.end() || member->is_null())
        return std::nullopt;
    return truth_value(*member);
}

// Only a JSON integer counts: 16.0, "16" and true do not. Values of any length are limited, never
// wrapped.
std::optional<int> read_font_size(const Json &preferences)
{
    const auto member = preferences.find("font_size");
    if (member == preferences.end() || !member->is_number_integer())
        return std::nullopt;
    // nlohmann keeps non-negative parsed integers as unsigned. Reading 10000000000000000000 as
    // signed would turn it negative and limit it to 8, whereas this branch gives 48.
    if (member->is_number_unsigned()) {
        const std::uint64_t size = member->get<std::uint64_t>();
        return int(std::min<std::uint64_t>(std::max<std::uint64_t>(size, MIN_PREFERRED_FONT_SIZE),
                                           MAX_PREFERRED_FONT_SIZE));
    }
    // Reached by integers stored as signed, such as -5, which becomes 8. Limiting comes before the
    // conversion to int, so a large value cannot be cut down to a wrong one.
    const std::int64_t size = member->get<std::int64_t>();
    return int(std::clamp<std::int64_t>(size, MIN_PREFERRED_FONT_SIZE, MAX_PREFERRED_FONT_SIZE));
}

std::optional<QString> read_text(const Json &preferences, const char *key)
{
    const auto member = preferences.find(key);
    if (member == preferences.end() || !member->is_string())
        return std::nullopt;
    const QString text = to_qstring(member->get_ref<const std::string &>());
    // Empty text counts as unset, which also lets the version lookup move on to its next choice.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

Json preferences_with_default_version(const WindowPreferences &state,
                                      const QString &default_version)
{
    Json object = common_members(state);
    object["default_version"] = to_std(default_version);
    return object;
}

Json preferences_with_bible_version(const WindowPreferences &state, const QString &bible_version)
{
    Json object = common_members(state);
    object["bible_version"] = to_std(bible_version);
    return object;
}

Json default_preferences()
{
    // The values come from the member initializers of WindowPreferences, so changing one there
    // changes the restored defaults too.
    return preferences_with_default_version(WindowPreferences{}, DEFAULT_VERSION.toString());
}

const QStringList &preference_font_families()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls.
    static const QStringList families = {
        u"Roboto Condensed"_s, u"MS Gothic"_s,     u"Calibri"_s,         u"Arial"_s,
        u"DejaVu Sans"_s,      u"Comic Sans MS"_s, u"Times New Roman"_s, u"Courier New"_s,
        u"Trebuchet MS"_s,     u"Verdana"_s,
    };
    return families;
}

std::optional<PreferenceUpdate> read_preference_update(const Json &preferences)
{
    // An unset result means nothing at all is applied. An empty object is different: it yields an
    // update that still selects a version.
    if (!preferences.is_object())
        return std::nullopt;
    PreferenceUpdate update;
    update.fullscreen = read_switch(preferences, "fullscreen");
    update.show_banner = read_switch(preferences, "show_banner");
    update.show_menubar = read_switch(preferences, "show_menubar");
    update.show_module_bar = read_switch(preferences, "show_module_bar");
    update.show_strongs_numbers = read_switch(preferences, "show_strongs_numbers");
    update.show_words_of_jesus = read_switch(preferences, "show_words_of_jesus");
    update.show_added_words = read_switch(preferences, "show_added_words");
    update.show_divine_name = read_switch(preferences, "show_divine_name");
    update.show_psalm_titles = read_switch(preferences, "show_psalm_titles");
    update.show_notes = read_switch(preferences, "show_notes");
    update.font_size = read_font_size(preferences);
    update.font_family = read_text(preferences, "font_family");
    update.theme = read_text(preferences, "theme");
    // Accepts the version key of either layout, with "default_version" winning when both hold
    // text. An object with only "bible_version": "NET" gives "NET", and one with neither falls
    // back to DEFAULT_VERSION.
    update.version =
        read_text(preferences, "default_version")
            .value_or(read_text(preferences, "bible_version").value_or(DEFAULT_VERSION.toString()));
    return update;
}

} // namespace orvane
