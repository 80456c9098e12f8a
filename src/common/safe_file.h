#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Writes the whole file through a temporary file in the same folder and a rename, so a crash or
// a full disk never leaves a truncated file in place of the old one. Returns an empty string on
// success, otherwise the error text (and the old file is untouched).
QString save_file_atomically(const QString &path, const QByteArray &bytes);

// What reading a user file found. A file that is present but cannot be parsed must be kept
// aside before it is overwritten; one that cannot be read must not be overwritten at all.
enum class UserFileStatus { Missing, Ok, Corrupt, IoError };

struct UserFile
{
    UserFileStatus status = UserFileStatus::Missing;
    QByteArray bytes; // the raw content when status is Ok or Corrupt
    QString error;    // the error text when status is IoError (or the parse error when Corrupt)
};

// Reads a file whole. Status is Missing, IoError or Ok; the caller decides Corrupt after parsing.
UserFile read_user_file(const QString &path);

// Moves an unparsable file aside as "{name}.corrupt-{YYYYmmdd_HHMMSS}" in the same folder.
// Returns the new path, or an empty string when the move failed.
QString set_aside_corrupt_file(const QString &path);

} // namespace orvane
