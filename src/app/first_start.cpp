/*
 * Decides whether a start should offer to import texts, and carries the offer through to the end.
 * The importer is first asked which modules it finds, the default texts are split into installed
 * and absent ones, and the user is asked before anything is written. The import then runs under a
 * modal progress dialog while a local event loop waits for its result, which makes the whole offer
 * one blocking call. Afterwards the data folder is chosen anew and checked.
 */
#include "app/first_start.h"

#include "app/first_import.h"
#include "common/app_paths.h"
#include "common/ui/dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressDialog>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString offer_title = u"Import Bible Texts"_s;

// The texts of `modules` among the default ones, and those left.
std::pair<std::vector<DefaultText>, std::vector<DefaultText>>
split_by_installed(const QStringList &modules)
{
    std::vector<DefaultText> installed;
    std::vector<DefaultText> absent;
    // The comparison is case-sensitive, which works because installed_default_modules() returns
    // the names in the table's own spelling. Both halves keep the table's order.
    for (const DefaultText &text : default_texts())
        (modules.contains(text.module) ? installed : absent).push_back(text);
    return {installed, absent};
}

QString install_hint(const std::vector<DefaultText> &texts)
{
    return u"Install them with:\n  sudo apt-get install "_s + package_list(texts);
}

// The importer's own list of the modules it finds; empty when it cannot run.
std::optional<QString> list_modules(const QString &importer)
{
    QProcess process;
    process.start(importer, {u"--list"_s});
    // This blocks the calling thread for up to 60 seconds. A program that cannot start, a timeout
    // and a crash all give no list; a nonzero exit code alone does not, as only the exit status is
    // tested.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report after the import: nothing when every text came in.
void report(QWidget *parent, const FirstImportResult &result)
{
    // ok() also requires that no default text is missing, so a text left out because its module is
    // not installed brings up the report even when the importer exits with 0.
    if (result.ok())
        return;
    QString text;
    if (result.cancelled)
        text = u"The import was cancelled. The texts imported so far are kept and can be read."_s;
    else
        text = u"The import did not finish."_s;
    if (!result.missing.empty())
        text += u"\n\nThese texts are missing:\n"_s + describe_texts(result.missing);
    if (!result.cancelled && !result.errors.isEmpty())
        text += u"\n\n"_s + result.errors.mid(0, 6).join(u'\n');
    if (result.cancelled)
        dialogs().information(parent, u"Import Cancelled"_s, text);
    else
        dialogs().warning(parent, u"Import Incomplete"_s, text);
}

} // namespace

FirstStartSetup default_first_start_setup()
{
    return {QDir(executable_directory()).filePath(u"orvane-import"_s), user_files_directory()};
}

bool first_import_wanted()
{
    const QByteArray asked = qgetenv("ORVANE_FIRST_IMPORT");
    if (asked == "off")
        return false;
    if (asked != "offer") {
        const QString platform = QGuiApplication::platformName();
        if (platform == u"offscreen"_s || platform == u"minimal"_s)
            return false;
    }
    // This check applies to "offer" as well: that value only skips the platform test above, and a
    // folder that already holds a text still gets no offer.
    return !holds_bible_text(get_base_path());
}

bool offer_first_import(QWidget *parent, const FirstStartSetup &setup)
{
    if (!QFileInfo(setup.importer).isExecutable()) {
        dialogs().warning(parent, offer_title,
                          u"No Bible text was found, and the importer %1 is missing, so none can "
                          "be imported. Reinstall Orvane Lite."_s
                              .arg(QDir::toNativeSeparators(setup.importer)));
        return false;
    }
    const std::optional<QString> listed = list_modules(setup.importer);
    // A failed listing is treated like an empty one: every text lands in absent, and the message
    // below names all the packages.
    const auto [installed, absent] =
        split_by_installed(listed ? installed_default_modules(*listed) : QStringList());
    if (installed.empty()) {
        dialogs().warning(parent, offer_title,
                          u"No Bible text was found, and none of the SWORD modules the texts are "
                          "imported from is installed.\n"_s +
                              install_hint(absent) + u"\nthen start Orvane Lite again."_s);
        return false;
    }
    QString question =
        u"No Bible text was found. Import the public-domain texts from the installed SWORD "
        "modules into %1?\n\n"_s.arg(QDir::toNativeSeparators(setup.out_dir)) +
        describe_texts(installed);
    if (!absent.empty())
        question += u"\n\nNot installed, so left out:\n"_s + describe_texts(absent) + u"\n"_s +
                    install_hint(absent);
    if (!dialogs().question(parent, offer_title, question))
        return false;

    FirstImport import(setup.importer, setup.out_dir);
    QProgressDialog progress(u"Importing Bible texts..."_s, u"Cancel"_s, 0, import_step_count(),
                             parent);
    progress.setWindowTitle(offer_title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // By default the dialog resets and hides itself once the value reaches the maximum. That
    // happens at the importer's closing line, step 9 of 9, while the process may still be running,
    // so both automatic steps are off and the dialog is hidden after the loop.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    FirstImportResult result;
    bool finished = false;
    QObject::connect(&import, &FirstImport::progressed, &progress,
                     [&progress](int done, int total, const QString &line) {
                         progress.setMaximum(total);
                         progress.setValue(done);
                         if (!line.isEmpty() && !line.front().isSpace())
                             progress.setLabelText(u"Importing Bible texts...\n"_s + line);
                     });
    // Cancel only asks the process to stop. The loop keeps running until finished() arrives, so
    // the result is filled in before it is reported.
    QObject::connect(&progress, &QProgressDialog::canceled, &import, &FirstImport::cancel);
    // The loop is the context of this connection and is destroyed before the import, so the lambda
    // cannot run later with dangling references.
    QObject::connect(&import, &FirstImport::finished, &loop,
                     [&loop, &result, &finished](const FirstImportResult &outcome) {
                         result = outcome;
                         finished = true;
                         loop.quit();
                     });
    progress.show();
    import.start();
    // The import may have finished already (a folder that cannot be made).
    if (!finished)
        loop.exec();
    progress.hide();
    // The folder has to be chosen again before get_base_path() is read below. The return value
    // depends on what that folder holds and not on the result, so a cancelled import can still
    // give true.
    refresh_data_directory();
    report(parent, result);
    return holds_bible_text(get_base_path());
}

} // namespace orvane
