/*
 * Turns callables into measured rows: a probe yields one double per call, rows hold probes and a
 * goal, and a run samples them into results that can be printed as a text table or converted to
 * JSON. A probe that cannot measure throws Skip, which run_row catches and records as the row's
 * reason. Floors, ratios and verdicts are optionals from the calculation to both outputs, so a
 * missing figure stays distinct from zero. The memory figures come from the process's own entries
 * under /proc.
 */
#include "bench_harness.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace orvane::bench {

Probe timed(std::function<void()> body, std::function<void()> prepare)
{
    // The probe owns both callables, since it is called once per sample long after this function
    // has returned. Each call runs prepare again.
    return [body = std::move(body), prepare = std::move(prepare)] {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        body();
        return double(timer.nsecsElapsed()) / 1e6;
    };
}

namespace {

// A figure of /proc/self/status in MB; Linux only.
double status_mb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw Skip{QStringLiteral("no /proc/self/status here")};
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For a line holding "VmRSS:   204800 kB", cutting the field and trimming leaves "204800
        // kB"; the first word divided by 1024 gives 200.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    throw Skip{QStringLiteral("no %1 in /proc/self/status").arg(QString::fromLatin1(field))};
}

} // namespace

double peak_memory_mb()
{
    return status_mb("VmHWM:");
}

double resident_memory_mb()
{
    return status_mb("VmRSS:");
}

void reset_peak_memory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // The kernel then lowers VmHWM to the current resident size. The write reaches it at the
    // latest when refs closes on return, so the reset holds before the caller goes on.
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        throw Skip{QStringLiteral("the peak memory cannot be reset here")};
}

Probe peak_memory_added(std::function<void()> body, std::function<void()> prepare)
{
    return [body = std::move(body), prepare = std::move(prepare)] {
        if (prepare)
            prepare();
        // Read after prepare, so that memory prepare leaves resident counts as already held. With
        // 200 MB here and a peak of 260 MB during body, the sample is 60.
        const double before = resident_memory_mb();
        reset_peak_memory();
        body();
        return peak_memory_mb() - before;
    };
}

std::optional<bool> Goal::met(double median, std::optional<double> floor) const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Absolute:
        return median <= limit;
    case Kind::Ratio:
        // A ratio needs a positive floor to divide by, while AboveFloor below also accepts zero.
        // With median 12 and floor 10, a ratio limit of 1.5 is met (1.2), and so is an above-floor
        // limit of 5 (12 <= 15).
        if (!floor || *floor <= 0)
            return {};
        return median / *floor <= limit;
    case Kind::AboveFloor:
        if (!floor)
            return {};
        return median <= *floor + limit;
    }
    return {};
}

QString Goal::text(const QString &unit) const
{
    switch (kind) {
    case Kind::None:
        return QStringLiteral("-");
    case Kind::Ratio:
        return QStringLiteral("ratio <= %1").arg(limit);
    case Kind::Absolute:
        return QStringLiteral("<= %1 %2").arg(limit).arg(unit);
    case Kind::AboveFloor:
        return QStringLiteral("<= floor + %1 %2").arg(limit).arg(unit);
    }
    return {};
}

// These words go into the JSON, so changing one breaks comparison with results saved earlier.
QString Goal::kind_key() const
{
    switch (kind) {
    case Kind::None:
        return QStringLiteral("none");
    case Kind::Ratio:
        return QStringLiteral("ratio");
    case Kind::Absolute:
        return QStringLiteral("absolute");
    case Kind::AboveFloor:
        return QStringLiteral("above_floor");
    }
    return {};
}

// Takes a copy to sort, so the samples in the result keep the order they were taken in.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // Sorted 3, 5, 9 gives 5; sorted 3, 5, 9, 11 gives (5 + 9) / 2 = 7.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

Result run_row(const Row &row, int repetitions)
{
    Result result;
    result.key = row.key;
    result.name = row.name;
    result.unit = row.unit;
    result.goal = row.goal;
    const int count = row.repetitions > 0 ? row.repetitions : repetitions;
    try {
        // The figures of this round are dropped, but a Skip thrown here still skips the row.
        if (row.warm_up) {
            if (row.floor)
                row.floor();
            row.measure();
        }
        for (int i = 0; i < count; ++i) {
            if (row.floor)
                result.floor_samples.push_back(row.floor());
            result.samples.push_back(row.measure());
        }
    } catch (const Skip &skip) {
        // Samples taken before the throw stay in the result, while median, floor and verdict keep
        // their defaults. Both outputs recognise a skipped row by this text alone, so a Skip needs
        // a non-empty reason.
        result.skipped = skip.reason;
        return result;
    }
    result.median = median(result.samples);
    if (row.floor) {
        result.floor = median(result.floor_samples);
        // A floor of zero leaves the ratio empty, and a ratio goal then has no verdict.
        if (*result.floor > 0)
            result.ratio = result.median / *result.floor;
    }
    result.met = row.goal.met(result.median, result.floor);
    // Called outside the try block, so a note must not throw Skip: it would end the whole run.
    if (row.note)
        result.note = row.note();
    return result;
}

