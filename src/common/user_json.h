#pragma once

#include "common/safe_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

using Json = nlohmann::ordered_json;

// The bytes of a user file: two-space indentation, members in insertion order, every character
// outside ASCII (and DEL stays as it is) written as a lower-case \u escape, no final newline.
QByteArray dump_user_json(const Json &value);

// The one-line form with ", " and ": " between items, as in {"theme": "default"}.
QByteArray dump_compact_json(const Json &value);

// Arrays and objects nested deeper than this make a user file damaged. The program's own files
// nest three levels at most; without a limit a small hostile file could exhaust the stack of
// every reader that walks or copies the value, and grow with the square of its depth each time
// it is written back indented.
inline constexpr int MAX_USER_JSON_DEPTH = 64;

// The one rule every JSON reader of the program follows for byte-order marks: one at the start
// is skipped; a second one (after the first) makes the bytes no JSON. Returns the bytes after the
// mark, or nothing when there is more than one.
std::optional<QByteArrayView> skip_byte_order_mark(QByteArrayView bytes);

// Parses UTF-8 JSON nested at most MAX_USER_JSON_DEPTH levels (an optional byte-order mark is
// skipped). Returns nothing when the bytes are not such JSON; `error` then holds the reason.
std::optional<Json> parse_json(QByteArrayView bytes, QString *error = nullptr);

// The top level a user file must have to be usable.
enum class JsonTop { Array, Object };

// A user JSON file as read: Missing, IoError (see read_user_file), Corrupt (not JSON, too deep,
// or another top level than `top`) or Ok with `value` holding it.
struct UserJsonFile
{
    QString path;
    UserFileStatus status = UserFileStatus::Missing;
    Json value; // null unless status is Ok
    QString error;
};

UserJsonFile read_user_json_file(const QString &path, JsonTop top);

// Reads a JSON string member as a QString; an absent member or another type gives `fallback`.
QString json_string(const Json &object, const char *key, const QString &fallback = {});

QString to_qstring(const std::string &utf8);
std::string to_std(const QString &text);

// "YYYY-MM-DD".
QString iso_date(const QDate &date);
// "YYYY-MM-DDTHH:MM:SS", followed by ".ffffff" only when the microseconds are not zero.
QString iso_datetime(const QDateTime &moment);
// Reads both forms above (fractions of any length); an invalid text gives an invalid QDateTime.
QDateTime parse_iso_datetime(const QString &text);

} // namespace orvane
