#include "records/record_file.h"

#include "common/app_paths.h"

namespace orvane {

JsonArrayFile read_json_array_file(const QString &file_name)
{
    JsonArrayFile file;
    file.path = app_file(file_name);
    UserFile raw = read_user_file(file.path);
    file.status = raw.status;
    file.error = raw.error;
    if (raw.status != UserFileStatus::Ok)
        return file;

    std::optional<Json> value = parse_json(raw.bytes, &file.error);
    if (!value) {
        file.status = UserFileStatus::Corrupt;
    } else if (!value->is_array()) {
        file.status = UserFileStatus::Corrupt;
        file.error = QStringLiteral("The file does not hold a JSON array.");
    } else {
        file.array = std::move(*value);
    }
    return file;
}

StoreResult modify_json_array_file(const QString &file_name,
                                   const std::function<int(Json &array)> &change)
{
    StoreResult result;
    result.file_name = file_name;
    JsonArrayFile file = read_json_array_file(file_name);
    // A file that exists but cannot be read may hold every record; writing over it would lose them.
    if (file.status == UserFileStatus::IoError) {
        result.error = file.error;
        return result;
    }

    const int count = change(file.array);

    if (file.status == UserFileStatus::Corrupt) {
        result.set_aside_path = set_aside_corrupt_file(file.path);
        if (result.set_aside_path.isEmpty()) {
            result.error = QStringLiteral("The existing file cannot be parsed and could not be "
                                          "kept aside.");
            return result;
        }
    }

    result.error = save_file_atomically(file.path, dump_user_json(file.array));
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
