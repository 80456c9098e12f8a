#include "common/app_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <array>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#endif

namespace orvane {

namespace {
QString &override_path()
{
    static QString path;
    return path;
}

QString &chosen_data_path()
{
    static QString path;
    return path;
}

QMutex chosen_data_mutex;

} // namespace

QString executable_directory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString user_data_directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool holds_bible_text(const QString &directory)
{
    static constexpr std::array<QStringView, 3> versions = {u"KJV.json", u"WEB.json",
                                                            u"Spanish.json"};
    for (QStringView version : versions) {
        if (QFileInfo(find_file_ci(directory, version.toString())).isFile())
            return true;
    }
    return false;
}

QString choose_data_directory(const QString &executable_dir, const QString &user_data)
{
    if (user_data.isEmpty() || holds_bible_text(executable_dir) || !holds_bible_text(user_data))
        return executable_dir;
    return QDir(user_data).absolutePath();
}

void refresh_data_directory()
{
    const QMutexLocker lock(&chosen_data_mutex);
    chosen_data_path().clear();
}

QString get_base_path()
{
    if (!override_path().isEmpty())
        return override_path();
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    // Decided once: every lookup of a data file passes here.
    const QMutexLocker lock(&chosen_data_mutex);
    if (chosen_data_path().isEmpty())
        chosen_data_path() = choose_data_directory(executable_directory(), user_data_directory());
    return chosen_data_path();
}

void set_base_path(const QString &directory)
{
    override_path() = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
}

namespace {

// What a listing of one folder knows: each name folded to one letter case, mapped to the first
// entry of that name in the listing's order (the one a scan of the folder would find first).
struct FolderListing
{
    qint64 modified_ms = 0;
    // False when the folder changed so shortly before it was listed that a later change could
    // leave its modification time as it was (file systems keep it in coarse steps, up to two
    // seconds); such a listing is never used again.
    bool trusted = false;
    QHash<QString, QString> entries;
};

// Folders are listed again after this long since their last change before a listing is kept.
constexpr qint64 settled_ms = 2000;
// A few folders are looked up (the program's, the user files', the commentary pages'); the
// bound only keeps a program that visits many folders from growing.
constexpr qsizetype listing_cache_limit = 32;

QMutex listings_mutex;
QHash<QString, FolderListing> &listings()
{
    static QHash<QString, FolderListing> cache;
    return cache;
}

// The names in a folder, unsorted. The program's folder holds over a thousand files after the
// import and the theme file is looked up in it before the first paint; reading the names alone
// costs a fraction of a listing that makes file information for each entry and sorts them.
QStringList entry_names(const QString &directory)
{
    QStringList names;
#if defined(Q_OS_UNIX)
    DIR *folder = opendir(QFile::encodeName(directory).constData());
    if (!folder)
        return names;
    while (const dirent *entry = readdir(folder)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.append(QFile::decodeName(name));
    }
    closedir(folder);
#else
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
    while (it.hasNext())
        names.append(it.next().section(u'/', -1));
#endif
    return names;
}

} // namespace

QString find_file_ci(const QString &directory, const QString &name)
{
    const QDir dir(directory);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;

    // Listing a folder of a thousand files takes milliseconds and the reader looks up missing
    // files (bookmarks.json before the first bookmark) at every display, so a listing serves
    // until the folder's modification time moves: adding, removing or renaming an entry does.
    const QString key = dir.absolutePath();
    const QDateTime modified = QFileInfo(key).fileTime(QFileDevice::FileModificationTime);
    if (!modified.isValid())
        return exact;
    const qint64 modified_ms = modified.toMSecsSinceEpoch();
    const QString folded = name.toCaseFolded();
    const auto found = [&dir, &exact](const FolderListing &listing, const QString &wanted) {
        const auto it = listing.entries.constFind(wanted);
        return it == listing.entries.constEnd() ? exact : dir.filePath(*it);
    };
    {
        const QMutexLocker lock(&listings_mutex);
        const auto it = listings().constFind(key);
        if (it != listings().constEnd() && it->trusted && it->modified_ms == modified_ms)
            return found(*it, folded);
    }

    FolderListing listing;
    listing.modified_ms = modified_ms;
    listing.trusted = QDateTime::currentMSecsSinceEpoch() - modified_ms > settled_ms;
    const QStringList entries = entry_names(key);
    listing.entries.reserve(entries.size());
    for (const QString &entry : entries) {
        // Of names that differ only in case, the first in sorted order wins, whatever order the
        // folder hands them out in.
        QString &kept = listing.entries[entry.toCaseFolded()];
        if (kept.isEmpty() || entry < kept)
            kept = entry;
    }
    const QString path = found(listing, folded);
    // A folder that keeps changing is listed at each lookup, as it would be without a cache.
    if (listing.trusted) {
        const QMutexLocker lock(&listings_mutex);
        if (listings().size() >= listing_cache_limit && !listings().contains(key))
            listings().clear();
        listings().insert(key, std::move(listing));
    }
    return path;
}

bool is_user_file_name(const QString &name)
{
    static constexpr std::array<QStringView, 10> names = {u"bookmarks.json",
                                                         u"memorization_cards.json",
                                                         u"reading_plan_progress.json",
                                                         u"study_journal.json",
                                                         u"notes.xml",
                                                         u"highlights.xml",
                                                         u"preferences.json",
                                                         u"current_theme.json",
                                                         u"bible_random_settings.json",
                                                         u"coursetracker.xml"};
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
    const QString user_data = user_data_directory();
    if (!user_data.isEmpty())
        QDir().mkpath(user_data);
    return choose_user_files_directory(base, false, user_data);
}

QString app_file(const QString &name)
{
    return find_file_ci(is_user_file_name(name) ? user_files_directory() : get_base_path(), name);
}

} // namespace orvane
