#include "common/preferences_json.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/record_file.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <map>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// A process saving bookmarks, cards and preferences in a loop is killed at random moments. After
// every kill each file exists, parses and holds at least every record whose save had completed.
class TestKillDuringSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killed_saves_lose_nothing();
};

namespace {

// Adds the numbers the child reported as saved, per file, to `saved`.
void add_completed(const QByteArray &output, std::map<QString, QSet<int>> &saved)
{
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            saved[QString::fromLatin1(parts[0])].insert(parts[1].toInt());
    }
}

// The numbers n of the records "Genesis n:1" in a record file.
QSet<int> numbers(const JsonArrayFile &file)
{
    QSet<int> found;
    for (const Json &record : file.array) {
        const QString reference = json_string(record, "reference");
        found.insert(reference.section(u' ', 1).section(u':', 0, 0).toInt());
    }
    return found;
}

} // namespace

void TestKillDuringSave::killed_saves_lose_nothing()
{
    test::TempAppDir dir;
    const QString program = qEnvironmentVariable("ORVANE_BIN_DIR") + u"/orvane-save-loop"_s;
    QVERIFY(QFileInfo(program).isExecutable());

    constexpr int trials = 200;
    int next = 1;
    int killed_mid_run = 0;
    int killed_after_a_save = 0;
    std::map<QString, QSet<int>> saved; // per file, every number whose save completed
    for (int trial = 0; trial < trials; ++trial) {
        QProcess child;
        child.start(program, {dir.path(), QString::number(next)});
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
        add_completed(output, saved);
        for (const auto &[file_name, kind] : {std::pair{bookmarks_file_name(), u"bookmarks"_s},
                                              std::pair{cards_file_name(), u"cards"_s}}) {
            if (saved[kind].isEmpty())
                continue;
            const JsonArrayFile file = read_json_array_file(file_name);
            QVERIFY2(file.status == UserFileStatus::Ok, qPrintable(file_name + file.error));
            const QSet<int> held = numbers(file);
            for (const int n : saved[kind])
                QVERIFY2(held.contains(n), qPrintable(u"%1 lost %2"_s.arg(file_name).arg(n)));
        }
        if (!saved[u"preferences"_s].isEmpty()) {
            const std::optional<Json> preferences = read_preferences_file(preferences_path());
            QVERIFY(preferences.has_value());
            const int last =
                *std::max_element(saved[u"preferences"_s].begin(), saved[u"preferences"_s].end());
            QVERIFY((*preferences)["saved"].get<int>() >= last);
        }
        // The next run continues after everything this one may have written.
        const QSet<int> held = numbers(read_json_array_file(bookmarks_file_name()));
        for (const int n : held)
            next = std::max(next, n + 1);
    }
    const QStringList left =
        QDir(dir.path()).entryList({u"*.??????"_s}, QDir::Files | QDir::Hidden);
    qInfo("%d kills during %lld completed saves; %lld temporary files left by killed saves",
          killed_mid_run,
          qlonglong(saved[u"bookmarks"_s].size() + saved[u"cards"_s].size() +
                    saved[u"preferences"_s].size()),
          qlonglong(left.size()));
    QCOMPARE(killed_mid_run, trials);
    // The kills came while the child was saving, not only before its first save: the runs that
    // waited for a save were killed after it, however slowly the machine let them save.
    QVERIFY2(killed_after_a_save >= trials / 2, qPrintable(QString::number(killed_after_a_save)));
}

QTEST_GUILESS_MAIN(TestKillDuringSave)
#include "test_kill_during_save.moc"
