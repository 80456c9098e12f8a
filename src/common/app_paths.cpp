#include "common/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

QString app_file(const QString &name)
{
    return find_file_ci(get_base_path(), name);
}

} // namespace orvane
