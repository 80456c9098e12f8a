#pragma once

// What the kill test and its saving child agree on: the stores the child can drive and how a
// record's number is written into each file, so the test can read back which saves a file holds.

#include "records/course_tracking.h"

#include <QDate>
#include <QDir>
#include <QString>

namespace orvane::test {

inline const QString STORE_RECORDS = QStringLiteral("records"); // bookmarks, cards, preferences
inline const QString STORE_NOTES_APPEND = QStringLiteral("notes-append");
inline const QString STORE_NOTES_REWRITE = QStringLiteral("notes-rewrite");
inline const QString STORE_JOURNAL = QStringLiteral("journal");
inline const QString STORE_READING_PLAN = QStringLiteral("reading-plan");
inline const QString STORE_TRACKER = QStringLiteral("tracker");
inline const QString STORE_HIGHLIGHTS = QStringLiteral("highlights");
inline const QString STORE_QUIZ_SCORES = QStringLiteral("quiz-scores");
inline const QString STORE_RANDOM_SETTINGS = QStringLiteral("random-settings");

// "{word} {n}" and back; 0 for a text of another form.
inline QString numbered(const char *word, int n)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(n);
}
inline int number_in(const QString &text, const char *word)
{
    const QString prefix = QLatin1String(word) + u' ';
    return text.startsWith(prefix) ? text.sliced(prefix.size()).toInt() : 0;
}

inline QString note_text(int n) { return numbered("note", n); }
inline QString journal_title(int n) { return numbered("entry", n); }
inline QString lesson_text(int n) { return numbered("lesson", n); }
inline QString passage_text(int n) { return numbered("passage", n); }
inline int passage_number(const QString &text) { return number_in(text, "passage"); }

// The day a reading-plan save marks, and back.
inline const QDate FIRST_NUMBERED_DAY(2000, 1, 1);
inline QDate numbered_day(int n) { return FIRST_NUMBERED_DAY.addDays(n); }
inline int day_number(const QDate &day) { return int(FIRST_NUMBERED_DAY.daysTo(day)); }

// The tracking file in the test's own folder, not the shared temporary one.
inline QString tracker_path(const QString &directory)
{
    return QDir(directory).filePath(course_tracker_file_name());
}

} // namespace orvane::test
