// orvane-import: writes the program's data files from installed SWORD modules.

#include "common/app_paths.h"
#include "importer/importer.h"
#include "importer/sword_library.h"
#include "importer/visual_guide_maker.h"
#include "media/audio/audio_bible.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "search/search_index.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace orvane;

namespace {

// The stream is built at the first call and shared by every later one. It holds text back in its
// own buffer until a flush or the end of the program, so whoever prints a line of progress flushes
// after it.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// It has a buffer apart from that of out(), so lines sent to both reach a shared terminal in the
// order of their flushes, not of the calls.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A module that plan_for() has no plan for is still listed, marked "(not imported)", so that a
// user sees it was found.
void list_modules(const SwordLibrary &library)
{
    const QList<ModuleInfo> modules = library.modules();
    if (modules.isEmpty()) {
        out() << "No SWORD modules are installed.\n";
        return;
    }
    for (const ModuleInfo &module : modules) {
        const std::optional<ImportPlan> plan = plan_for(module);
        out() << module.name << "  [" << module.category << "]  " << module.description << "\n"
              << "    -> " << (plan ? describe(*plan) : QStringLiteral("(not imported)")) << "\n";
    }
    out().flush();
}

// Reads the imported WEB text aloud into the player's default folder.
int import_audio(const QStringList &book_arguments, const QString &out_dir, bool force)
{
    // Names are matched whole and without regard to case, and the spelling of book_order_list() is
    // what goes on: "genesis" and "GENESIS" end as the same entry. Without arguments the list
    // stays empty, which the help of --audio promises to mean all books.
    QStringList books;
    for (const QString &argument : book_arguments) {
        const QStringList &order = book_order_list();
        const auto found = std::find_if(order.begin(), order.end(), [&argument](const QString &b) {
            return b.compare(argument, Qt::CaseInsensitive) == 0;
        });
        // One unknown name ends the run here, before the text is read or a file is written.
        if (found == order.end()) {
            err() << "orvane-import: \"" << argument << "\" is not a book of the Bible\n";
            return 1;
        }
        books << *found;
    }
    VersionReadOptions options;
    options.directory = out_dir;
    const LoadResult<VerseList> web = read_version_file(QStringLiteral("WEB"), options);
    if (!web) {
        err() << "orvane-import: the audio Bible is read from WEB.json, which could not be read ("
              << web.error_message() << "); import engWEB2015eb first\n";
        return 1;
    }
    // Books asked for but absent from WEB.json come back in `missing`. They are only reported: the
    // chapters found are still read aloud, and the exit status at the end tells of the gap.
    QStringList missing;
    const std::vector<ChapterText> chapters = chapters_to_read(*web, books, &missing);
    for (const QString &book : missing)
        err() << "orvane-import: WEB.json has no " << book << "\n";
    const QString folder = QDir(out_dir).filePath(DEFAULT_MP3_FOLDER.toString());
    QElapsedTimer timer;
    timer.start();
    AudioBibleResult result;
    // An exception ends the run without a summary, while failures that come back in result.errors
    // are printed below and the summary still follows.
    try {
        result = write_audio_bible(chapters, folder, force, [](const QString &line) {
            out() << line << "\n";
            out().flush();
        });
    } catch (const std::exception &error) {
        err() << "orvane-import: " << error.what() << "\n";
        return 1;
    }
    for (const QString &error : result.errors)
        err() << "orvane-import: " << error << "\n";
    // The timer counts milliseconds: 90500 becomes 90.5 s. The length of the speech is a separate
    // figure, kept in seconds and shown in minutes, so 5400 prints as 90.0.
    const double seconds = double(timer.elapsed()) / 1000.0;
    out() << QStringLiteral("wrote %1 chapter(s) of audio (%2 min of speech) into %3 in %4 s")
                 .arg(result.written)
                 .arg(result.audio_seconds / 60.0, 0, 'f', 1)
                 .arg(QDir(out_dir).relativeFilePath(folder))
                 .arg(seconds, 0, 'f', 1);
    if (result.skipped > 0)
        out() << QStringLiteral(", %1 kept (--force replaces them)").arg(result.skipped);
    out() << "\n";
    // A single error or missing book is enough for status 1, even when all the other chapters were
    // written.
    return result.errors.isEmpty() && missing.isEmpty() ? 0 : 1;
}

// Brings the search index beside the versions up to date, one progress line a version. The
// index is derived from the version files, so a failure here loses nothing of theirs.
bool update_search_index(const QString &out_dir,
                         const std::function<void(const QString &)> &progress,
                         const std::function<void(const QString &)> &error)
{
    // The folder is looked at afresh, so the list covers versions written by this run as well as
    // older ones. With none there, no index is opened and that counts as success.
    const QStringList versions = installed_versions(out_dir);
    if (versions.isEmpty())
        return true;
    SearchIndex index(QDir(out_dir).filePath(SEARCH_INDEX_FILE.toString()));
    if (!index.open()) {
        error(QStringLiteral("search index: %1").arg(index.error()));
        return false;
    }
    if (!index.set_aside_path().isEmpty())
        progress(QStringLiteral("search index: the unusable one was moved to %1")
                     .arg(QFileInfo(index.set_aside_path()).fileName()));
    QElapsedTimer timer;
    timer.start();
    const IndexUpdate update =
        index.update(out_dir, versions, [&progress](const IndexProgress &step) {
            // `done` is raised by one for display: done 0 of total 3 prints as "1 of 3". A step
            // that names no version prints nothing.
            if (!step.version.isEmpty())
                progress(QStringLiteral("search index: %1 (%2 of %3)")
                             .arg(step.version)
                             .arg(step.done + 1)
                             .arg(step.total));
        });
    // A version that cannot be read is reported but does not make the result false. Only an index
    // that fails to open, or update.error, does that.
    for (const QString &unreadable : update.unreadable)
        error(QStringLiteral("search index: left out %1").arg(unreadable));
    if (!update.error.isEmpty()) {
        error(QStringLiteral("search index: %1").arg(update.error));
        return false;
    }
    progress(QStringLiteral("search index: %1 version(s) read, %2 up to date, in %3 s")
                 .arg(update.indexed.size())
                 .arg(update.up_to_date.size())
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing the guide's pictures needs fonts, never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session, Qt warns that it has no runtime folder; this program never needs one.
    static const QtMessageHandler default_handler = qInstallMessageHandler(nullptr);
    // The lambda must convert to a plain function pointer, so it can capture nothing; it reaches
    // the former handler because that is static. Installing nullptr just before is how the handler
    // was obtained, since Qt hands back the one it replaces. Everything but the one kind of
    // warning is passed on to it.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: ")))
                return;
            default_handler(type, context, text);
        });
    // Qt chooses its platform plugin while this object is built, so QT_QPA_PLATFORM has to be set
    // above it; set later, it would have no effect.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-import"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the Bible versions, dictionaries and commentary pages of Orvane "
                       "Lite from installed SWORD modules."));
    parser.addHelpOption();
    const QCommandLineOption out_option(
        QStringList{QStringLiteral("o"), QStringLiteral("out")},
        QStringLiteral("Writes the files into <dir> (default: the folder of this program)."),
        QStringLiteral("dir"));
    const QCommandLineOption force_option(QStringList{QStringLiteral("f"), QStringLiteral("force")},
                                          QStringLiteral("Replaces files that exist already."));
    const QCommandLineOption list_option(
        QStringList{QStringLiteral("l"), QStringLiteral("list")},
        QStringLiteral("Lists the installed modules and the files each one gives."));
    const QCommandLineOption defaults_option(
        QStringList{QStringLiteral("d"), QStringLiteral("defaults")},
        QStringLiteral("Imports the default set: %1.").arg(default_modules().join(u", ")));
    const QCommandLineOption guide_option(
        QStringList{QStringLiteral("g"), QStringLiteral("visual-guide")},
        QStringLiteral("Draws the visual guide's pictures from the KJV and the Strong's lexicons "
                       "in the output folder (--defaults does this too)."));
    const QCommandLineOption audio_option(
        QStringList{QStringLiteral("a"), QStringLiteral("audio")},
        QStringLiteral("Reads the imported WEB text aloud into MP3_01_WEB, one MP3 file per "
                       "chapter, for the books named instead of modules (all books when none)."));
    parser.addOptions(
        {out_option, force_option, list_option, defaults_option, guide_option, audio_option});
    parser.addPositionalArgument(QStringLiteral("module"),
                                 QStringLiteral("The SWORD modules to import, by name."),
                                 QStringLiteral("[module...]"));
    // For --help and for an unknown option this call prints its text and ends the process itself,
    // so the code below sees only a command line that parsed.
    parser.process(app);

    // With --audio the positional arguments are books, not modules. The branch returns before the
    // module library is made, so --list, --defaults and --visual-guide have no effect beside it
    // and the search index is left as it is.
    if (parser.isSet(audio_option))
        return import_audio(parser.positionalArguments(),
                            parser.isSet(out_option) ? parser.value(out_option) : executable_directory(),
                            parser.isSet(force_option));

    SwordLibrary library;
    // Listing wins over importing: with --list, modules named as well are not imported.
    if (parser.isSet(list_option)) {
        list_modules(library);
        return 0;
    }

    QStringList modules = parser.positionalArguments();
    // The default set goes first, and removeDuplicates() keeps the first of equal names. With
    // defaults A, B and arguments B, C the order is A, B, C, and B is imported once.
    if (parser.isSet(defaults_option))
        modules = default_modules() + modules;
    modules.removeDuplicates();
    // Drawing the guide is work enough by itself, so --visual-guide without a module passes the
    // check below.
    const bool draw_guide = parser.isSet(guide_option) || parser.isSet(defaults_option);
    if (modules.isEmpty() && !draw_guide) {
        err() << "orvane-import: nothing to import; name modules, or use --defaults or --list "
                 "(--help explains)\n";
        return 1;
    }

    ImportOptions options;
    options.out_dir = parser.isSet(out_option) ? parser.value(out_option) : executable_directory();
    options.force = parser.isSet(force_option);

    QElapsedTimer timer;
    timer.start();
    const auto progress = [](const QString &line) {
        out() << line << "\n";
        out().flush();
    };
    // Pending output is flushed before the error is written, so that on a terminal the error
    // appears after the progress lines that led up to it.
    const auto error = [](const QString &line) {
        out().flush();
        err() << "orvane-import: " << line << "\n";
        err().flush();
    };
    Importer importer(library, options, progress, error);
    int failures = 0;
    // A module that fails is counted and the next one is tried, so one bad module does not cost
    // the rest.
    for (const QString &module : modules) {
        if (!importer.import_module(module))
            ++failures;
    }
    // This comes after the modules because the pictures are drawn from the KJV and the lexicons in
    // the output folder, which this same run may just have written.
    if (draw_guide && !make_visual_guide(options.out_dir, options.force, progress, error))
        ++failures;
    // The index comes last, so that it takes in the versions just imported. It is brought up to
    // date even when a module or the guide has failed.
    if (!update_search_index(options.out_dir, progress, error))
        ++failures;
    out() << QStringLiteral("done in %1 s").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
          << (failures > 0 ? QStringLiteral(", %1 module(s) failed").arg(failures) : QString())
          << "\n";
    return failures > 0 ? 1 : 0;
}
