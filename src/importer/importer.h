#pragma once

#include "importer/sword_library.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// What a module is imported as.
struct ImportPlan
{
    enum class Kind { BibleText, Commentary, GreekLexicon, HebrewLexicon, TopicalDictionary };
    Kind kind = Kind::BibleText;
    QString version_file;     // for Bible texts: "KJV.json"
    QString strongs_file;     // for Bible texts whose words carry numbers: "KJV_Strongs.json"
    bool with_extras = false; // the KJV also gives the concordance
    QString folder{};         // for commentaries: their pages' folder under the output folder
};

// The file of the canonical titles that go with a version file with Strong's numbers:
// "KJV_Strongs_titles.json" for "KJV_Strongs.json".
QString strongs_titles_file(const QString &strongs_file);

// The file beside a version holding what its module marks beyond the words (words of Jesus,
// added words, the divine name, titles, notes): "KJV_marks.json" for "KJV.json".
QString marks_file(const QString &version_file);

// The default modules map to the program's own files; any other Bible text becomes
// "{module}.json" and any other commentary a set of pages. Other modules have no file the
// program reads.
std::optional<ImportPlan> plan_for(const ModuleInfo &module);

// The files a plan writes, for listing: "KJV.json, KJV_Strongs.json, KJV_Strongs_titles.json,
// bible_concordance.xml".
QString describe(const ImportPlan &plan);

// The modules that --defaults imports, in the order they are imported.
QStringList default_modules();

struct ImportOptions
{
    QString out_dir;
    bool force = false; // replace files that exist
};

// Imports modules one by one into the output folder. Every file is written whole or not at
// all, and a file that exists is kept unless `force` is set.
class Importer
{
public:
    using Report = std::function<void(const QString &line)>;

    Importer(const SwordLibrary &library, ImportOptions options, Report progress, Report error);

    // False when the module is not installed, cannot be read or a file cannot be written.
    bool import_module(const QString &name);

private:
    struct Output
    {
        QString name;
        QString path;
    };

    const SwordLibrary &library;
    ImportOptions options;
    Report progress;
    Report error;

    // The outputs still to write; the others exist and are reported as kept.
    QList<Output> pending_outputs(const QStringList &names) const;
    bool make_out_dir();
    bool write(const Output &output, const QByteArray &bytes, const QString &what);

    bool import_bible(const ModuleInfo &module, const ImportPlan &plan);
    // Pages go into `subfolder` of the output folder (the folder itself when empty).
    bool import_commentary(const ModuleInfo &module, const QString &subfolder);

    // Reads every entry of a dictionary module with `read` and writes each pending file
    // with `make`, which is given the file's name.
    template<typename Entry>
    bool import_dictionary(const ModuleInfo &module,
                           const QStringList &files,
                           std::optional<Entry> (*read)(const QString &, const QByteArray &),
                           QByteArray (*make)(const QString &, const std::vector<Entry> &));
};

} // namespace orvane
