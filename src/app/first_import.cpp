/*
 * Runs the importer as a child process and turns what it prints into progress signals and one
 * final result. The table of default texts drives the work: its modules are matched against
 * printed lines, its files tell what a folder still lacks, and its size sets the number of steps.
 * After start(), the process signals feed the read functions, and on_finished() or fail_to_start()
 * closes the run. Those two share the reported flag, so finished() goes out at most once per
 * object.
 */
#include "app/first_import.h"

#include <QDir>
#include <QFileInfo>

#include "common/app_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

const std::vector<DefaultText> &default_texts()
{
    // The order matters: import_step_of_line() returns a module's index here as the number of
    // steps done, so the entries have to stand in the order in which the importer announces them.
    static const std::vector<DefaultText> texts = {
        {u"engKJV2006eb"_s, u"sword-text-kjv"_s, u"KJV.json"_s, u"King James Version"_s},
        {u"engWEB2015eb"_s, u"sword-text-web"_s, u"WEB.json"_s, u"World English Bible"_s},
        {u"spaRV1909eb"_s, u"sword-text-sparv"_s, u"Spanish.json"_s, u"Reina-Valera 1909"_s},
        {u"StrongsGreek"_s, u"sword-dict-strongs-greek"_s, u"bible_strongsgreek.xml"_s,
         u"Strong's Greek lexicon"_s},
        {u"StrongsHebrew"_s, u"sword-dict-strongs-hebrew"_s, u"bible_strongshebrew.xml"_s,
         u"Strong's Hebrew lexicon"_s},
        {u"Nave"_s, u"sword-dict-naves"_s, u"bible_topical.xml"_s, u"Nave's Topical Bible"_s},
        {u"MHCC"_s, u"sword-comm-mhcc"_s, u"Genesis_1.htm"_s,
         u"Matthew Henry's Concise Commentary"_s},
    };
    return texts;
}

QStringList installed_default_modules(const QString &list_output)
{
    QStringList found;
    for (const QString &line : list_output.split(u'\n')) {
        // A module's line starts with its name; the files it gives follow indented.
        if (line.isEmpty() || line.front().isSpace())
            continue;
        const QString name = line.section(u' ', 0, 0);
        for (const DefaultText &text : default_texts()) {
            // The listed name may differ in case; the result takes the table's spelling, once per
            // module, so that callers can compare it exactly.
            if (name.compare(text.module, Qt::CaseInsensitive) == 0 && !found.contains(text.module))
                found.append(text.module);
        }
    }
    return found;
}

std::vector<DefaultText> missing_texts(const QString &directory)
{
    std::vector<DefaultText> missing;
    for (const DefaultText &text : default_texts()) {
        if (!QFileInfo(find_file_ci(directory, text.file)).isFile())
            missing.push_back(text);
    }
    return missing;
}

QString describe_texts(const std::vector<DefaultText> &texts)
{
    QStringList lines;
    for (const DefaultText &text : texts)
        lines.append(u"%1 (%2, from the package %3)"_s.arg(text.title, text.file, text.package));
    return lines.join(u'\n');
}

QString package_list(const std::vector<DefaultText> &texts)
{
    QStringList packages;
    for (const DefaultText &text : texts)
        packages.append(text.package);
    return packages.join(u' ');
}

int import_step_count()
{
    return int(default_texts().size()) + 2;
}

int import_step_of_line(const QString &line)
{
    if (line.isEmpty() || line.front().isSpace())
        return -1;
    const QString first = line.section(u' ', 0, 0);
    const std::vector<DefaultText> &texts = default_texts();
    // The index equals the steps already done: a line starting with engWEB2015eb gives 1, as only
    // engKJV2006eb stands before it. The checks below continue the count with 7 for the visual
    // guide, 8 for the search index and 9 for the end.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (first.compare(texts[i].module, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    if (line.startsWith(u"Visual guide"_s))
        return int(texts.size());
    if (line.startsWith(u"search index:"_s))
        return int(texts.size()) + 1;
    if (line.startsWith(u"done in "_s))
        return import_step_count();
    return -1;
}

