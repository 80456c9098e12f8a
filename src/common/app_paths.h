#pragma once

#include <QString>

namespace orvane {

// The application directory: the folder that holds the executable. Every data file and user
// file is named there by its bare name. An installed program whose own folder holds no Bible text
// reads its data from the user's data folder once that holds one (the first start imports there).
QString get_base_path();

// The folder that holds the executable, whatever the data folder in use.
QString executable_directory();

// The user's data folder for this program (not made here).
QString user_data_directory();

// True when `directory` holds one of the versions the importer writes by default.
bool holds_bible_text(const QString &directory);

// The data folder: the executable's, unless it holds no Bible text and the user's data folder does.
QString choose_data_directory(const QString &executable_dir, const QString &user_data);

// Chooses the data folder again, after an import has written into the user's data folder.
void refresh_data_directory();

// Tests point the program at a folder of fixtures. An empty path restores the executable's folder.
void set_base_path(const QString &directory);

// Finds `name` in `directory` without regard to letter case. Returns the path of the existing
// entry (an exact match wins), or directory/name when nothing matches, so callers can create it.
// The folder's listing is kept until its modification time moves, so an entry added, removed or
// renamed is seen at the next call. Safe to call from any thread.
QString find_file_ci(const QString &directory, const QString &name);

// find_file_ci() in the application directory; for the user's own files (bookmarks, notes,
// cards, plan progress, journal, highlights, settings) in user_files_directory(). The one lookup
// every window uses.
QString app_file(const QString &name);

// True for the names of the files the program writes for the user in the application directory.
bool is_user_file_name(const QString &name);

// Where the user's own files go: the application directory when it can be written to (a copy of
// the program in a folder of the user's), else `user_data` (the user's data folder, for a program
// installed where only the administrator writes).
QString
choose_user_files_directory(const QString &base, bool base_writable, const QString &user_data);

// choose_user_files_directory() for the application directory in use and the user's data folder
// (made when it is first needed).
QString user_files_directory();

} // namespace orvane
