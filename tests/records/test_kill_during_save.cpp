#include "common/preferences_json.h"
#include "kill_stores.h"
#include "media/core/high_scores.h"
#include "media/core/random_verse.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/course_tracking.h"
#include "records/highlights_store.h"
#include "records/journal_store.h"
#include "records/notes_file.h"
#include "records/reading_plan.h"
#include "records/record_file.h"
#include "temp_app_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

// A process saving one store in a loop through the store's own code is killed at random moments.
// After every kill each of its files exists, parses and holds exactly what the saves before the
// kill left: every save that completed, and at most the one save whose completion was not yet
// reported. A file found unparsable (and so kept aside by the store) counts as a loss as well.
class TestKillDuringSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killed_saves_lose_nothing_data();
    void killed_saves_lose_nothing();
};

namespace {

// How a save changes what a file holds.
enum class Change {
    Adds,     // the record of its number joins the others
    Replaces, // the file holds the number of the last save alone
    Removes,  // the record of its number leaves the file
};

// The numbers of the records a file holds (none for a missing file), or the reason it could not
// be read.
struct Held
{
    QSet<int> numbers;
    QString error;
};

struct WatchedFile
{
    QString kind; // as the child reports its saves
    Change change;
    std::function<Held()> read;
};

Held unreadable(const QString &error)
{
    return {{}, error.isEmpty() ? u"unreadable"_s : error};
}

// The numbers n of the records "Genesis n:1" in a record file.
Held reference_numbers(const QString &file_name)
{
    const JsonArrayFile file = read_json_array_file(file_name);
    if (file.status != UserFileStatus::Ok && file.status != UserFileStatus::Missing)
        return unreadable(file.error);
    Held held;
    for (const Json &record : file.array) {
        const QString reference = json_string(record, "reference");
        held.numbers.insert(reference.section(u' ', 1).section(u':', 0, 0).toInt());
    }
    return held;
}

Held note_numbers()
{
    const NotesFile file = read_notes_file();
    if (file.status != UserFileStatus::Ok && file.status != UserFileStatus::Missing)
        return unreadable(file.error);
    if (file.note_error)
        return unreadable(file.error);
    Held held;
    for (const Note &note : file.notes)
        held.numbers.insert(number_in(note.title, "note"));
    return held;
}

std::vector<WatchedFile> watched_files(const QString &store, const QString &dir)
{
    if (store == STORE_RECORDS) {
        return {
            {u"bookmarks"_s, Change::Adds, [] { return reference_numbers(bookmarks_file_name()); }},
            {u"cards"_s, Change::Adds, [] { return reference_numbers(cards_file_name()); }},
            {u"preferences"_s, Change::Replaces,
             [] {
                 if (!QFile::exists(preferences_path()))
                     return Held{};
                 const std::optional<Json> preferences = read_preferences_file(preferences_path());
                 if (!preferences || !(*preferences)["saved"].is_number_integer())
                     return unreadable({});
                 return Held{{(*preferences)["saved"].get<int>()}, {}};
             }},
        };
    }
    if (store == STORE_NOTES_APPEND || store == STORE_NOTES_REWRITE)
        return {{u"notes"_s, Change::Adds, note_numbers}};
    if (store == STORE_JOURNAL) {
        return {{u"journal"_s, Change::Adds, [] {
                     const JsonArrayFile file = read_json_array_file(journal_file_name());
                     if (file.status != UserFileStatus::Ok && file.status != UserFileStatus::Missing)
                         return unreadable(file.error);
                     Held held;
                     for (const Json &entry : file.array)
                         held.numbers.insert(number_in(json_string(entry, "title"), "entry"));
                     return held;
                 }}};
    }
    if (store == STORE_READING_PLAN) {
        return {{u"progress"_s, Change::Adds, [] {
                     const JsonObjectFile file = read_json_object_file(progress_file_name());
                     if (file.status != UserFileStatus::Ok && file.status != UserFileStatus::Missing)
                         return unreadable(file.error);
                     Held held;
                     for (const QDate &day : completed_dates(file.object))
                         held.numbers.insert(day_number(day));
                     return held;
                 }}};
    }
    if (store == STORE_TRACKER) {
        return {{u"tracker"_s, Change::Adds, [dir] {
                     const QString path = tracker_path(dir);
                     if (!QFile::exists(path))
                         return Held{};
                     QString error;
                     const std::optional<CourseTracking> tracking =
                         CourseTracking::load(path, &error);
                     if (!tracking)
                         return unreadable(error);
                     Held held;
                     for (const XmlNode &child : tracking->tree().children) {
                         if (child.kind == XmlNode::Kind::Element && child.attribute(u"tracked"_s))
                             held.numbers.insert(number_in(child.leading_text(), "lesson"));
                     }
                     return held;
                 }}};
    }
    if (store == STORE_HIGHLIGHTS) {
        return {{u"highlights"_s, Change::Removes, [] {
                     const QString path = app_file(highlights_file_name());
                     if (!QFile::exists(path))
                         return Held{};
                     const HighlightsFile file = read_highlights(path);
                     if (!file.root)
                         return unreadable(file.error);
                     Held held;
                     for (const Highlight &highlight : file.highlights)
                         held.numbers.insert(passage_number(highlight.text));
                     return held;
                 }}};
    }
    if (store == STORE_QUIZ_SCORES) {
        return {{u"scores"_s, Change::Adds, [] {
                     const HighScoreTable table = read_high_scores(
                         app_file(u"quiz_scores.xml"_s), std::numeric_limits<int>::max());
                     if (table.status == HighScoreTable::Status::Malformed)
                         return unreadable({});
                     Held held;
                     for (const HighScore &score : table.scores)
                         held.numbers.insert(int(score.score));
                     return held;
                 }}};
    }
    if (store == STORE_RANDOM_SETTINGS) {
        return {{u"settings"_s, Change::Replaces, [] {
                     const QString path = app_file(u"bible_random_settings.json"_s);
                     if (!QFile::exists(path))
                         return Held{};
                     QString error;
                     const RandomSettings settings = load_random_settings(path, &error);
                     if (!error.isEmpty())
                         return unreadable(error);
                     return Held{{settings.font_size}, {}};
                 }}};
    }
    return {};
}

// Why `held` is not a state the saves can leave, or an empty text when it is. `before` is what the
// file held when the child started; `reported` are the numbers of the saves it reported, in
// order; `next` the number its next save would have had.
QString check(Change change, const QSet<int> &before, const QList<int> &reported, int next,
              const QSet<int> &held)
{
    const auto describe = [](QSet<int> numbers) {
        QList<int> sorted(numbers.begin(), numbers.end());
        std::sort(sorted.begin(), sorted.end());
        QStringList texts;
        for (const int n : sorted.first(std::min<qsizetype>(sorted.size(), 8)))
            texts.append(QString::number(n));
        return texts.join(u", "_s) + (sorted.size() > 8 ? u", ..."_s : QString());
    };
    switch (change) {
    case Change::Adds: {
        QSet<int> expected = before;
        for (const int n : reported)
            expected.insert(n);
        const QSet<int> lost = expected - held;
        if (!lost.isEmpty())
            return u"lost %1"_s.arg(describe(lost));
        const QSet<int> extra = held - expected;
        if (!extra.isEmpty() && extra != QSet<int>{next})
            return u"holds unsaved %1"_s.arg(describe(extra));
        return {};
    }
    case Change::Replaces: {
        const QSet<int> last = reported.isEmpty() ? before : QSet<int>{reported.last()};
        if (held != last && held != QSet<int>{next})
            return u"holds %1 after saving %2"_s.arg(describe(held), describe(last));
        return {};
    }
    case Change::Removes: {
        QSet<int> expected = before;
        for (const int n : reported)
            expected.remove(n);
        QSet<int> one_more = expected;
        if (!expected.isEmpty())
            one_more.remove(*std::min_element(expected.begin(), expected.end()));
        if (held != expected && held != one_more)
            return u"holds %1 where %2 were left"_s.arg(describe(held), describe(expected));
        return {};
    }
    }
    return {};
}

// The numbers the child reported as saved, per kind, in order.
std::map<QString, QList<int>> reported_saves(const QByteArray &output)
{
    std::map<QString, QList<int>> saves;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            saves[QString::fromLatin1(parts[0])].append(parts[1].toInt());
    }
    return saves;
}