// The default arguments read folder, as out_dir has been moved from by then; this relies on folder
// being declared before arguments in the class.
FirstImport::FirstImport(QString program_, QString out_dir, QStringList arguments_)
    : program(std::move(program_))
    , folder(std::move(out_dir))
    , arguments(arguments_.isEmpty()
                    ? QStringList{u"--out"_s, folder, u"--defaults"_s}
                    : std::move(arguments_))
{
    connect(&process, &QProcess::readyReadStandardOutput, this, &FirstImport::read_output);
    connect(&process, &QProcess::readyReadStandardError, this, &FirstImport::read_errors);
    connect(&process, &QProcess::finished, this, &FirstImport::on_finished);
    // QProcess emits no finished() when the program fails to start, so that case is reported from
    // here. After a crash finished() does follow, and on_finished() handles it.
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail_to_start(process.errorString());
    });
}

FirstImport::~FirstImport()
{
    if (process.state() != QProcess::NotRunning) {
        // Disconnecting comes first, since waitForFinished() can emit signals and would call the
        // handlers of an object being destroyed.
        process.disconnect(this);
        process.kill();
        process.waitForFinished(5000);
    }
}

void FirstImport::start()
{
    // A folder that cannot be made is said at once; the importer would only say it per file.
    if (!QDir().mkpath(folder)) {
        fail_to_start(u"the folder %1 cannot be created"_s.arg(QDir::toNativeSeparators(folder)));
        return;
    }
    Q_EMIT progressed(0, import_step_count(), QString());
    process.start(program, arguments);
}

void FirstImport::cancel()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Set before the kill so that the result sent by on_finished() carries it. The kill is
    // asynchronous: running() stays true until the process has ended.
    result.cancelled = true;
    process.kill();
}

bool FirstImport::running() const
{
    return process.state() != QProcess::NotRunning;
}

namespace {

// The complete lines at the front of `pending`; a partial last line stays for the next read.
QStringList take_lines(QByteArray &pending, const QByteArray &more)
{
    pending += more;
    QStringList lines;
    qsizetype end = 0;
    while ((end = pending.indexOf('\n')) >= 0) {
        // Decoding waits for a whole line, so a UTF-8 character split between two reads is not
        // damaged.
        lines.append(QString::fromUtf8(pending.left(end)).remove(u'\r'));
        pending.remove(0, end + 1);
    }
    return lines;
}

} // namespace

void FirstImport::read_output()
{
    for (const QString &line : take_lines(pending_out, process.readAllStandardOutput())) {
        const int step = import_step_of_line(line);
        // Progress does not move back: a line within a step gives -1 and leaves done as it was,
        // yet is still passed on.
        if (step > done)
            done = step;
        Q_EMIT progressed(done, import_step_count(), line);
    }
}

void FirstImport::read_errors()
{
    static const QString prefix = u"orvane-import: "_s;
    for (QString line : take_lines(pending_err, process.readAllStandardError())) {
        if (line.startsWith(prefix))
            line.remove(0, prefix.size());
        if (!line.trimmed().isEmpty())
            result.errors.append(line);
    }
}

void FirstImport::on_finished(int exit_code, QProcess::ExitStatus status)
{
    read_output();
    read_errors();
    // A crash becomes -1, so that ok() cannot take it for success.
    result.exit_code = status == QProcess::NormalExit ? exit_code : -1;
    result.missing = missing_texts(folder);
    if (reported)
        return;
    reported = true;
    Q_EMIT finished(result);
}

void FirstImport::fail_to_start(const QString &reason)
{
    if (reported)
        return;
    reported = true;
    result.failed_to_start = true;
    result.errors.append(reason);
    result.missing = missing_texts(folder);
    Q_EMIT finished(result);
}

} // namespace orvane