QString figure(double value, const QString &unit)
{
    // 9.5 is shown as 9.50 and 12.34 as 12.3.
    const int decimals = value < 10 ? 2 : 1;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit);
}

} // namespace

std::vector<Result> Registry::run(int repetitions,
                                  const QStringList &only,
                                  const std::function<void(const Result &)> &progress) const
{
    std::vector<Result> results;
    for (const Row &row : rows) {
        // Rows run in the order they were added, whatever the order of `only`; a key that matches
        // no row is ignored.
        if (!only.isEmpty() && !only.contains(row.key))
            continue;
        results.push_back(run_row(row, repetitions));
        // The reference is good only during the call, because a later push_back may move the
        // results.
        if (progress)
            progress(results.back());
    }
    return results;
}

QStringList Registry::keys() const
{
    QStringList list;
    for (const Row &row : rows)
        list << row.key;
    return list;
}

void print_table(QTextStream &out, const std::vector<Result> &results)
{
    const QStringList header = {QStringLiteral("Measure"), QStringLiteral("Median"),
                                QStringLiteral("Floor"),   QStringLiteral("Ratio"),
                                QStringLiteral("Goal"),    QStringLiteral("Result")};
    std::vector<QStringList> lines;
    for (const Result &r : results) {
        if (!r.skipped.isEmpty()) {
            // Every line needs as many cells as the header, since the width loop indexes each line
            // by header column.
            lines.push_back({r.name, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                             r.goal.text(r.unit), QStringLiteral("skipped")});
            continue;
        }
        QString verdict = QStringLiteral("-");
        if (r.met)
            verdict = *r.met ? QStringLiteral("met") : QStringLiteral("NOT MET");
        lines.push_back({r.name, figure(r.median, r.unit),
                         r.floor ? figure(*r.floor, r.unit) : QStringLiteral("-"),
                         r.ratio ? QString::number(*r.ratio, 'f', 2) : QStringLiteral("-"),
                         r.goal.text(r.unit), verdict});
    }

    std::vector<qsizetype> widths(header.size());
    for (qsizetype c = 0; c < header.size(); ++c) {
        widths[c] = header[c].size();
        for (const QStringList &line : lines)
            widths[c] = std::max(widths[c], line[c].size());
    }
    const auto print_line = [&](const QStringList &cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // The name reads best left-aligned, the figures right-aligned.
            const bool left = c == 0 || c >= 4;
            // Columns from 4 on are the goal and the verdict, which are text and so align left
            // like the name.
            text += left ? cells[c].leftJustified(widths[c]) : cells[c].rightJustified(widths[c]);
            if (c + 1 < cells.size())
                text += QStringLiteral(" | ");
        }
        out << text.trimmed() << '\n';
    };
    print_line(header);
    QStringList rule;
    for (qsizetype w : widths)
        rule << QString(w, u'-');
    print_line(rule);
    for (const QStringList &line : lines)
        print_line(line);

    // Reasons and notes follow the table, where their length cannot widen a column.
    for (const Result &r : results) {
        if (!r.skipped.isEmpty())
            out << "  " << r.name << ": skipped, " << r.skipped << '\n';
        else if (!r.note.isEmpty())
            out << "  " << r.name << ": " << r.note << '\n';
    }
    out.flush();
}

Json results_to_json(const std::vector<Result> &results)
{
    Json rows = Json::array();
    for (const Result &r : results) {
        Json row = {{"key", to_std(r.key)},
                    {"name", to_std(r.name)},
                    {"unit", to_std(r.unit)},
                    {"goal", {{"kind", to_std(r.goal.kind_key())}, {"limit", r.goal.limit}}}};
        // A skipped row carries none of the figure keys, so a consumer should look for "skipped"
        // first. In a measured row, a missing floor, ratio or verdict is written as null.
        if (!r.skipped.isEmpty()) {
            row["skipped"] = to_std(r.skipped);
            rows.push_back(row);
            continue;
        }
        row["median"] = r.median;
        row["floor"] = r.floor ? Json(*r.floor) : Json();
        row["ratio"] = r.ratio ? Json(*r.ratio) : Json();
        row["met"] = r.met ? Json(*r.met) : Json();
        row["samples"] = r.samples;
        row["floor_samples"] = r.floor_samples;
        if (!r.note.isEmpty())
            row["note"] = to_std(r.note);
        rows.push_back(row);
    }
    return rows;
}

} // namespace orvane::bench
