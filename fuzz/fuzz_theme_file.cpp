// current_theme.json: the manager starts from any file, and saving a theme keeps a file it could
// not use aside, byte for byte, before writing the new one.

#include "common/console.h"
#include "fuzz_support.h"
#include "themes/theme_manager.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The manager reports a damaged file on the console, once per input: silenced here, so the
    // fuzzer's own report on the standard error stands alone.
    static const orvane::ConsoleSinkScope silent([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    const QString name = u"current_theme.json"_s;
    dir.write(name, bytes);

    reset_theme_manager_for_tests();
    ThemeManager &manager = theme_manager();
    const QString loaded = manager.get_current_theme();
    // Usable: an object whose "current_theme", if present, is a text.
    const std::optional<Json> value = parse_json(bytes);
    const bool usable =
        value && value->is_object() &&
        (!value->contains("current_theme") || (*value)["current_theme"].is_string());
    FUZZ_CHECK(usable || loaded == u"default"_s);
    FUZZ_CHECK(dir.read(name) == bytes);

    FUZZ_CHECK(manager.set_theme(u"dark"_s));
    FUZZ_CHECK(dir.read(name) == QByteArray(R"({"current_theme": "dark"})"));
    const QStringList aside = dir.others(name);
    FUZZ_CHECK(aside.size() == (usable ? 0 : 1));
    if (!usable)
        FUZZ_CHECK(dir.read(aside.first()) == bytes);
    reset_theme_manager_for_tests();
    FUZZ_CHECK(theme_manager().get_current_theme() == u"dark"_s);
    return 0;
}
