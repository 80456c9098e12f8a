#pragma once

#include "common/safe_file.h"
#include "common/user_json.h"

#include <optional>

namespace orvane {

// preferences.json in the application directory: what the reader applies at start and writes
// from its dialog and theme changes, and where the theme manager finds the font family.
QString preferences_path();

// The object in the file at `path`; nothing when it is missing, unreadable, not JSON or not an
// object. The one reader of preferences.json.
std::optional<Json> read_preferences_file(const QString &path);

// Writes `preferences` whole and atomically through the guarded rewrite: an existing file that
// holds no JSON object is kept aside first, so a hand-edited file with a typo is not lost; one
// that cannot be read at all is left alone and nothing is written.
RewriteResult write_preferences_file(const QString &path, const Json &preferences);

} // namespace orvane
