#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// One track of the built-in study course: its heading and its lessons in order. A lesson text
// is a description, " - " and its references ("A.5. The good shepherd. - John 10"), or a
// description alone.
struct CourseTrack
{
    QString title;
    QStringList lessons;
};

// The sixteen tracks, in course order.
const QList<CourseTrack> &course_content();

} // namespace orvane
