/*
 * Reads, formats and extends the quiz's XML score file. Reading takes the bytes through pugixml
 * into a table that is filtered entry by entry, sorted and cut to a limit; recording loads the
 * file, appends one element and writes the document back. Recording neither sorts nor trims, so
 * that work belongs to reading. The timestamp writer must keep to the form the timestamp parser
 * accepts, or new scores would be missing from the table.
 */
#include "media/core/high_scores.h"

#include "common/safe_file.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace orvane {

namespace {

std::optional<qint64> parse_integer(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok); // fails on overflow
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QDateTime> parse_timestamp(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{1,6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&match](int i) {
        return match.capturedView(i).toInt();
    };
    const QDate date(part(1), part(2), part(3));
    QString fraction = match.captured(7);
    // Cut or padded on the right, as decimals need: "5" becomes 500 ms and "123456" becomes 123
    // ms.
    fraction.resize(3, u'0'); // milliseconds are all a QTime holds
    const QTime time(part(4), part(5), part(6), fraction.toInt());
    // The pattern checks only the digit counts; February 30 or hour 25 gets this far and is
    // refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// The fixed 000 fills the fraction up to six digits: 7 ms is written as .007000 and read back as 7
// ms.
QString timestamp_text(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000"));
}

} // namespace

HighScoreTable parse_high_scores(const QByteArray &xml, int limit)
{
    HighScoreTable table;
    pugi::xml_document document;
    if (!document.load_buffer(xml.constData(), std::size_t(xml.size()))) {
        table.status = HighScoreTable::Status::Malformed;
        return table;
    }
    table.status = HighScoreTable::Status::Ok;
    for (const pugi::xml_node &child : document.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::optional<qint64> score = parse_integer(QString::fromUtf8(child.text().get()));
        const pugi::xml_attribute stamp = child.attribute("timestamp");
        const std::optional<QDateTime> when =
            stamp ? parse_timestamp(QString::fromUtf8(stamp.value())) : std::nullopt;
        if (score && when)
            table.scores.push_back({*score, *when});
    }
    std::stable_sort(table.scores.begin(), table.scores.end(),
                     [](const HighScore &a, const HighScore &b) { return a.score > b.score; });
    // Cut after sorting, so the best scores remain; a negative limit is taken as 0 and leaves
    // none.
    if (table.scores.size() > std::size_t(std::max(0, limit)))
        table.scores.resize(std::size_t(std::max(0, limit)));
    return table;
}

HighScoreTable read_high_scores(const QString &path, int limit)
{
    const UserFile file = read_user_file(path);
    if (file.status == UserFileStatus::Missing)
        return {};
    if (file.status != UserFileStatus::Ok)
        return {HighScoreTable::Status::Malformed, {}};
    return parse_high_scores(file.bytes, limit);
}

QString format_high_score(const HighScore &entry)
{
    QString digits = QString::number(entry.score < 0 ? -entry.score : entry.score);
    // Works from the right, so an insertion does not shift the positions still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The minus sign is added afterwards so that it does not
    // count as a digit.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    if (entry.score < 0)
        digits.prepend(u'-');
    const QTime time = entry.timestamp.time();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; hour 13 shows as 01.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString when = QStringLiteral("%1 %2:%3%4")
                             .arg(entry.timestamp.date().toString(QStringLiteral("MM/dd/yyyy")))
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(time.minute(), 2, 10, QLatin1Char('0'))
                             .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return digits + QStringLiteral(" - ") + when;
}

QString record_high_score(const QString &path, qint64 score, const QDateTime &when)
{
    pugi::xml_document document;
    const UserFile file = read_user_file(path);
    // Stops before writing: the file may hold scores that could not be read, and saving would
    // replace them.
    if (file.status == UserFileStatus::IoError)
        return file.error;
    if (file.status == UserFileStatus::Ok &&
        !document.load_buffer(file.bytes.constData(), std::size_t(file.bytes.size()))) {
        // The save below writes to this same path, so the function gives up when the bad file
        // could not be kept aside.
        if (set_aside_corrupt_file(path).isEmpty())
            return QStringLiteral("could not keep the unreadable file aside");
        document.reset();
    }
    pugi::xml_node root = document.document_element();
    // Holds for a missing file and after a reset; an existing root is kept whatever its name.
    if (!root) {
        document.reset();
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        root = document.append_child("quiz_scores");
    }
    pugi::xml_node entry = root.append_child("score");
    // pugixml copies the text, so the temporary bytes need to last only for this statement.
    entry.append_attribute("timestamp") = timestamp_text(when).toUtf8().constData();
    entry.text().set(QByteArray::number(score).constData());
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return save_file_atomically(path, QByteArray::fromStdString(out.str()));
}

} // namespace orvane