// Highlights are only ever deleted: the file is filled again with passages the child has not
// seen whenever it runs low.
constexpr int HIGHLIGHTS_IN_FILE = 1000;

void fill_highlights(const TempAppDir &dir, int first)
{
    QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>\n<highlights>\n";
    for (int n = first; n < first + HIGHLIGHTS_IN_FILE; ++n)
        xml += "  <highlight timestamp=\"2024-01-02T10:00:00\">" + passage_text(n).toUtf8() +
               "</highlight>\n";
    dir.write(highlights_file_name(), xml + "</highlights>");
}

} // namespace

void TestKillDuringSave::killed_saves_lose_nothing_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("trials");
    // Each row runs a few seconds, also under the sanitizers. ORVANE_KILL_TRIALS sets the number
    // of trials of every row for a longer run by hand.
    const int wanted = qEnvironmentVariableIntValue("ORVANE_KILL_TRIALS");
    const auto row = [wanted](const char *name, const QString &store, int trials) {
        QTest::newRow(name) << store << (wanted > 0 ? wanted : trials);
    };
    row("bookmarks, cards and preferences", STORE_RECORDS, 200);
    row("notes appended", STORE_NOTES_APPEND, 40);
    row("notes rewritten whole", STORE_NOTES_REWRITE, 40);
    row("study journal", STORE_JOURNAL, 40);
    row("reading-plan progress", STORE_READING_PLAN, 40);
    row("course tracker", STORE_TRACKER, 40);
    row("highlights", STORE_HIGHLIGHTS, 40);
    row("quiz scores", STORE_QUIZ_SCORES, 40);
    row("random-verse settings", STORE_RANDOM_SETTINGS, 40);
}

