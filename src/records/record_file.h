#pragma once

#include "common/safe_file.h"
#include "common/user_json.h"
#include "records/store_result.h"

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// A user file holding one JSON array of records, read whole from the application directory.
struct JsonArrayFile
{
    QString path;
    UserFileStatus status = UserFileStatus::Missing; // Corrupt: not JSON, or JSON but no array
    Json array = Json::array();                      // empty unless status is Ok
    QString error;
};

JsonArrayFile read_json_array_file(const QString &file_name);

// Re-reads the file, lets `change` edit the array and return its count, and writes the whole array
// back. A missing file becomes a new one; an unparsable one is set aside first; a file that
// cannot be read is left alone and nothing is written.
StoreResult modify_json_array_file(const QString &file_name,
                                   const std::function<int(Json &array)> &change);

// Writes `value` under `key` only when it differs from what reading the member gave, so members
// left untouched keep their stored form (or stay absent).
void update_text_member(Json &object, const char *key, const QString &value);

// Typed views over the array. Record needs `static Record from_json(const Json &)` and
// `Json to_json() const` that gives back what was read when nothing was changed.
template<typename Record> std::vector<Record> records_from_json(const Json &array)
{
    std::vector<Record> records;
    if (!array.is_array())
        return records;
    records.reserve(array.size());
    for (const Json &item : array)
        records.push_back(Record::from_json(item));
    return records;
}

template<typename Record> Json records_to_json(const std::vector<Record> &records)
{
    Json array = Json::array();
    for (const Record &record : records)
        array.push_back(record.to_json());
    return array;
}

template<typename Record>
StoreResult modify_record_file(const QString &file_name,
                               const std::function<int(std::vector<Record> &)> &change)
{
    return modify_json_array_file(file_name, [&](Json &array) {
        std::vector<Record> records = records_from_json<Record>(array);
        const int count = change(records);
        array = records_to_json(records);
        return count;
    });
}

} // namespace orvane
