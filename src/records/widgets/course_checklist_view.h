#pragma once

#include "records/course_checklist.h"

#include <QColor>
#include <QFont>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <map>
#include <memory>

class QTextDocument;

namespace orvane {

// Paints a row of the course checklist: a track's heading as a band of its own colours, or a
// lesson as a framed row with its tick box, the description and, below it, the reference links.
// Only the rows on the screen are painted, so the checklist costs what its first screen costs.
class CourseRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Look
    {
        QColor heading_ground;
        QColor heading_text;
        QColor lesson_ground;
        QColor lesson_text;
        QColor box_border;
        QColor ticked_ground;
        QPixmap tick; // drawn in the middle of a ticked box
        QFont heading_font;
        QFont lesson_font;
    };

    // The checklist's margins and the space between two of its rows.
    static constexpr int margin = 20;
    static constexpr int spacing = 10;
    static constexpr int heading_height = 50;
    static constexpr int heading_padding = 10;
    // A lesson's frame keeps this much round its contents; its box is 16 pixels inside a
    // 1-pixel border, with 6 pixels beside it, and its texts stand 6 pixels apart.
    static constexpr int row_margin = 5;
    static constexpr int box_size = 18;
    static constexpr int box_space = 24;
    static constexpr int gap = 6;

    // Where the parts of a row lie in its cell.
    struct Parts
    {
        QRect row;         // the heading's band, or the lesson's frame
        QRect box;         // lessons: the tick box
        QRect description; // the heading's text, or the lesson's description
        QRect links;       // lessons with references
    };

    explicit CourseRowDelegate(QObject *parent = nullptr);
    ~CourseRowDelegate() override;

    void set_look(Look look);
    const Look &look() const { return ink; }

    Parts parts(const QRect &cell, const QModelIndex &index) const;
    // The link target under `point` (in the cell's coordinates), or an empty string.
    QString link_at(const QRect &cell, const QModelIndex &index, const QPoint &point) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model,
                     const QStyleOptionViewItem &option, const QModelIndex &index) override;

private:
    // The row's links laid out at `width`, kept until the look or the links change.
    QTextDocument *links_document(const QModelIndex &index, int width) const;
    QRect row_rect(const QRect &cell, const QModelIndex &index) const;
    int text_width(int cell_width) const;

    Look ink;
    mutable std::map<int, std::unique_ptr<QTextDocument>> documents;
};

// The checklist: a list that lays out and paints only the rows it shows. A click on a lesson's
// box, or Space on the current lesson, ticks or unticks it; a click on a link asks the reader
// to show the link's reference (`link_activated`).
class CourseChecklistView : public QListView
{
    Q_OBJECT

public:
    explicit CourseChecklistView(QWidget *parent = nullptr);

    CourseChecklistModel *lessons() const { return lesson_model; }
    CourseRowDelegate *rows() const { return row_painter; }
    // The parts of `row` in viewport coordinates, as painted.
    CourseRowDelegate::Parts parts(int row) const;
    // Ticks or unticks `row` as a click on its box does.
    void toggle(int row);

Q_SIGNALS:
    void link_activated(const QString &target);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString link_at(const QPoint &point) const;

    CourseChecklistModel *lesson_model;
    CourseRowDelegate *row_painter;
    QString pressed_link;
};

} // namespace orvane
