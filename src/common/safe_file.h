#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace orvane {

// The one atomic writer of the program. Writes the whole file through a temporary file in the
// same folder and a rename, so a crash or a full disk never leaves a truncated file in place of
// the old one. The new file keeps the mode of the file it replaces; a file that was not there
// gets 0666 less the umask, as any new file. A link to a file is written through (the file it
// points to is replaced), a link to nothing is replaced. Returns an empty string on success,
// otherwise the error text (and the old file is untouched). After a success, temporary files of
// the same naming that an earlier save left behind (the process was killed between writing and
// renaming) are removed once they are a minute old.
QString save_file_atomically(const QString &path, const QByteArray &bytes);

// The first half of save_file_atomically(), for a caller that must write several files before
// putting any in place (a restore): `bytes` written whole and flushed to disk as
// "{target}.XXXXXX" beside `target`, with the mode the new `target` is to have.
struct StagedFile
{
    QString path; // the staged file; empty when it could not be written
    QString error;
    bool ok() const { return !path.isEmpty(); }
};
StagedFile stage_file(const QString &target, const QByteArray &bytes);

// The second half: renames `staged` over `target` (a link at `target` is replaced, not
// followed). On failure the staged file is removed and the error text returned.
QString replace_with_staged(const QString &staged, const QString &target);

// What reading a user file found. A file that is present but cannot be parsed must be kept
// aside before it is overwritten; one that cannot be read must not be overwritten at all.
enum class UserFileStatus { Missing, Ok, Corrupt, IoError };

// A user file larger than this is not read: the program's own files stay far below it, and
// reading (and rewriting) a huge file at every display would stall every window.
inline constexpr qint64 MAX_USER_FILE_SIZE = 32 * 1024 * 1024;

struct UserFile
{
    UserFileStatus status = UserFileStatus::Missing;
    QByteArray bytes; // the raw content when status is Ok or Corrupt
    QString error;    // the error text when status is IoError (or the parse error when Corrupt)
};

// Opens `file` for reading when its path names a regular file of at most MAX_USER_FILE_SIZE
// bytes. A folder, a device, a pipe (which would block), a link to any of these or a larger
// file gives IoError with a clear `error`; no file gives Missing.
UserFileStatus open_user_file(QFile &file, QString *error);

// Reads a file whole. Status is Missing, IoError or Ok; the caller decides Corrupt after parsing.
UserFile read_user_file(const QString &path);

// Moves an unparsable file aside as "{name}.corrupt-{YYYYmmdd_HHMMSS}" in the same folder.
// Returns the new path, or an empty string when the move failed.
QString set_aside_corrupt_file(const QString &path);

// What writing over a user file did.
struct RewriteResult
{
    QString error;          // set when nothing was written
    QString set_aside_path; // where the unparsable old file was kept before the new one was written

    bool ok() const { return error.isEmpty(); }
    bool was_set_aside() const { return !set_aside_path.isEmpty(); }
};

// The one way a user file is written over, given how reading it just before found it: a file
// that could not be read is left alone and nothing is written (it may hold everything); an
// unparsable one is kept aside first; then `bytes` are written atomically. `read_error` is the
// reading's error text, given back when nothing could be written for it.
RewriteResult rewrite_user_file(const QString &path,
                                UserFileStatus found,
                                const QString &read_error,
                                const QByteArray &bytes);

// The title and text telling the user that an unparsable file was kept under another name, so
// what it held can still be recovered by hand.
QString set_aside_title();
QString set_aside_notice(const QString &file_name, const QString &set_aside_path);

} // namespace orvane
