#pragma once

#include <QString>

namespace orvane {

// The one line a missing information file is created with: the file name without ".txt", its
// first letter in capitals and the rest in lower case, and " content goes here."
// ("credits.txt" -> "Credits content goes here.", "manual.html" -> "Manual.html content goes
// here.").
QString info_file_placeholder(const QString &file_name);

struct InfoFile
{
    QString path;  // the file in the application directory
    QString error; // set when it was missing and could not be created
};

// The information file `file_name` in the application directory, created with its placeholder
// line when missing so that the desktop has something to open.
InfoFile ensure_info_file(const QString &file_name);

} // namespace orvane
