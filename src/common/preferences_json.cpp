/*
 * Reads preferences.json as a JSON object and writes it back through the guarded rewrite.
 */
#include "common/preferences_json.h"

#include "common/app_paths.h"

namespace orvane {

QString preferences_path()
{
    return app_file(QStringLiteral("preferences.json"));
}

std::optional<Json> read_preferences_file(const QString &path)
{
    UserJsonFile file = read_user_json_file(path, JsonTop::Object);
    if (file.status != UserFileStatus::Ok)
        return std::nullopt;
    return std::move(file.value);
}

RewriteResult write_preferences_file(const QString &path, const Json &preferences)
{
    // Read again only for its status and error, which decide whether the old file is replaced, set
    // aside or left alone.
    const UserJsonFile existing = read_user_json_file(path, JsonTop::Object);
    return rewrite_user_file(path, existing.status, existing.error, dump_user_json(preferences));
}

} // namespace orvane
