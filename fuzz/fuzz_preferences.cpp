// preferences.json: any object gives settings within their limits that read back the same once
// written, and the guarded rewrite keeps an unparsable file aside, byte for byte.

#include "reader/core/preferences_file.h"
#include "fuzz_support.h"

// Runs each input through two independent passes that share only the bytes and the verdict on
// whether they hold a JSON object. The first works in memory: parse, overlay the update on default
// settings, dump, parse again and compare. The second puts the same bytes on disk and checks that
// the file reader and the rewrite reach the same verdict.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const std::optional<Json> value = parse_json(bytes);
    // Valid JSON is not enough: `[1]` parses but is no object, so it must give no update here and
    // be set aside by the rewrite below.
    const bool usable = value && value->is_object();
    if (value) {
        const std::optional<PreferenceUpdate> update = read_preference_update(*value);
        FUZZ_CHECK(update.has_value() == usable);
        if (update) {
            WindowPreferences state;
            // A field the update lacks keeps its default, so `{}` leaves the state untouched.
            state.fullscreen = update->fullscreen.value_or(state.fullscreen);
            state.show_banner = update->show_banner.value_or(state.show_banner);
            state.show_menubar = update->show_menubar.value_or(state.show_menubar);
            state.show_module_bar = update->show_module_bar.value_or(state.show_module_bar);
            state.font_size = update->font_size.value_or(state.font_size);
            state.font_family = update->font_family.value_or(state.font_family);
            state.theme = update->theme.value_or(state.theme);
            FUZZ_CHECK(state.font_size >= MIN_PREFERRED_FONT_SIZE &&
                       state.font_size <= MAX_PREFERRED_FONT_SIZE);
            const std::optional<Json> written = parse_json(
                dump_user_json(preferences_with_default_version(state, update->version)));
            FUZZ_CHECK(written);
            const std::optional<PreferenceUpdate> read = read_preference_update(*written);
            // An empty family or theme may read back as absent, so both count as equal.
            FUZZ_CHECK(read && read->font_size == state.font_size &&
                       read->font_family.value_or(QString()) == state.font_family &&
                       read->theme.value_or(QString()) == state.theme &&
                       read->version == update->version && read->fullscreen == state.fullscreen);
        }
    }

    const fuzz::AppDir &dir = fuzz::app_dir();
    const QString name = u"preferences.json"_s;
    dir.write(name, bytes);
    // Must come before the rewrite, which replaces these bytes.
    FUZZ_CHECK(read_preferences_file(dir.file(name)).has_value() == usable);
    const RewriteResult written = write_preferences_file(dir.file(name), default_preferences());
    FUZZ_CHECK(written.ok());
    FUZZ_CHECK(written.was_set_aside() == !usable);
    FUZZ_CHECK(read_preferences_file(dir.file(name)) == default_preferences());
    if (!usable) {
        const QStringList aside = dir.others(name);
        // Exactly one other file may exist, holding the input unchanged.
        FUZZ_CHECK(aside.size() == 1 && dir.read(aside.first()) == bytes);
    }
    return 0;
}
