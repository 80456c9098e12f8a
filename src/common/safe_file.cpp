#include "common/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A save writes "{name}.XXXXXX" beside the target. One left by a killed process is complete but
// never renamed; a younger one may belong to a save still running in another instance.
void remove_stale_temporaries(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression own(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + uR"(\.[A-Za-z0-9]{6})"_s));
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QStringList candidates =
        folder.entryList({target.fileName() + u".??????"_s}, QDir::Files | QDir::Hidden);
    for (const QString &name : candidates) {
        const QFileInfo info(folder.filePath(name));
        if (own.match(name).hasMatch() && !info.isSymLink() && info.lastModified().toUTC() < cutoff)
            QFile::remove(info.filePath());
    }
}

QString too_large(const QString &path)
{
    return u"%1 is larger than %2 MB"_s.arg(QFileInfo(path).fileName())
        .arg(MAX_USER_FILE_SIZE / (1024 * 1024));
}

} // namespace

StagedFile stage_file(const QString &target, const QByteArray &bytes)
{
    StagedFile staged;
    // A new file gets what the system gives any new file (0666 less the umask); one that
    // replaces a file keeps that file's mode, so a restore or a save never narrows or widens who
    // may read it. Until its mode is set the new file is the owner's alone.
    const QFileDevice::Permissions any_new(0x6666);
#ifndef Q_OS_WIN
    std::optional<mode_t> keep_mode;
    struct stat existing;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        keep_mode = existing.st_mode & 0777;
    const QFileDevice::Permissions create_as =
        keep_mode ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : any_new;
#else
    const QFileInfo info(target);
    const QFileDevice::Permissions create_as = info.isFile() ? info.permissions() : any_new;
#endif
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QFile file;
    for (int attempt = 0;; ++attempt) {
        QString name = target + u'.';
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, create_as))
            break;
        if (!QFileInfo::exists(name) || attempt == 100) {
            staged.error = file.errorString();
            return staged;
        }
    }
    staged.path = file.fileName();
    const auto fail = [&](const QString &error) {
        file.close();
        QFile::remove(staged.path);
        staged.path.clear();
        staged.error = error;
        return staged;
    };
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
#ifndef Q_OS_WIN
    if (keep_mode && ::fchmod(file.handle(), *keep_mode) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // On disk before it takes the old file's name, so a power cut leaves the old file or the
    // new one, never an empty one.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return staged;
}

QString replace_with_staged(const QString &staged, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(staged.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (!error)
        return {};
    QFile::remove(staged);
    return QString::fromLocal8Bit(error.message().c_str());
}

QString save_file_atomically(const QString &path, const QByteArray &bytes)
{
    // A link to a file is written through, as the user who made it expects; a link to nothing is
    // replaced rather than followed to wherever it points.
    const QFileInfo info(path);
    const QString target =
        info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (info.exists() && !info.isFile())
        return u"%1 is not a regular file"_s.arg(info.fileName());
    const StagedFile staged = stage_file(target, bytes);
    if (!staged.ok())
        return staged.error;
    if (const QString error = replace_with_staged(staged.path, target); !error.isEmpty())
        return error;
    remove_stale_temporaries(target);
    return {};
}

UserFileStatus open_user_file(QFile &file, QString *error)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return info.isSymLink() ? UserFileStatus::IoError : UserFileStatus::Missing;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return UserFileStatus::IoError;
    };
    if (!info.isFile())
        return fail(u"%1 is not a regular file"_s.arg(info.fileName()));
    if (info.size() > MAX_USER_FILE_SIZE)
        return fail(too_large(info.filePath()));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return UserFileStatus::Ok;
}

UserFile read_user_file(const QString &path)
{
    UserFile result;
    QFile file(path);
    result.status = open_user_file(file, &result.error);
    if (result.status != UserFileStatus::Ok)
        return result;
    // Only what was there when it was looked at, never more than the cap, even when the file
    // grows meanwhile.
    const qint64 size = file.size();
    if (size <= MAX_USER_FILE_SIZE)
        result.bytes = file.read(size);
    if (size > MAX_USER_FILE_SIZE || file.error() != QFileDevice::NoError) {
        result.status = UserFileStatus::IoError;
        result.error = size > MAX_USER_FILE_SIZE ? too_large(path) : file.errorString();
        result.bytes.clear();
    }
    return result;
}

QString set_aside_corrupt_file(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target))
        return {};
    return target;
}

RewriteResult rewrite_user_file(const QString &path,
                                UserFileStatus found,
                                const QString &read_error,
                                const QByteArray &bytes)
{
    RewriteResult result;
    if (found == UserFileStatus::IoError) {
        result.error = read_error.isEmpty() ? u"The existing file cannot be read."_s : read_error;
        return result;
    }
    if (found == UserFileStatus::Corrupt) {
        result.set_aside_path = set_aside_corrupt_file(path);
        if (result.set_aside_path.isEmpty()) {
            result.error = u"The existing file cannot be parsed and could not be kept aside."_s;
            return result;
        }
    }
    result.error = save_file_atomically(path, bytes);
    return result;
}

QString set_aside_title()
{
    return QStringLiteral("File Kept Aside");
}

QString set_aside_notice(const QString &file_name, const QString &set_aside_path)
{
    return QStringLiteral("The file %1 could not be read. It has been kept as %2 and a new %1 has "
                          "been written.")
        .arg(file_name, QFileInfo(set_aside_path).fileName());
}

} // namespace orvane
