#include "common/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// QSaveFile writes "{name}.XXXXXX" beside the target when the system cannot write an unnamed
// temporary file. One left by a killed process is complete but never renamed; a younger one may
// belong to a save still running in another instance.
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

QString save_file_atomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    remove_stale_temporaries(path);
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

QString save_file_replacing_link(const QString &path, const QByteArray &bytes)
{
    // QSaveFile resolves a link and renames over its target; a rename of our own over the name
    // itself replaces the link instead.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        return error;
    }
    file.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error)
        return QString::fromStdString(error.message());
    file.setAutoRemove(false);
    return {};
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
