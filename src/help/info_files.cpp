/*
 * Finds an information file in the application directory and writes a placeholder line there if it
 * is missing, leaving an existing file untouched.
 */
#include "help/info_files.h"

#include "common/app_paths.h"
#include "common/safe_file.h"

#include <QFileInfo>

namespace orvane {

QString info_file_placeholder(const QString &file_name)
{
    QString name = file_name;
    // Matches lower case only, as it runs before toLower(): "NOTES.TXT" becomes "Notes.txt".
    name.replace(QStringLiteral(".txt"), QString());
    name = name.toLower();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QStringLiteral(" content goes here.");
}

InfoFile ensure_info_file(const QString &file_name)
{
    InfoFile file;
    file.path = app_file(file_name);
    if (!QFileInfo::exists(file.path))
        file.error = save_file_atomically(file.path, info_file_placeholder(file_name).toUtf8());
    return file;
}

} // namespace orvane
