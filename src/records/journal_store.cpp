/*
 * Converts between the JSON array of a journal file and JournalEntry values, and wraps reading and
 * rewriting that file. What an entry shows and writes depends on its origin: made in the program
 * (source discarded), read from the file (source kept) or changed through with_values() (saved
 * set). Changes go through modify_journal(), which reads the file anew, so its callback must not
 * rely on positions from an earlier read.
 */
#include "records/journal_store.h"

#include "records/record_file.h"
#include "scripture/bible_reference.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// put_members() pairs these names with its values by index, so both lists must keep the same
// order.
constexpr const char *members[] = {"date", "title", "references", "tags", "body", "updated"};

} // namespace

JournalEntry JournalEntry::from_json(const Json &value)
{
    JournalEntry entry;
    entry.date = json_string(value, "date");
    entry.title = json_string(value, "title");
    entry.references = json_string(value, "references");
    entry.tags = json_string(value, "tags");
    entry.body = json_string(value, "body");
    entry.updated = json_string(value, "updated");
    // Keeping the whole value lets has_date() and list_label() tell a missing member from an empty
    // one.
    entry.source = value;
    return entry;
}

Json JournalEntry::to_json() const
{
    return record_to_json(*this);
}

void JournalEntry::put_members(Json &object, bool all) const
{
    // An entry read and not saved again is written back as read; a saved one has all six set,
    // even a value it holds already.
    if (!all && !saved)
        return;
    const QString *values[] = {&date, &title, &references, &tags, &body, &updated};
    for (size_t i = 0; i < std::size(members); ++i)
        put_text_member(object, members[i], *values[i], true);
}

bool JournalEntry::has_date() const
{
    // Tests presence, not content: an entry read with "date": "" counts as having a date.
    return source.is_discarded() || saved || (source.is_object() && source.contains("date"));
}

QString JournalEntry::list_label() const
{
    const bool has_title =
        source.is_discarded() || saved || (source.is_object() && source.contains("title"));
    return date + u" - "_s + (has_title ? title : u"Untitled"_s);
}

bool JournalEntry::matches(const QString &query) const
{
    if (query.isEmpty())
        return true;
    // The joining spaces let a query run across two fields: "hope rom" finds title "Hope" with
    // references "Rom 8:28".
    const QString haystack = QStringList{title, references, tags, body}.join(u' ').toLower();
    return haystack.contains(query);
}

JournalEntry make_journal_entry(const QDate &date,
                                const QString &title,
                                const QString &references,
                                const QString &tags,
                                const QString &body,
                                const QDateTime &now)
{
    JournalEntry entry;
    entry.date = iso_date(date);
    entry.title = title.trimmed();
    entry.references = references.trimmed();
    entry.tags = tags.trimmed();
    entry.body = body.trimmed();
    entry.updated = iso_datetime(now);
    return entry;
}

JournalEntry with_values(const JournalEntry &entry, const JournalEntry &values)
{
    JournalEntry changed = values;
    // Without the old source, the next write would lose the members this program does not know.
    changed.source = entry.source;
    changed.saved = true;
    return changed;
}

QStringList split_references(const QString &references)
{
    QStringList pieces;
    // "John 3:16, , Rom 8:28," gives two pieces, "John 3:16" and "Rom 8:28".
    for (const QString &piece : references.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

std::optional<FirstReference> first_reference(const QString &references)
{
    const QStringList pieces = split_references(references);
    if (pieces.isEmpty())
        return std::nullopt;
    // A first piece that does not parse is still returned, with `valid` false; later pieces are
    // not tried in its place.
    return FirstReference{pieces.first(), parse_reference(pieces.first()).has_value()};
}

QString journal_file_name()
{
    return u"study_journal.json"_s;
}

std::vector<JournalEntry> read_journal()
{
    return records_from_json<JournalEntry>(read_json_array_file(journal_file_name()).array);
}

QByteArray journal_to_json(const std::vector<JournalEntry> &entries)
{
    return dump_user_json(records_to_json(entries));
}

StoreResult modify_journal(const std::function<int(std::vector<JournalEntry> &)> &change,
                           std::vector<JournalEntry> &entries)
{
    return modify_json_array_file(journal_file_name(), [&](Json &array) {
        // The caller's list is overwritten before `change` sees it, so edits made to it beforehand
        // are lost.
        entries = records_from_json<JournalEntry>(array);
        const int count = change(entries);
        array = records_to_json(entries);
        return count;
    });
}

} // namespace orvane
