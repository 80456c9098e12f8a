/*
 * Presents the course as a flat list in which each track's heading row is followed by its lesson
 * rows. The rows are built once from course_content() and keep their positions afterwards; just
 * the ticks and the link colour change. set_tracking() fills the ticks from a CourseTracking, and
 * a later tick goes through setData() into that tree and out to its file. Until a tracking is set,
 * the lessons read as unticked and setData() refuses changes.
 */
#include "records/course_checklist.h"

#include "records/course_content.h"

namespace orvane {

CourseChecklistModel::CourseChecklistModel(QObject *parent) : QAbstractListModel(parent)
{
    for (const CourseTrack &track : course_content()) {
        Row heading;
        heading.heading = true;
        heading.text = track.title;
        rows.push_back(std::move(heading));
        for (const QString &lesson : track.lessons) {
            const auto [description, references] = split_description_and_refs(lesson);
            Row row;
            row.text = description;
            // The uncut text is the key the tracking tree matches on; the two trimmed parts could
            // not be joined back into it reliably.
            row.lesson = lesson;
            row.references = references;
            rows.push_back(std::move(row));
        }
    }
    set_link_colour(links_colour);
}

QString CourseChecklistModel::set_tracking(CourseTracking *tracked)
{
    beginResetModel();
    tracking = tracked;
    // The ticks found go back through the tree, so a lesson ticked by another hand ("tracked"
    // with any value) is written as the program ticks it; one write for all of them.
    bool any = false;
    for (Row &row : rows) {
        // With a null `tracking` this clears the ticks, and `any` then stays false, so the return
        // below does not reach through the null pointer.
        row.checked = !row.heading && tracking && tracking->is_tracked(row.lesson);
        if (row.checked) {
            tracking->track_modification(row.lesson, true, false);
            any = true;
        }
    }
    endResetModel();
    return any ? tracking->save() : QString();
}

void CourseChecklistModel::set_link_colour(const QString &colour)
{
    links_colour = colour;
    // An empty list has no index(0) to name. Just links_role is announced, since no other role in
    // data() depends on the colour.
    if (!rows.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {links_role});
}

int CourseChecklistModel::row_of(const QString &lesson) const
{
    // Headings have an empty `lesson`, so the heading test keeps an empty search text from finding
    // one.
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (!rows[at].heading && rows[at].lesson == lesson)
            return int(at);
    }
    return -1;
}

bool CourseChecklistModel::is_heading(int row) const
{
    return row >= 0 && row < rowCount() && rows[std::size_t(row)].heading;
}

int CourseChecklistModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant CourseChecklistModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return {};
    const Row &row = rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.text;
    case Qt::AccessibleDescriptionRole:
        return row.references;
    case Qt::CheckStateRole:
        if (row.heading)
            return {};
        return row.checked ? Qt::Checked : Qt::Unchecked;
    case heading_role:
        return row.heading;
    case lesson_role:
        return row.lesson;
    case references_role:
        return row.references;
    case links_role:
        return row.references.isEmpty() ? QString()
                                        : build_reference_links(row.references, links_colour);
    default:
        return {};
    }
}

bool CourseChecklistModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.model() != this ||
        index.row() >= rowCount())
        return false;
    Row &row = rows[std::size_t(index.row())];
    if (row.heading || !tracking)
        return false;
    // Qt::PartiallyChecked counts as unticked, like anything else that is not Qt::Checked.
    const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
    // An unchanged tick succeeds without a signal or a write.
    if (checked == row.checked)
        return true;
    // The row changes before dataChanged, since a view may read data() back while the signal is
    // being delivered.
    row.checked = checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // The tick stays in the tree even when the file cannot be written.
    Q_EMIT written(tracking->track_modification(row.lesson, checked));
    return true;
}

Qt::ItemFlags CourseChecklistModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return Qt::NoItemFlags;
    if (rows[std::size_t(index.row())].heading)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace orvane
