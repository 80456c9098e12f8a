#pragma once

#include "common/safe_file.h"
#include "common/user_json.h"
#include "records/store_result.h"

#include <QSet>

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

// The same for a user file holding one JSON object (the reading plan's progress): a file that
// holds JSON of another kind counts as unparsable.
struct JsonObjectFile
{
    QString path;
    UserFileStatus status = UserFileStatus::Missing;
    Json object = Json::object(); // empty unless status is Ok
    QString error;
};

JsonObjectFile read_json_object_file(const QString &file_name);

// Re-reads the object, lets `change` edit it and writes it back, by the rules above. `written`,
// when given, receives the object as changed (also when the write then failed).
StoreResult modify_json_object_file(const QString &file_name,
                                    const std::function<int(Json &object)> &change,
                                    Json *written = nullptr);

// Writes `value` under `key` when `all` is set or when it differs from what reading the member
// gave, so members left untouched keep their stored form (or stay absent).
void put_text_member(Json &object, const char *key, const QString &value, bool all);

// The JSON of a record. Record has `Json source` (discarded for records the program made) and
// `void put_members(Json &object, bool all) const`. A new record gets every member in the stored
// order; a record read from the file is written back as stored, with only its changed members
// replaced; a stray value that is no object at all stays as it was until something is set on it.
template<typename Record> Json record_to_json(const Record &record)
{
    if (record.source.is_object()) {
        Json object = record.source;
        record.put_members(object, false);
        return object;
    }
    if (!record.source.is_discarded()) {
        Json changed = Json::object();
        record.put_members(changed, false);
        if (changed.empty())
            return record.source;
    }
    Json object = Json::object();
    record.put_members(object, true);
    return object;
}

// Appends each candidate whose reference no record has yet, and none twice; returns how many.
template<typename Record>
int append_new_references(std::vector<Record> &records, const std::vector<Record> &candidates)
{
    QSet<QString> present;
    for (const Record &record : records)
        present.insert(record.reference);
    int added = 0;
    for (const Record &candidate : candidates) {
        if (present.contains(candidate.reference))
            continue;
        present.insert(candidate.reference);
        records.push_back(candidate);
        ++added;
    }
    return added;
}

// Typed views over the array. Record needs `static Record from_json(const Json &)` and
// `Json to_json() const`.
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
