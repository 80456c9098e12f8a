// orvane-bench: the whole-Bible actions of the reader, each against a floor measured in the same
// run. Absolute times vary between machines; the ratios are the figures to compare.

#include "bench_rows.h"
#include "common/app_paths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace orvane;
using namespace orvane::bench;

namespace {

constexpr int default_repetitions = 7;

// Writes to the standard error, so a caller reading the figures from the standard output gets none
// of it. The import command names the folder this run searched, so the file lands where the next
// run looks.
void missing_kjv(const QString &data_dir)
{
    QTextStream err(stderr);
    const QString bin = QDir::toNativeSeparators(program_folder());
    const QString folder = QDir::toNativeSeparators(data_dir);
    err << "KJV.json is not in " << folder << ".\n"
        << "The benchmark runs on the real King James text. Import it first:\n"
        << "  " << bin << "/orvane-import --out " << folder << " --defaults\n"
        << "or name a folder that holds KJV.json (and WEB.json) with --data DIR.\n";
}

} // namespace

// Exit codes: 0 after a run or --list, 1 for a bad option, count or row key, 2 when KJV.json is
// missing; child mode returns what run_child_mode() gives. The cheap checks come first, so a
// mistyped command ends before anything is measured.
int main(int argc, char *argv[])
{
    // The windows are measured, never looked at.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while the application object is built, so the variable has to
    // be set above this line. A value already set by the caller is kept.
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Times the reader's whole-Bible actions on the real KJV against floors measured in the "
        "same run, and prints one row per measure: median, floor and their ratio."_s);
    parser.addHelpOption();
    const QCommandLineOption json_option(u"json"_s, u"Write the figures as one JSON object."_s);
    const QCommandLineOption data_option(
        u"data"_s, u"Folder holding KJV.json and WEB.json (default: the program's folder)."_s,
        u"DIR"_s);
    const QCommandLineOption repetitions_option(
        u"repetitions"_s, u"Samples per row (default %1)."_s.arg(default_repetitions), u"N"_s);
    const QCommandLineOption only_option(
        u"only"_s, u"Run only these rows (keys, comma-separated)."_s, u"KEYS"_s);
    const QCommandLineOption list_option(u"list"_s, u"List the row keys."_s);
    QCommandLineOption child_option(u"child"_s, {}, u"MODE"_s);
    QCommandLineOption work_option(u"work"_s, {}, u"DIR"_s);
    QCommandLineOption start_option(u"start-ns"_s, {}, u"NS"_s);
    for (QCommandLineOption *hidden : {&child_option, &work_option, &start_option})
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({json_option, data_option, repetitions_option, only_option, list_option,
                       child_option, work_option, start_option});
    parser.process(app);

    // Taken before the session and the registry exist, so a child does not pay for building them.
    // A missing or unreadable --start-ns becomes 0.
    if (parser.isSet(child_option)) {
        return run_child_mode(parser.value(child_option), parser.value(work_option),
                              parser.value(start_option).toLongLong());
    }

    const QString data_dir = parser.isSet(data_option) ? parser.value(data_option)
                                                       : program_folder();
    // Stays true when the option is absent. "abc" makes toInt() set it to false; "0" parses, and
    // is turned away by the lower bound below.
    bool ok = true;
    const int repetitions = parser.isSet(repetitions_option)
                                ? parser.value(repetitions_option).toInt(&ok)
                                : default_repetitions;
    if (!ok || repetitions < 1) {
        std::fprintf(stderr, "--repetitions takes a whole number from 1\n");
        return 1;
    }

    // Declared before the registry, so it is destroyed after it: rows keep references to the
    // session in their closures.
    Session session(data_dir);
    Registry registry;
    add_reader_rows(registry, session);
    add_record_rows(registry, session);
    add_record_window_rows(registry, session);
    add_study_rows(registry, session);
    add_peer_rows(registry, session);
    add_tool_rows(registry, session);
    add_concordance_rows(registry, session);
    add_lexicon_guide_rows(registry, session);
    add_backup_rows(registry, session);
    add_media_rows(registry, session);
    add_assistant_rows(registry, session);
    add_reference_work_rows(registry, session);
    add_search_rows(registry, session);
    add_strongs_rows(registry, session);
    add_study_text_rows(registry, session);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Sits before the check for KJV.json, so the keys can be listed without any data; adding a row
    // must therefore not need the files.
    if (parser.isSet(list_option)) {
        out << registry.keys().join(u'\n') << '\n';
        return 0;
    }
    // "a,,b" gives a and b, and no --only gives an empty list. Spaces are not trimmed, so "a, b"
    // looks for a key " b" and ends with an error.
    const QStringList only = parser.value(only_option).split(u',', Qt::SkipEmptyParts);
    for (const QString &key : only) {
        if (!registry.keys().contains(key)) {
            err << "unknown row " << key << "; --list shows the keys\n";
            return 1;
        }
    }
    if (!session.has_file(u"KJV.json"_s)) {
        missing_kjv(session.data_dir());
        return 2;
    }

    const QString build_type = QStringLiteral(ORVANE_BENCH_BUILD_TYPE);
    if (build_type != u"Release")
        err << "note: a " << (build_type.isEmpty() ? u"unspecified"_s : build_type)
            << " build; figures are meant for Release\n";
    const QStringList missing = session.missing_files();
    if (!missing.isEmpty())
        err << "note: no " << missing.join(u", "_s) << "; the rows that need them run without them "
            << "or are skipped\n";
    // Lower than the full count of about 1,230, so a folder a little short of it passes quietly:
    // 999 files bring the note, 1,000 do not.
    constexpr qsizetype imported_folder_size = 1000;
    if (session.program_folder_size() < imported_folder_size)
        err << "note: the program's folder holds " << session.program_folder_size()
            << " files; after orvane-import --defaults it holds about 1,230, which the lookups "
               "of files that are missing pay for\n";
    err << "measuring in " << QDir::toNativeSeparators(session.data_dir()) << ", " << repetitions
        << " samples a row\n";
    // The stream holds text back until it is flushed; without this the notes could appear only
    // after the first row was done.
    err.flush();

    const std::vector<Result> results = registry.run(repetitions, only, [&err](const Result &r) {
        err << "  done: " << r.name << '\n';
        err.flush();
    });

    if (parser.isSet(json_option)) {
        // qVersion() is the Qt loaded at run time. The repetitions given here are the run's
        // general count; some rows, such as the restores of costly archives, name their own.
        const Json figures = {{"program", "orvane-bench"},
                              {"qt", qVersion()},
                              {"build_type", to_std(build_type)},
                              {"repetitions", repetitions},
                              {"rows", results_to_json(results)}};
        out << QString::fromStdString(figures.dump(2)) << '\n';
    } else {
        print_table(out, results);
    }
    return 0;
}
