/*
 * Turns Json values into the bytes of user files and back, and converts strings and dates between
 * Qt's types and their stored forms. Writing goes through nlohmann's ASCII output and then
 * unescape_del, which needs the finished text because it follows the quotes to know when it is
 * inside a string. Reading goes from read_user_file through parse_json, which skips the byte-order
 * mark and limits the nesting, to a check of the top level. Bytes that fail to parse end as a
 * status and an error text, not as an exception.
 */
#include "common/user_json.h"

#include <QRegularExpression>

namespace orvane {

namespace {

// nlohmann escapes DEL (0x7f) when asked for ASCII output; the user files keep it raw.
std::string unescape_del(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!in_string) {
            if (c == '"')
                in_string = true;
            out.push_back(c);
            continue;
        }
        if (c == '\\') {
            if (text.compare(i, 6, "\\u007f") == 0) {
                out.push_back('\x7f');
                // The escape is six characters long; the loop's own step passes the last of them.
                i += 5;
                continue;
            }
            out.push_back(c);
            if (i + 1 < text.size())
                out.push_back(text[++i]);
            continue;
        }
        if (c == '"')
            in_string = false;
        out.push_back(c);
    }
    return out;
}

// Writes the brackets and separators itself because nlohmann's one-line output puts no space after
// a comma or colon. It recurses once for each level of nesting, so the depth of the value decides
// how much stack it takes.
void dump_compact(const Json &value, std::string &out)
{
    if (value.is_object()) {
        out.push_back('{');
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            // Wrapping the key in a Json gives it the same quoting and ASCII escapes as a string
            // value.
            out += Json(it.key()).dump(-1, ' ', true);
            out += ": ";
            dump_compact(it.value(), out);
        }
        out.push_back('}');
    } else if (value.is_array()) {
        out.push_back('[');
        bool first = true;
        for (const auto &item : value) {
            if (!first)
                out += ", ";
            first = false;
            dump_compact(item, out);
        }
        out.push_back(']');
    } else {
        out += value.dump(-1, ' ', true);
    }
}

} // namespace

QByteArray dump_user_json(const Json &value)
{
    const std::string text = unescape_del(value.dump(2, ' ', true));
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray dump_compact_json(const Json &value)
{
    std::string out;
    dump_compact(value, out);
    out = unescape_del(out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

std::optional<QByteArrayView> skip_byte_order_mark(QByteArrayView bytes)
{
    static constexpr QByteArrayView mark("\xEF\xBB\xBF");
    if (!bytes.startsWith(mark))
        return bytes;
    bytes = bytes.sliced(mark.size());
    // The bytes EF BB BF 7B 7D come back as 7B 7D, while EF BB BF EF BB BF 7B 7D give nothing. The
    // result is a view into the caller's buffer, which has to outlive it.
    if (bytes.startsWith(mark))
        return std::nullopt;
    return bytes;
}

std::optional<Json> parse_json(QByteArrayView bytes, QString *error)
{
    const auto fail = [&](const QString &text) -> std::optional<Json> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const std::optional<QByteArrayView> view = skip_byte_order_mark(bytes);
    if (!view)
        return fail(QStringLiteral("More than one byte-order mark"));
    struct TooDeep
    {
    };
    // The parser's depth counts the levels above the value being opened.
    const auto limit = [](int depth, Json::parse_event_t event, Json &) {
        // The outermost value opens at depth 0, so 64 nested arrays open at depths 0 to 63 and
        // pass; a 65th opens at depth 64 and is refused. Returning false would only discard that
        // value and parse on, whereas throwing ends the parse at once.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= MAX_USER_JSON_DEPTH)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(view->begin(), view->end(), limit);
    } catch (const Json::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    } catch (const TooDeep &) {
        return fail(QStringLiteral("Nested more than %1 levels deep").arg(MAX_USER_JSON_DEPTH));
    }
}

UserJsonFile read_user_json_file(const QString &path, JsonTop top)
{
    UserJsonFile file;
    file.path = path;
    UserFile raw = read_user_file(path);
    file.status = raw.status;
    file.error = raw.error;
    if (raw.status != UserFileStatus::Ok)
        return file;

    // On failure the parser's reason goes straight into file.error. In each Corrupt case below,
    // file.value stays null.
    std::optional<Json> value = parse_json(raw.bytes, &file.error);
    if (!value) {
        file.status = UserFileStatus::Corrupt;
    } else if (top == JsonTop::Array && !value->is_array()) {
        file.status = UserFileStatus::Corrupt;
        file.error = QStringLiteral("The file does not hold a JSON array.");
    } else if (top == JsonTop::Object && !value->is_object()) {
        file.status = UserFileStatus::Corrupt;
        file.error = QStringLiteral("The file does not hold a JSON object.");
    } else {
        file.value = std::move(*value);
    }
    return file;
}

QString json_string(const Json &object, const char *key, const QString &fallback)
{
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return to_qstring(it->get_ref<const std::string &>());
}

QString to_qstring(const std::string &utf8)
{
    // The length is passed explicitly so that a NUL inside the string does not cut it short.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string to_std(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

QString iso_date(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString iso_datetime(const QDateTime &moment)
{
    QString text = moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const int ms = moment.time().msec();
    // Milliseconds are written as six-digit microseconds: 7 ms becomes 7000 and then ".007000".
    if (ms != 0)
        text += QStringLiteral(".%1").arg(ms * 1000, 6, 10, QLatin1Char('0'));
    return text;
}

QDateTime parse_iso_datetime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,6}))?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    if (m.hasCaptured(7))
        ms = m.captured(7).leftJustified(6, QLatin1Char('0')).toInt() / 1000;
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    // The pattern checks only the digits' layout; a month 13 or an hour 25 matches it and is
    // turned away here.
    if (!date.isValid() || !time.isValid())
        return {};
    // The text carries no zone, so the result is in local time.
    return QDateTime(date, time);
}

} // namespace orvane
