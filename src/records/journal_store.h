#pragma once

#include "common/user_json.h"
#include "records/store_result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// One entry of study_journal.json. Missing members read as empty texts; the list shows a
// missing title as "Untitled", and a missing date leaves the form's date as it was.
struct JournalEntry
{
    QString date; // "yyyy-MM-dd"
    QString title;
    QString references; // as typed, comma separated
    QString tags;
    QString body;
    QString updated; // ISO local date-time of the last save

    // The value as read. An entry read and not saved again is written back exactly so; a saved
    // one keeps its place and unknown members, with the six members set.
    Json source = Json(Json::value_t::discarded);

    static JournalEntry from_json(const Json &value);
    Json to_json() const;
    void put_members(Json &object, bool all) const; // see record_to_json()

    bool has_date() const;
    // "{date} - {title}", the title "Untitled" when the entry has none at all.
    QString list_label() const;
    // The query (trimmed and lower-cased by the caller) is empty or occurs in the title,
    // references, tags and body joined by spaces, without regard to case.
    bool matches(const QString &query) const;

    // Equal in all values, as a delete compares them.
    bool operator==(const JournalEntry &other) const { return to_json() == other.to_json(); }

private:
    bool saved = false; // set by with_values(): every member is written
    friend JournalEntry with_values(const JournalEntry &entry, const JournalEntry &values);
};

// A new entry from the form: texts trimmed, "updated" the present moment.
JournalEntry make_journal_entry(const QDate &date,
                                const QString &title,
                                const QString &references,
                                const QString &tags,
                                const QString &body,
                                const QDateTime &now = QDateTime::currentDateTime());

// `entry` with all six values of `values`, keeping its other members and their order.
JournalEntry with_values(const JournalEntry &entry, const JournalEntry &values);

// The pieces of a references text split at commas, trimmed, empty ones dropped.
QStringList split_references(const QString &references);

// The first reference when it has the form of one; none when there is no reference. `valid`
// tells whether the first one parses.
struct FirstReference
{
    QString text;
    bool valid = false;
};
std::optional<FirstReference> first_reference(const QString &references);

QString journal_file_name(); // "study_journal.json"

// The entries in stored order; empty when the file is missing, unreadable or unparsable.
std::vector<JournalEntry> read_journal();

QByteArray journal_to_json(const std::vector<JournalEntry> &entries);

// Re-reads the file, applies `change` (which returns its count) and writes the list back whole;
// `entries` receives the list as changed.
StoreResult modify_journal(const std::function<int(std::vector<JournalEntry> &)> &change,
                           std::vector<JournalEntry> &entries);

} // namespace orvane
