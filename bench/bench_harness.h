#pragma once

#include "common/user_json.h"

#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>
#include <vector>

namespace orvane::bench {

// One sample of a row: a time in milliseconds, or another figure in the row's unit.
using Probe = std::function<double()>;

// Thrown by a probe when its row cannot be measured here (missing file, missing tool, a reader
// that shows nothing yet). The row is reported as skipped with the reason; the run goes on.
struct Skip
{
    QString reason;
};

// The milliseconds `body` takes. `prepare` runs first and is not counted, so a probe can restore
// the state its body changes.
Probe timed(std::function<void()> body, std::function<void()> prepare = {});

// The process's peak resident memory in MB since the last reset_peak_memory(), and its resident
// memory now; Linux only (a probe that calls them elsewhere is skipped).
double peak_memory_mb();
double resident_memory_mb();
void reset_peak_memory();

// The MB of resident memory `body` adds at its peak to what the process held before it.
Probe peak_memory_added(std::function<void()> body, std::function<void()> prepare = {});

struct Goal
{
    enum class Kind { None, Ratio, Absolute, AboveFloor };
    Kind kind = Kind::None;
    double limit = 0;

    static Goal ratio(double at_most) { return {Kind::Ratio, at_most}; }
    static Goal absolute(double at_most) { return {Kind::Absolute, at_most}; }
    static Goal above_floor(double at_most) { return {Kind::AboveFloor, at_most}; }

    // Nothing when the row has no goal or lacks the floor its goal needs.
    std::optional<bool> met(double median, std::optional<double> floor) const;
    QString text(const QString &unit) const;
    QString kind_key() const;
};

struct Row
{
    QString key;  // stable identifier, for comparing the JSON of two commits
    QString name; // what the table shows
    Probe measure = {};
    Probe floor = {}; // empty: the row has no floor
    Goal goal = {};
    QString unit = QStringLiteral("ms");
    int repetitions = 0; // 0: the run's default
    bool warm_up = true; // one untimed sample of each probe first
    // Read after the samples are taken, for a line under the table (hit counts, causes).
    std::function<QString()> note = {};
};

struct Result
{
    QString key;
    QString name;
    QString unit;
    Goal goal = {};
    std::vector<double> samples;
    std::vector<double> floor_samples;
    double median = 0;
    std::optional<double> floor;
    std::optional<double> ratio;
    std::optional<bool> met;
    QString skipped; // the reason, when the row could not be measured
    QString note;
};

double median(std::vector<double> values);

class Registry
{
public:
    void add(Row row) { rows.push_back(std::move(row)); }

    // Runs the rows whose key is in `only` (all when it is empty), `repetitions` samples each,
    // floor and measure alternating so that drift of the machine touches both alike.
    // `progress` sees each result as soon as its row is done.
    std::vector<Result> run(int repetitions,
                            const QStringList &only,
                            const std::function<void(const Result &)> &progress) const;

    QStringList keys() const;

private:
    std::vector<Row> rows;
};

void print_table(QTextStream &out, const std::vector<Result> &results);
Json results_to_json(const std::vector<Result> &results);

} // namespace orvane::bench
