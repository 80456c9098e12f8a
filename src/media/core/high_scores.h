#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace orvane {

struct HighScore
{
    qint64 score = 0;
    QDateTime timestamp; // local time, as written in the file
};

struct HighScoreTable
{
    enum class Status { Ok, Missing, Malformed };
    Status status = Status::Missing;
    std::vector<HighScore> scores; // best first; equal scores keep their file order
};

inline constexpr int HIGH_SCORES_SHOWN = 15;

// The scores of quiz_scores.xml: every child of the root whose text is an integer (digits with
// an optional sign and surrounding blanks) and whose "timestamp" reads
// YYYY-MM-DDTHH:MM:SS.ffffff (one to six fraction digits). Other children are skipped.
HighScoreTable parse_high_scores(const QByteArray &xml, int limit = HIGH_SCORES_SHOWN);
HighScoreTable read_high_scores(const QString &path, int limit = HIGH_SCORES_SHOWN);

// "1,234,567 - 03/05/2024 02:07PM".
QString format_high_score(const HighScore &entry);

// Records a finished round: appends a score element to the file, writing it whole and
// atomically. A file that is not well-formed is kept aside first (never overwritten). Returns
// an empty string on success, otherwise the error text.
QString record_high_score(const QString &path, qint64 score, const QDateTime &when);

} // namespace orvane
