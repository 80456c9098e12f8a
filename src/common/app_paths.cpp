#include "common/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace orvane {

namespace {
QString &override_path()
{
    static QString path;
    return path;
}
} // namespace

QString get_base_path()
{
    if (!override_path().isEmpty())
        return override_path();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void set_base_path(const QString &directory)
{
    override_path() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

QString find_file_ci(const QString &directory, const QString &name)
{
    const QDir dir(directory);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

bool is_user_file_name(const QString &name)
{
    static constexpr std::array<QStringView, 9> names = {u"bookmarks.json",
                                                         u"memorization_cards.json",
                                                         u"reading_plan_progress.json",
                                                         u"study_journal.json",
                                                         u"notes.xml",
                                                         u"highlights.xml",
                                                         u"preferences.json",
                                                         u"current_theme.json",
                                                         u"bible_random_settings.json"};
    for (QStringView known : names) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString
choose_user_files_directory(const QString &base, bool base_writable, const QString &user_data)
{
    return base_writable || user_data.isEmpty() ? base : user_data;
}

QString user_files_directory()
{
    const QString base = get_base_path();
    // Only a folder that is there and refuses writes sends the files elsewhere: a missing one
    // gives the error of the write itself, where the user expects the files.
    const QFileInfo folder(base);
    if (!folder.isDir() || folder.isWritable())
        return base;
    const QString user_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!user_data.isEmpty())
        QDir().mkpath(user_data);
    return choose_user_files_directory(base, false, user_data);
}

QString app_file(const QString &name)
{
    return find_file_ci(is_user_file_name(name) ? user_files_directory() : get_base_path(), name);
}

} // namespace orvane
