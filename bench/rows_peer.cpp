// Another program on the same text: the SWORD command-line tool, which scans without an index.

#include "bench_rows.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// Times a phrase search by the diatheke program on its King James module, with this program's own
// search for the same word as the floor. The untimed setup checks that the program was found and
// looks up the module once; the timed body starts a new process and keeps the match count for the
// note. A missing program, a missing module, a timeout or a crash throws Skip.
constexpr int peer_timeout_ms = 120000;

QString run_diatheke(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, which then ends in the same Skip.
    if (!process.waitForFinished(peer_timeout_ms)) {
        process.kill();
        // Waits for the killed process to end, so the QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        throw Skip{u"diatheke did not finish"_s};
    }
    // Only a crash is caught here: a run that ends by itself with a non-zero exit code still has
    // its output used.
    if (process.exitStatus() != QProcess::NormalExit)
        throw Skip{u"diatheke crashed"_s};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The installed module that holds the King James text, by the names its packages use.
QString kjv_module(const QString &program)
{
    const QStringList names =
        run_diatheke(program, {u"-b"_s, u"system"_s, u"-k"_s, u"modulelistnames"_s})
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        // The first fitting name wins: KJV only as the whole name, so KJVA is passed over, but
        // engKJV with any ending.
        if (trimmed == u"KJV" || trimmed.startsWith(u"engKJV"))
            return trimmed;
    }
    throw Skip{u"diatheke has no King James module installed"_s};
}

struct Peer
{
    QString program;
    QString module; // found at the first sample
    // The count from the latest sample, as text, or "?" when the output held no total.
    QString matches;
};

} // namespace

void add_peer_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto peer = std::make_shared<Peer>();
    peer->program = QStandardPaths::findExecutable(u"diatheke"_s);

    const QString query = u"love"_s;
    registry.add(
        {.key = u"peer_diatheke_love"_s,
         .name = u"peer: diatheke keyword search \"love\" (floor: ours)"_s,
         .measure = timed(
             [peer, query] {
                 // A phrase search is its plain, case-insensitive substring scan.
                 const QString output = run_diatheke(
                     peer->program, {u"-b"_s, peer->module, u"-s"_s, u"phrase"_s, u"-k"_s, query});
                 const QRegularExpressionMatch found =
                     QRegularExpression(u"(\\d+) matches total"_s).match(output);
                 peer->matches = found.hasMatch() ? found.captured(1) : u"?"_s;
             },
             [peer] {
                 if (peer->program.isEmpty())
                     throw Skip{u"diatheke is not installed"_s};
                 if (peer->module.isEmpty())
                     peer->module = kjv_module(peer->program);
             }),
         .floor = timed([&s, query] { s.fill_view(u"the search"_s, search_step(query)); },
                        [&s] { s.ensure_version(u"KJV"_s); }),
         .repetitions = 3,
         .note = [peer, query] {
             // This form of arg() fills the three places in one pass, so a %2 inside a value would
             // be left alone.
             return u"diatheke -b %1 -s phrase -k %2, a new process each time: "
                    "%3 verses (ratio = its time / ours)"_s.arg(peer->module, query, peer->matches);
         }});
}

} // namespace orvane::bench
