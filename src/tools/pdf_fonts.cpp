/*
 * Finds the font files listed in PDF_FONT_FILES, registers them with Qt and hands out fonts by
 * their PDF names. pdf_font_directories() gives the search order, register_fonts() resolves each
 * name to a family or to a recorded problem, and font() and missing_reason() then answer from
 * those two maps. Registered files are remembered for the whole process behind a mutex, so
 * repeated calls reuse them. pdf_builtin_font() stands apart and needs no registration.
 */
#include "tools/pdf_fonts.h"

#include "common/app_paths.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Files registered in this run, by path: adding one file twice would list its family twice.
QMutex registered_mutex;
// Hold registered_mutex for as long as the returned reference is used, as register_file() does.
QHash<QString, QString> &registered_families()
{
    static QHash<QString, QString> families;
    return families;
}

// Lower-cased file name -> path, for every file under the system font folders; the first
// folder that holds a name wins.
QHash<QString, QString> index_font_folders(const QStringList &folders)
{
    QHash<QString, QString> files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            it.next();
            const QString key = it.fileName().toLower();
            // An existing key is kept, which makes the order of `folders` the order of preference.
            if (!files.contains(key))
                files.insert(key, it.filePath());
        }
    }
    return files;
}

// The family the font database gives the file, or an empty string when it cannot take it.
QString register_file(const QString &path)
{
    // The canonical path resolves symbolic links, so one file reached by two paths has one key.
    const QString key = QFileInfo(path).canonicalFilePath();
    // Held through the registration as well, so two threads cannot both miss the key and add the
    // same file.
    const QMutexLocker lock(&registered_mutex);
    if (const auto it = registered_families().constFind(key); it != registered_families().cend())
        return *it;
    const int id = QFontDatabase::addApplicationFont(key);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = families.value(0);
    // A failure is not remembered, so a later call tries the file again.
    if (!family.isEmpty())
        registered_families().insert(key, family);
    return family;
}

} // namespace

QStringList pdf_font_directories()
{
    // The base path must stay first, because register_fonts() treats the first folder differently
    // from the rest.
    QStringList folders{get_base_path()};
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation)) {
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

PdfFonts PdfFonts::register_fonts(const QStringList &directories)
{
    PdfFonts fonts;
    if (directories.isEmpty())
        return fonts;
    // The first folder is left out of the recursive index and is searched by find_file_ci() below;
    // its fonts take precedence over system ones.
    const QHash<QString, QString> system_files = index_font_folders(directories.mid(1));
    for (const auto &[name_view, file_view] : PDF_FONT_FILES) {
        const QString name = name_view.toString();
        const QString file = file_view.toString();
        QString path = find_file_ci(directories.first(), file);
        if (!QFileInfo(path).isFile())
            path = system_files.value(file.toLower());
        // Each name ends up in either `problems` or `families`; one bad file does not stop the
        // others.
        if (path.isEmpty()) {
            fonts.problems.insert(name, u"%1 was not found"_s.arg(file));
            continue;
        }
        const QString family = register_file(path);
        if (family.isEmpty()) {
            fonts.problems.insert(name, u"%1 is not a usable font file"_s.arg(file));
            continue;
        }
        fonts.families.insert(name, family);
    }
    return fonts;
}

std::optional<QFont> PdfFonts::font(const QString &name, qreal point_size) const
{
    const auto it = families.constFind(name);
    if (it == families.cend())
        return std::nullopt;
    QFont font(*it);
    font.setPointSizeF(point_size);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString PdfFonts::missing_reason(const QString &name) const
{
    const QString why = problems.value(name);
    // Both values go into one arg() call, so a "%2" inside the name would not be taken for a
    // placeholder.
    return u"The font %1 is not available (%2)."_s.arg(name,
                                                       why.isEmpty() ? u"not registered"_s : why);
}

QFont pdf_builtin_font(const QString &name, qreal point_size)
{
    QFont font;
    // Faces with Helvetica's metrics come first where Helvetica itself is not installed.
    font.setFamilies({u"Helvetica"_s, u"Liberation Sans"_s, u"Nimbus Sans"_s, u"Arial"_s});
    // The hint guides Qt's choice when none of the listed families is installed.
    font.setStyleHint(QFont::Helvetica, QFont::PreferOutline);
    // Only the ending counts: "Helvetica-Bold" gives bold, while a name with a different ending
    // gives the regular weight.
    font.setBold(name.endsWith(u"-Bold"_s));
    font.setPointSizeF(point_size);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace orvane
