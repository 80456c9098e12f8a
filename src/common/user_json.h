#pragma once

#include <QByteArray>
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

// Parses UTF-8 JSON (an optional byte-order mark is skipped). Returns nothing when the bytes are
// not JSON; `error` then holds the parser's message.
std::optional<Json> parse_json(const QByteArray &bytes, QString *error = nullptr);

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
