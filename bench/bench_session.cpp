#include "bench_session.h"

#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "bench_harness.h"
#include "bench_rows.h"
#include "common/app_paths.h"
#include "probe/floor_work.h"
#include "scripture/version_catalog.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextStream>
#include <QTimer>

#include <simdjson.h>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace orvane::bench {

QString program_folder()
{
    return QStringLiteral(ORVANE_BENCH_PROGRAM_DIR);
}

namespace {

// The files the reader reads at start and on the measured steps; the pictures are taken from
// beside this executable when the data folder lacks them.
const QStringList linked_files = {u"KJV.json"_s, u"WEB.json"_s, u"software_banner_bible.png"_s,
                                  u"orvane.ico"_s};

// The entries of the data folder a program folder holds after the import: every data file and
// folder (a thousand commentary pages among them), so that a lookup of a missing file costs
// what it costs a user. The user's own files are left out on purpose (the rows that need one
// write their own), and so are the programs built beside the data.
QStringList program_folder_entries(const QString &data_dir)
{
    QStringList names;
    const QFileInfoList entries = QDir(data_dir).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (is_user_file_name(entry.fileName()) || (entry.isFile() && entry.isExecutable()))
            continue;
        names << entry.fileName();
    }
    return names;
}

// A program folder was written when the program was installed, not a moment ago; its time is
// set back by a day so that the program treats it as a folder at rest, as it finds it at a
// user's start.
void settle_folder_time(const QString &directory)
{
    const qint64 day_ago = QDateTime::currentSecsSinceEpoch() - 24 * 3600;
    const timespec times[2] = {{time_t(day_ago), 0}, {time_t(day_ago), 0}};
    utimensat(AT_FDCWD, QFile::encodeName(directory).constData(), times, 0);
}

const QString ready_title = u"Orvane Lite"_s;
constexpr int start_up_timeout_ms = 60000;

int fail(const QString &reason)
{
    return bench::fail(qPrintable(reason));
}

} // namespace

BenchApplication *bench_app()
{
    return paint_clock();
}

double ms_until_painted(QWidget *widget, qint64 start_ns)
{
    bench_app()->watch_paints(widget);
    if (!QTest::qWaitFor([] { return bench_app()->watched_paint_ns() != 0; }, 10000))
        throw Skip{u"%1 was never painted"_s.arg(QString::fromLatin1(widget->metaObject()->className()))};
    const qint64 painted = bench_app()->watched_paint_ns();
    bench_app()->watch_paints(nullptr);
    return double(painted - start_ns) / 1e6;
}

QPlainTextEdit *reader_view(const BibleReaderApp &reader)
{
    auto *view = reader.findChild<QPlainTextEdit *>(u"text_widget"_s);
    if (!view)
        throw Skip{u"the reader has no text view"_s};
    return view;
}

void settle_view(QPlainTextEdit *view)
{
    // Through the event loop, as the program fills it.
    const auto *reader = qobject_cast<const BibleReaderApp *>(view->window());
    while (reader && reader->is_view_filling())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view->viewport()->repaint();
}

Session::Session(const QString &data_dir)
    : data(QDir(data_dir).absolutePath()), program_entries(program_folder_entries(data))
{
    link_program_files(work.path());
    set_base_path(work.path());
}

void Session::link_program_files(const QString &directory) const
{
    const QDir target(directory);
    for (const QString &name : program_entries)
        QFile::link(QDir(data).filePath(name), target.filePath(name));
    for (const QString &name : linked_files) {
        if (QFile::exists(find_file_ci(directory, name)))
            continue;
        // The pictures are built in the program's folder; a data folder without them still
        // gets a start-up that reads them.
        const QString source = find_file_ci(program_folder(), name);
        if (QFile::exists(source))
            QFile::link(source, target.filePath(name));
    }
    settle_folder_time(directory);
}

