// The study journal and the reading plan's progress, picked by the first byte: a rewrite keeps
// every journal entry as stored, progress reads back the same once written, and what the
// windows ask of any progress file has an answer.

#include "fuzz_support.h"
#include "records/journal_store.h"
#include "records/reading_plan.h"
#include "records/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const std::optional<Json> value = parse_json(bytes);
        if (!value || !value->is_array())
            return 0;
        const std::vector<JournalEntry> entries = records_from_json<JournalEntry>(*value);
        FUZZ_CHECK(records_to_json(entries) == *value);
        const std::optional<Json> again = parse_json(journal_to_json(entries));
        FUZZ_CHECK(again && *again == *value);
        for (const JournalEntry &entry : entries)
            (void)first_reference(entry.references);
        return 0;
    }
    const Json progress = json_load_safe(bytes);
    FUZZ_CHECK(json_load_safe(json_dump_safe(progress)) == progress);
    const QDate today(2024, 3, 5);
    FUZZ_CHECK(completed_days_in_year(progress, 2024) >= 0);
    (void)completed_dates(progress);
    (void)progress_label_text(progress, today);
    (void)is_day_completed(progress, today);
    QString error;
    (void)reminder_settings(progress, &error);
    (void)reminder_due(progress, QDateTime(today, QTime(8, 0)), {});
    return 0;
}
