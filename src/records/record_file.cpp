/*
 * Reads a user file as one JSON array or object and writes it back whole after a caller's edit.
 * Each modify function reads the file first and hands it to modify_json_file, which passes the
 * read's status and error on to the rewrite and gathers the outcome in a StoreResult.
 */
#include "records/record_file.h"

#include "common/app_paths.h"

namespace orvane {

namespace {

// `value_member` names the field to fill, so one body serves both file structs. Unless the read is
// Ok that field keeps its default, an empty array or object.
template<typename File>
File read_json_file(const QString &file_name, JsonTop top, Json File::*value_member)
{
    UserJsonFile read = read_user_json_file(app_file(file_name), top);
    File file;
    file.path = std::move(read.path);
    file.status = read.status;
    file.error = std::move(read.error);
    if (file.status == UserFileStatus::Ok)
        file.*value_member = std::move(read.value);
    return file;
}

template<typename File>
StoreResult modify_json_file(const QString &file_name,
                             File &file,
                             Json &value,
                             const std::function<int(Json &)> &change)
{
    StoreResult result;
    result.file_name = file_name;
    // A file that exists but cannot be read may hold every record: it is not written over.
    if (file.status == UserFileStatus::IoError) {
        result.error = file.error;
        return result;
    }

    // A missing or unparsable file reaches `change` as an empty value, and the edit stays in the
    // caller's `value` even if the write fails.
    const int count = change(value);
    const RewriteResult written =
        rewrite_user_file(file.path, file.status, file.error, dump_user_json(value));
    result.error = written.error;
    result.set_aside_path = written.set_aside_path;
    if (result.ok())
        result.count = count;
    return result;
}

} // namespace

JsonArrayFile read_json_array_file(const QString &file_name)
{
    return read_json_file(file_name, JsonTop::Array, &JsonArrayFile::array);
}

StoreResult modify_json_array_file(const QString &file_name,
                                   const std::function<int(Json &array)> &change)
{
    JsonArrayFile file = read_json_array_file(file_name);
    return modify_json_file(file_name, file, file.array, change);
}

JsonObjectFile read_json_object_file(const QString &file_name)
{
    return read_json_file(file_name, JsonTop::Object, &JsonObjectFile::object);
}

StoreResult modify_json_object_file(const QString &file_name,
                                    const std::function<int(Json &object)> &change,
                                    Json *written)
{
    JsonObjectFile file = read_json_object_file(file_name);
    StoreResult result = modify_json_file(file_name, file, file.object, change);
    // After an IoError `change` never ran, so `written` receives the empty object.
    if (written)
        *written = std::move(file.object);
    return result;
}

void put_text_member(Json &object, const char *key, const QString &value, bool all)
{
    if (all || json_string(object, key) != value)
        object[key] = to_std(value);
}

} // namespace orvane