void TestKillDuringSave::killed_saves_lose_nothing()
{
    QFETCH(QString, store);
    QFETCH(int, trials);
    TempAppDir dir;
    // The saving program is the test's own, built beside it.
    const QString program = QCoreApplication::applicationDirPath() + u"/orvane-save-loop"_s;
    QVERIFY(QFileInfo(program).isExecutable());

    const std::vector<WatchedFile> files = watched_files(store, dir.path());
    QVERIFY(!files.empty());
    std::map<QString, QSet<int>> held; // per kind, what the file held after the last kill
    int next = 1;
    int killed_mid_run = 0;
    int killed_after_a_save = 0;
    qlonglong completed_saves = 0;
    int losses = 0;
    QString first_loss;
    for (int trial = 0; trial < trials; ++trial) {
        if (store == STORE_HIGHLIGHTS && held[u"highlights"_s].size() < HIGHLIGHTS_IN_FILE / 4) {
            fill_highlights(dir, next);
            held[u"highlights"_s] = files.front().read().numbers;
            next += HIGHLIGHTS_IN_FILE;
        }
        QProcess child;
        child.start(program, {dir.path(), store, QString::number(next)});
        QVERIFY(child.waitForStarted());
        // One kill in four may land before the first save; the others come while it saves.
        if (trial % 4 != 0)
            child.waitForReadyRead(5000);
        QThread::msleep(QRandomGenerator::global()->bounded(0, 30));
        child.kill();
        QVERIFY(child.waitForFinished(5000));
        killed_mid_run += child.exitStatus() == QProcess::CrashExit;

        const QByteArray output = child.readAllStandardOutput();
        killed_after_a_save += !output.isEmpty();
        const std::map<QString, QList<int>> saves = reported_saves(output);
        QStringList faults;
        for (const WatchedFile &file : files) {
            const auto found = saves.find(file.kind);
            const QList<int> reported = found == saves.end() ? QList<int>() : found->second;
            completed_saves += reported.size();
            const Held now = file.read();
            const QString fault =
                now.error.isEmpty()
                    ? check(file.change, held[file.kind], reported,
                            reported.isEmpty() ? next : reported.last() + 1, now.numbers)
                    : now.error;
            if (!fault.isEmpty())
                faults.append(file.kind + u": "_s + fault);
            held[file.kind] = now.numbers;
        }
        const QStringList set_aside =
            QDir(dir.path()).entryList({u"*.corrupt-*"_s}, QDir::Files | QDir::Hidden);
        if (!set_aside.isEmpty())
            faults.append(u"kept aside as unparsable: "_s + set_aside.join(u", "_s));
        for (const QString &name : set_aside)
            QFile::remove(dir.file(name));
        if (!faults.isEmpty()) {
            ++losses;
            if (first_loss.isEmpty())
                first_loss = u"trial %1: %2"_s.arg(trial).arg(faults.join(u"; "_s));
        }
        // The next run continues after everything this one may have written.
        for (const WatchedFile &file : files) {
            if (file.change == Change::Removes)
                continue;
            for (const int n : held[file.kind])
                next = std::max(next, n + 1);
        }
        for (const auto &[kind, reported] : saves) {
            if (!reported.isEmpty() && store != STORE_HIGHLIGHTS)
                next = std::max(next, reported.last() + 1);
        }
    }
    const QStringList left =
        QDir(dir.path()).entryList({u"*.??????"_s}, QDir::Files | QDir::Hidden);
    qInfo("%s: %d trials, %d killed after a save, %lld completed saves, %d losses, %lld "
          "temporary files left by killed saves",
          qPrintable(store), trials, killed_after_a_save, completed_saves, losses,
          qlonglong(left.size()));
    QVERIFY2(losses == 0, qPrintable(first_loss));
    QCOMPARE(killed_mid_run, trials);
    // The kills came while the child was saving, not only before its first save: the runs that
    // waited for a save were killed after it, however slowly the machine let them save.
    QVERIFY2(killed_after_a_save >= trials / 2, qPrintable(QString::number(killed_after_a_save)));
}

QTEST_GUILESS_MAIN(TestKillDuringSave)
#include "test_kill_during_save.moc"
