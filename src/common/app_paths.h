#pragma once

#include <QString>

namespace orvane {

// The application directory: the folder that holds the executable. Every data file and user
// file is named there by its bare name.
QString get_base_path();

// Tests point the program at a folder of fixtures. An empty path restores the executable's folder.
void set_base_path(const QString &directory);

// Finds `name` in `directory` without regard to letter case. Returns the path of the existing
// entry (an exact match wins), or directory/name when nothing matches, so callers can create it.
QString find_file_ci(const QString &directory, const QString &name);

// find_file_ci() in the application directory. The one lookup every window uses.
QString app_file(const QString &name);

} // namespace orvane
