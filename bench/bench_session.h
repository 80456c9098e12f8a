#pragma once

#include "probe/paint_clock.h"
#include "scripture/verse.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;

namespace orvane {
class BibleReaderApp;
}

namespace orvane::bench {

using Clock = std::chrono::steady_clock;

// The benchmark's application object clocks paints as the start-up programs it runs do.
using BenchApplication = PaintClockApplication;

BenchApplication *bench_app();

// The program's folder of this build, where its pictures and sounds are made (and the texts
// usually imported); the benchmark itself is built elsewhere in the tree.
QString program_folder();

// Finishes what the user waits for after the reader's view is given a content: the reader's
// fill of a long result, which runs in steps from the event loop, replaced documents freed,
// and one paint.
void settle_view(QPlainTextEdit *view);

// Milliseconds from `start_ns` (monotonic) to the end of the next paint pass that paints
// `widget`, the event loop running meanwhile: what the user waits from a click until the widget
// is on the screen. Throws Skip when it is not painted within ten seconds.
double ms_until_painted(QWidget *widget, qint64 start_ns);

// The reader's text view, found by its name.
QPlainTextEdit *reader_view(const BibleReaderApp &reader);

// Points the application directory at another folder for the scope of one sample.
class BasePathScope
{
public:
    BasePathScope(const QString &directory, QString restore);
    ~BasePathScope();

private:
    QString back;
};

// The state the rows share: the folder the program runs in, the real reader window over KJV
// and helpers that drive it.
class Session
{
public:
    // `data_dir` holds KJV.json (and WEB.json). The program runs in a fresh folder that links
    // to the data folder's data files, laid out as the import leaves a program folder, without
    // the user's bookmarks, preferences and theme: they neither colour the figures nor get
    // written over.
    explicit Session(const QString &data_dir);
    ~Session();

    const QString &data_dir() const { return data; }
    QString work_dir() const { return work.path(); }
    bool has_file(const QString &name) const;
    // The files the reader reads that neither the data folder nor this program's folder has.
    QStringList missing_files() const;
    QString data_file(const QString &name) const;
    // The entries of the folder the program runs in: the data folder's data files, so about
    // 1,230 when the data folder is one `orvane-import --defaults` wrote.
    qsizetype program_folder_size() const;

    // The reader window, built, shown and past its delayed start-up (KJV loaded, home page).
    // Throws Skip when the reader does not get there.
    BibleReaderApp &reader();

    // Makes sure the reader holds `version` and its selector shows it.
    void ensure_version(const QString &version);
    // The reader's own load (file, parse, verse list, tree). Throws Skip when it fails.
    void load_version(const QString &version);
    // Selects `version` in the selector and runs the reader's version change, view settled.
    void change_version(const QString &version);

    // Runs `step` on the reader, waits for its view to be laid out and painted, and throws Skip
    // when the view stays empty (`what` names the step in that message).
    void fill_view(const QString &what, const std::function<void(BibleReaderApp &)> &step);

    // What the user lives through when `step` fills the view and the event loop takes over, as
    // in the program: the first screen is painted, then the rest goes in in timer steps.
    struct BackgroundFill
    {
        double first_screen_ms = 0;  // from the step's start to the end of the view's first paint
        double laid_out_ms = 0;      // from the step's start to the last verse in the view
        double longest_stall_ms = 0; // the longest single event after the first screen
        double end_shown_ms = 0;     // with `to_end`: to the paint that shows the last line
    };
    // With `to_end` the user presses Ctrl+End as soon as the first screen is there.
    BackgroundFill fill_view_in_background(const QString &what,
                                           const std::function<void(BibleReaderApp &)> &step,
                                           bool to_end = false);

    // The texts of the loaded KJV in lower case, made once.
    const std::vector<QString> &lowered_kjv();

    // Runs this executable in the hidden child `mode` and returns the one figure it prints.
    double run_child(const QString &mode);
    // Runs `program`, one of the small start-up programs built beside this one, in a fresh
    // program folder with `mode` (empty: none) and returns the one figure it prints.
    double run_probe(const QString &program, const QString &mode);

private:
    // With `notify` the reader hears of it as of a user's choice, and loads the version.
    void select_in_combo(const QString &version, bool notify = false);
    void link_program_files(const QString &directory) const;

    QString data;
    QStringList program_entries;
    QTemporaryDir work;
    std::unique_ptr<BibleReaderApp> window;
    std::optional<QString> start_failure;
    QString loaded_version;
    std::vector<QString> lowered;
};

// The least a loader can do: the bytes of the file, parsed by simdjson straight into the verse
// records the reader keeps. Both shapes of version file are read. Throws Skip when it cannot.
VerseList simdjson_records(const QString &path);

// The hidden modes run in a fresh process: what a search adds to the resident memory of a
// started reader. Returns the process exit code; the figure goes to the standard output.
int run_child_mode(const QString &mode, const QString &work_dir, qint64 start_ns);

} // namespace orvane::bench
