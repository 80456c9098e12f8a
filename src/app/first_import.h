#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// One text the first start imports: the SWORD module it comes from, the Debian package that
// installs the module, and the file whose presence shows the text was imported.
struct DefaultText
{
    QString module;
    QString package;
    QString file;
    QString title;
};

// The public-domain texts orvane-import brings in with --defaults, in its order. The reader
// never links the SWORD library, so it knows them by their files and packages only.
const std::vector<DefaultText> &default_texts();

// The default modules named by the output of `orvane-import --list`.
QStringList installed_default_modules(const QString &list_output);

// The default texts whose file `directory` does not hold.
std::vector<DefaultText> missing_texts(const QString &directory);

// "The King James Version (KJV.json, from the package sword-text-kjv)", one line each.
QString describe_texts(const std::vector<DefaultText> &texts);

// The packages of `texts`, separated by spaces, as apt-get takes them.
QString package_list(const std::vector<DefaultText> &texts);

// Where a progress line of orvane-import leaves the import: the number of steps done before the
// step it starts (a module, the visual guide, the search index), or -1 for a line within a step.
int import_step_of_line(const QString &line);

// The steps of a default import: each module, the visual guide and the search index.
int import_step_count();

struct FirstImportResult
{
    bool cancelled = false;
    bool failed_to_start = false;
    int exit_code = 0;
    QStringList errors;               // the importer's error lines, without its name
    std::vector<DefaultText> missing; // the texts the folder lacks afterwards
    bool ok() const { return !cancelled && !failed_to_start && exit_code == 0 && missing.empty(); }
};

// Runs orvane-import as a child process into `out_dir` and reports its progress from the lines
// it prints. The importer writes each file atomically, so stopping it at any point leaves the
// files written so far whole and usable.
class FirstImport : public QObject
{
    Q_OBJECT

public:
    // `arguments` replace the default "--out {out_dir} --defaults".
    FirstImport(QString program, QString out_dir, QStringList arguments = {});
    ~FirstImport() override;

    void start();
    // Stops the importer; finished() follows with `cancelled` set.
    void cancel();
    bool running() const;
    const QString &out_dir() const { return folder; }

Q_SIGNALS:
    void progressed(int done, int total, const QString &line);
    void finished(const FirstImportResult &result);

private:
    void read_output();
    void read_errors();
    void on_finished(int exit_code, QProcess::ExitStatus status);
    void fail_to_start(const QString &reason);

    QString program;
    QString folder;
    QStringList arguments;
    QProcess process;
    QByteArray pending_out;
    QByteArray pending_err;
    FirstImportResult result;
    int done = 0;
    bool reported = false;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::FirstImportResult)
