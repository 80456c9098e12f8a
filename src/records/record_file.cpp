#include "records/record_file.h"

#include "common/app_paths.h"

namespace orvane {

JsonArrayFile read_json_array_file(const QString &file_name)
{
    UserJsonFile read = read_user_json_file(app_file(file_name), JsonTop::Array);
    JsonArrayFile file;
    file.path = std::move(read.path);
    file.status = read.status;
    file.error = std::move(read.error);
    if (file.status == UserFileStatus::Ok)
        file.array = std::move(read.value);
    return file;
}

StoreResult modify_json_array_file(const QString &file_name,
                                   const std::function<int(Json &array)> &change)
{
    StoreResult result;
    result.file_name = file_name;
    JsonArrayFile file = read_json_array_file(file_name);
    // A file that exists but cannot be read may hold every record: it is not written over.
    if (file.status == UserFileStatus::IoError) {
        result.error = file.error;
        return result;
    }

    const int count = change(file.array);
    const RewriteResult written =
        rewrite_user_file(file.path, file.status, file.error, dump_user_json(file.array));
    result.error = written.error;
    result.set_aside_path = written.set_aside_path;
    if (result.ok())
        result.count = count;
    return result;
}

void put_text_member(Json &object, const char *key, const QString &value, bool all)
{
    if (all || json_string(object, key) != value)
        object[key] = to_std(value);
}

} // namespace orvane
