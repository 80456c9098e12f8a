#pragma once

#include "records/course_tracking.h"

#include <QAbstractListModel>

#include <vector>

namespace orvane {

// The course as one list: each track's heading, then its lessons, in course order. A lesson's
// check state is its tick in the tracking file; setting it (Qt::CheckStateRole) ticks or unticks
// the lesson there and writes the file, and `written` tells how that went.
class CourseChecklistModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        heading_role = Qt::UserRole + 1, // bool: a track's heading rather than a lesson
        lesson_role,                     // the whole lesson text, the lesson's key in the file
        references_role,                 // the references part of the lesson; empty: no links
        links_role,                      // the references as rich-text links, in `link_colour`
    };

    explicit CourseChecklistModel(QObject *parent = nullptr);

    // Shows the ticks of `tracking` (not owned; it outlives the model or is replaced first).
    // Every ticked lesson is ticked again through the tree, as a tick by hand would be, and
    // the tree is then written once; the error text of that write, or an empty string.
    QString set_tracking(CourseTracking *tracking);
    void set_link_colour(const QString &colour);
    const QString &link_colour() const { return links_colour; }

    // The row of `lesson`, or -1.
    int row_of(const QString &lesson) const;
    bool is_heading(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // After every write of the tracking file a change of a tick causes; `error` is empty when
    // the file was written.
    void written(const QString &error);

private:
    struct Row
    {
        bool heading = false;
        QString text;        // the heading, or the lesson's description
        QString lesson;      // lessons: the whole text
        QString references;  // lessons: empty when the lesson has none
        bool checked = false;
    };

    std::vector<Row> rows;
    CourseTracking *tracking = nullptr;
    QString links_colour = QStringLiteral("#004d00");
};

} // namespace orvane
