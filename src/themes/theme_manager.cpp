#include "themes/theme_manager.h"

#include "common/app_paths.h"
#include "common/console.h"
#include "common/preferences_json.h"
#include "common/safe_file.h"
#include "themes/stylesheet.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString default_theme_key = u"default"_s;

QString alias_family(const QString &family)
{
    if (family == u"Comic Sans"_s)
        return u"Comic Sans MS"_s;
    if (family == u"Trebuchet"_s)
        return u"Trebuchet MS"_s;
    return family;
}

// Takes the key from a parsed current_theme.json into `key`. Returns the error text, or an empty
// text when the file is usable.
QString read_theme_key(const Json &content, QString &key)
{
    if (!content.is_object())
        return u"the top level is not a JSON object"_s;
    const auto member = content.find("current_theme");
    if (member == content.end()) {
        key = default_theme_key;
        return {};
    }
    // A number or null names no theme and must not become the key the next save writes.
    if (!member->is_string())
        return u"\"current_theme\" is not a string"_s;
    key = to_qstring(member->get_ref<const std::string &>());
    return {};
}

std::unique_ptr<ThemeManager> &instance_slot()
{
    static std::unique_ptr<ThemeManager> instance;
    return instance;
}

} // namespace

ThemeManager::ThemeManager() : current_theme(default_theme_key), theme_file(u"current_theme.json"_s)
{
    load_current_theme();
}

ThemeManager::~ThemeManager() = default;

QList<ThemeEntry> ThemeManager::get_themes() const
{
    return theme_table();
}

QString ThemeManager::get_current_theme() const
{
    return current_theme;
}

Theme ThemeManager::get_theme_colors(const std::optional<QString> &theme_name) const
{
    return theme_colors(theme_name.value_or(current_theme));
}

bool ThemeManager::set_theme(const QString &theme_name)
{
    if (!is_theme_key(theme_name))
        return false;
    current_theme = theme_name;
    save_current_theme();
    Q_EMIT theme_changed(theme_name);
    return true;
}

QString ThemeManager::get_stylesheet(const std::optional<QString> &theme_name,
                                     int font_size,
                                     const std::optional<QString> &font_family) const
{
    const QString family =
        font_family && !font_family->isEmpty() ? *font_family : get_font_family();
    return build_stylesheet(theme_name.value_or(current_theme), font_size, family);
}

void ThemeManager::save_current_theme()
{
    Json content = Json::object();
    content["current_theme"] = to_std(current_theme);
    // The same guard as for every user file: an unreadable file (or one that is no file at all)
    // is not written over, and an unparsable one is kept aside before it is replaced.
    const QString path = app_file(theme_file);
    UserJsonFile existing = read_user_json_file(path, JsonTop::Object);
    if (existing.status == UserFileStatus::Ok) {
        QString key;
        existing.error = read_theme_key(existing.value, key);
        if (!existing.error.isEmpty())
            existing.status = UserFileStatus::Corrupt;
    }
    const RewriteResult written =
        rewrite_user_file(path, existing.status, existing.error, dump_compact_json(content));
    // Theme-file trouble concerns no user action, so it goes to the console, never to a dialog.
    if (!written.ok())
        console_line(u"Error saving theme: "_s + written.error);
    else if (written.was_set_aside())
        console_line(set_aside_notice(theme_file, written.set_aside_path));
}

void ThemeManager::load_current_theme()
{
    const UserJsonFile file = read_user_json_file(app_file(theme_file), JsonTop::Object);
    if (file.status == UserFileStatus::Missing)
        return;

    QString error = file.error;
    if (file.status == UserFileStatus::Ok) {
        QString key;
        error = read_theme_key(file.value, key);
        if (error.isEmpty()) {
            current_theme = key;
            return;
        }
    }
    console_line(u"Error loading theme: "_s + error);
    current_theme = default_theme_key;
}

QString ThemeManager::get_preferences_path() const
{
    return preferences_path();
}

Json ThemeManager::load_preferences() const
{
    return read_preferences_file(get_preferences_path()).value_or(Json::object());
}

QString ThemeManager::get_font_family(const QString &default_family) const
{
    const QString family = alias_family(json_string(load_preferences(), "font_family"));
    if (family.isEmpty())
        return default_family;
    // Without a GUI application the font database cannot be asked (Qt aborts), so no family can
    // be shown to be installed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return default_family;
    return QFontDatabase::families().contains(family) ? family : default_family;
}

ThemeManager &theme_manager()
{
    auto &slot = instance_slot();
    if (!slot)
        slot.reset(new ThemeManager);
    return *slot;
}

void reset_theme_manager_for_tests()
{
    instance_slot().reset();
}

} // namespace orvane