qsizetype Session::program_folder_size() const
{
    return QDir(work.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

Session::~Session()
{
    window.reset();
    set_base_path({});
}

BasePathScope::BasePathScope(const QString &directory, QString restore) : back(std::move(restore))
{
    set_base_path(directory);
}

BasePathScope::~BasePathScope()
{
    set_base_path(back);
}

bool Session::has_file(const QString &name) const
{
    return QFile::exists(find_file_ci(data, name));
}

QStringList Session::missing_files() const
{
    QStringList missing;
    for (const QString &name : linked_files) {
        if (!QFile::exists(QDir(work.path()).filePath(name)))
            missing << name;
    }
    return missing;
}

QString Session::data_file(const QString &name) const
{
    return find_file_ci(data, name);
}

BibleReaderApp &Session::reader()
{
    if (start_failure)
        throw Skip{*start_failure};
    if (window)
        return *window;
    window = start_reader();
    const bool started =
        QTest::qWaitFor([&] { return window->windowTitle() == ready_title; }, start_up_timeout_ms);
    if (!started)
        start_failure = u"the reader never finished its start-up (its title stayed \"%1\")"_s.arg(
            window->windowTitle());
    else if (window->model().verses().empty())
        start_failure = u"the reader started without loading KJV"_s;
    if (start_failure)
        throw Skip{*start_failure};
    settle_view(reader_view(*window));
    loaded_version = u"KJV"_s;
    return *window;
}

void Session::select_in_combo(const QString &version, bool notify)
{
    QComboBox *combo = reader().findChild<QComboBox *>(u"version_combo"_s);
    const int index = combo ? combo->findText(version) : -1;
    if (index < 0)
        throw Skip{u"the version selector does not offer %1"_s.arg(version)};
    const bool blocked = combo->blockSignals(!notify);
    combo->setCurrentIndex(index);
    combo->blockSignals(blocked);
}

void Session::load_version(const QString &version)
{
    QString error;
    if (!reader().model().load_version(version, &error))
        throw Skip{u"loading %1 failed: %2"_s.arg(version, error)};
    loaded_version = version;
}

void Session::change_version(const QString &version)
{
    // As the user changes it: the selector's notification loads the version and redisplays.
    fill_view(u"the version change"_s, [this, version](BibleReaderApp &) {
        select_in_combo(version, true);
    });
    loaded_version = version;
}

void Session::ensure_version(const QString &version)
{
    BibleReaderApp &r = reader();
    if (loaded_version != version)
        load_version(version);
    if (QComboBox *combo = r.findChild<QComboBox *>(u"version_combo"_s);
        combo && combo->currentText() != version)
        select_in_combo(version);
}

void Session::fill_view(const QString &what, const std::function<void(BibleReaderApp &)> &step)
{
    BibleReaderApp &r = reader();
    step(r);
    settle_view(reader_view(r));
    if (reader_view(r)->document()->isEmpty())
        throw Skip{u"%1 left the view empty"_s.arg(what)};
}

Session::BackgroundFill Session::fill_view_in_background(
    const QString &what, const std::function<void(BibleReaderApp &)> &step, bool to_end)
{
    BibleReaderApp &r = reader();
    BenchApplication *app = bench_app();
    app->watch_paints(reader_view(r)->viewport());
    const qint64 start = monotonic_ns();
    const auto since_start_ms = [start](qint64 ns) {
        return double(ns - start) / 1e6;
    };
    step(r);

    QPlainTextEdit *view = reader_view(r);
    const auto laid_out = [&r] {
        return !r.is_view_filling();
    };
    BackgroundFill fill;
    bool first_screen = false;
    bool done = false;
    bool end_shown = !to_end;
    while (!first_screen || !done || !end_shown) {
        QCoreApplication::processEvents();
        if (!first_screen && app->watched_paint_ns() != 0) {
            first_screen = true;
            fill.first_screen_ms = since_start_ms(app->watched_paint_ns());
            app->reset_longest_event();
            if (to_end) {
                app->watch_paints(view->viewport());
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            }
        }
        if (first_screen && !end_shown && app->watched_paint_ns() != 0) {
            // The last line of the document is at the bottom of the viewport.
            const QPoint bottom(4, view->viewport()->height() - 4);
            if (view->cursorForPosition(bottom).block() != view->document()->lastBlock() ||
                r.is_view_filling())
                throw Skip{u"Ctrl+End did not reach the end of %1"_s.arg(what)};
            end_shown = true;
            fill.end_shown_ms = since_start_ms(app->watched_paint_ns());
        }
        if (!done && laid_out()) {
            done = true;
            fill.laid_out_ms = since_start_ms(monotonic_ns());
        }
        if (since_start_ms(monotonic_ns()) > start_up_timeout_ms)
            throw Skip{
                u"%1 was not laid out within %2 s"_s.arg(what).arg(start_up_timeout_ms / 1000)};
    }
    fill.longest_stall_ms = double(app->longest_event_ns()) / 1e6;
    app->watch_paints(nullptr);
    if (reader_view(r)->document()->isEmpty())
        throw Skip{u"%1 left the view empty"_s.arg(what)};
    return fill;
}

VerseList simdjson_records(const QString &path)
{
    try {
        return simdjson_verse_records(path);
    } catch (const std::runtime_error &error) {
        throw Skip{u"simdjson could not read %1: %2"_s.arg(path, QString::fromUtf8(error.what()))};
    }
}

const std::vector<QString> &Session::lowered_kjv()
{
    if (lowered.empty()) {
        ensure_version(u"KJV"_s);
        for (const Verse &verse : reader().model().verses())
            lowered.push_back(verse.text.toLower());
    }
    return lowered;
}

namespace {

// Runs `program` with `arguments` and the start moment last, and returns the one figure it
// prints. The folder the child runs in is made before the clock starts.
double figure_of(const QString &program, QStringList arguments, const QString &what)
{
    QProcess child;
    child.setProgram(program);
    arguments << QString::number(monotonic_ns());
    child.setArguments(arguments);
    child.start();
    if (!child.waitForFinished(2 * start_up_timeout_ms)) {
        child.kill();
        child.waitForFinished();
        throw Skip{u"the child process \"%1\" did not finish"_s.arg(what)};
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        const QString error = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        throw Skip{u"the child process \"%1\" failed: %2"_s.arg(what, error.section(u'\n', -1))};
    }
    bool ok = false;
    const double figure = output.section(u'\n', -1).toDouble(&ok);
    if (!ok)
        throw Skip{u"the child process \"%1\" printed no figure"_s.arg(what)};
    return figure;
}

} // namespace

double Session::run_child(const QString &mode)
{
    // A folder of its own, so nothing an earlier sample wrote changes how this one starts.
    const QTemporaryDir folder;
    link_program_files(folder.path());
    return figure_of(QCoreApplication::applicationFilePath(),
                     {u"--child"_s, mode, u"--work"_s, folder.path(), u"--start-ns"_s}, mode);
}

double Session::run_probe(const QString &program, const QString &mode)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(program);
    if (!QFileInfo(path).isExecutable())
        throw Skip{u"%1 is not built beside the benchmark"_s.arg(program)};
    const QTemporaryDir folder;
    link_program_files(folder.path());
    QStringList arguments;
    if (!mode.isEmpty())
        arguments << mode;
    if (program != u"orvane-bench-bare")
        arguments << folder.path();
    return figure_of(path, arguments, program + u' ' + mode);
}

int run_child_mode(const QString &mode, const QString &work_dir, qint64 start_ns)
{
    Q_UNUSED(start_ns);
    set_base_path(work_dir);
    if (mode == u"memory-the" || mode == u"memory-the-repeated") {
        // What a search of "the" adds to the resident memory of a started reader, and what is
        // left over after it was replaced by the home page and searched again, five times.
        const std::unique_ptr<BibleReaderApp> window = start_reader();
        if (!QTest::qWaitFor([&] { return window->windowTitle() == ready_title; },
                             start_up_timeout_ms))
            return fail(u"the reader never finished its start-up"_s);
        const auto show = [&window](const std::function<void(BibleReaderApp &)> &step) {
            step(*window);
            settle_view(reader_view(*window));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const auto search_the = [](BibleReaderApp &r) {
            r.findChild<QLineEdit *>(u"search_input"_s)->setText(u"the"_s);
            r.findChild<QPushButton *>(u"search_button"_s)->click();
        };
        const auto home = [](BibleReaderApp &r) {
            r.model().display_book_list();
        };
        show(home);
        const double before = resident_megabytes();
        show(search_the);
        const double first = resident_megabytes();
        if (mode == u"memory-the")
            return report(first - before);
        for (int i = 0; i < 5; ++i) {
            show(home);
            show(search_the);
        }
        return report(resident_megabytes() - first);
    }
    if (mode == u"strongs-first-hover") {
        // The user's first look at a tagged chapter, the pointer on a word as soon as it shows.
        const std::unique_ptr<BibleReaderApp> window = start_reader();
        if (!QTest::qWaitFor([&] { return window->windowTitle() == ready_title; },
                             start_up_timeout_ms))
            return fail(u"the reader never finished its start-up"_s);
        window->findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(u"KJV_Strongs"_s);
        if (window->model().loaded_version() != u"KJV_Strongs")
            return fail(u"KJV_Strongs could not be loaded"_s);
        try {
            search_step(u"John 3:16"_s)(*window);
            ms_until_painted(reader_view(*window)->viewport(), monotonic_ns());
            return report(hover_to_tooltip_painted(*window, u"loved"_s));
        } catch (const Skip &skip) {
            return fail(skip.reason);
        }
    }
    return fail(u"unknown child mode %1"_s.arg(mode));
}

} // namespace orvane::bench
