/*
 * Draws a list of lessons under headings, each lesson with a tick box, wrapped text and perhaps
 * links, and lets the user tick lessons and follow links. CourseRowDelegate::parts computes the
 * rectangles that painting, size hints and hit tests share, so what is drawn is also what can be
 * clicked. Ticks are stored in the model as check states, set by the delegate's event handling or
 * by toggle, and the view passes the model's dataChanged on to screen readers. Link clicks are
 * handled in the view, which compares press and release before it emits link_activated.
 */
#include "records/widgets/course_checklist_view.h"

#include "records/widgets/pointing_hand.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace orvane {

namespace {

constexpr int description_flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

int cell_width(const QStyleOptionViewItem &option)
{
    // Rows wrap their texts to the width the list gives them, not to a size of their own.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

CourseRowDelegate::CourseRowDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

CourseRowDelegate::~CourseRowDelegate() = default;

void CourseRowDelegate::set_look(Look look)
{
    ink = std::move(look);
    // The cached documents were made with the old lesson font, so they are dropped and built again
    // when next asked for. No relayout or repaint is started here.
    documents.clear();
}

// What is left for text beside the margins, the box column and the gap. At least 1, since
// QTextDocument takes a negative width as no wrapping: with 60 taken up and a cell 40 wide, 1 is
// used instead of -20.
int CourseRowDelegate::text_width(int width) const
{
    return std::max(1, width - 2 * margin - 2 * row_margin - box_space - gap);
}

// Only the first row has space above it; below, the last has the margin and the others the
// spacing. sizeHint has to allow for the same amounts.
QRect CourseRowDelegate::row_rect(const QRect &cell, const QModelIndex &index) const
{
    const bool first = index.row() == 0;
    const bool last = index.row() == index.model()->rowCount() - 1;
    return cell.adjusted(margin, first ? margin : 0, -margin, -(last ? margin : spacing));
}

// The laid out links of a row, or null without links. The delegate keeps ownership; the pointer
// lasts until the row's links change or set_look clears the cache.
QTextDocument *CourseRowDelegate::links_document(const QModelIndex &index, int width) const
{
    const QString links = index.data(CourseChecklistModel::links_role).toString();
    if (links.isEmpty())
        return nullptr;
    std::unique_ptr<QTextDocument> &document = documents[index.row()];
    // The cache goes by row number, so the HTML a document was made from is kept as a property and
    // compared, in case the row now has other links.
    if (!document || document->property("links").toString() != links) {
        document = std::make_unique<QTextDocument>();
        document->setDocumentMargin(0);
        document->setDefaultFont(ink.lesson_font);
        document->setHtml(links);
        document->setProperty("links", links);
    }
    if (document->textWidth() != width)
        document->setTextWidth(width);
    return document.get();
}

// Places the pieces of a row within `cell`. A heading gets no box and no links: both rectangles
// stay empty, so no point hits them.
CourseRowDelegate::Parts CourseRowDelegate::parts(const QRect &cell, const QModelIndex &index) const
{
    Parts parts;
    parts.row = row_rect(cell, index);
    if (index.data(CourseChecklistModel::heading_role).toBool()) {
        parts.row.setHeight(heading_height);
        // A padded label sets its text in by half an "x" more.
        const int indent = QFontMetrics(ink.heading_font).horizontalAdvance(u'x') / 2;
        parts.description = parts.row.adjusted(heading_padding + indent, heading_padding,
                                               -heading_padding, -heading_padding);
        return parts;
    }
    const QRect inside = parts.row.adjusted(row_margin, row_margin, -row_margin, -row_margin);
    parts.box = QRect(inside.topLeft(), QSize(box_size, box_size));
    const int left = inside.left() + box_space + gap;
    const int width = text_width(cell.width());
    const QRect description = QFontMetrics(ink.lesson_font)
                                  .boundingRect(QRect(0, 0, width, INT_MAX), description_flags,
                                                index.data(Qt::DisplayRole).toString());
    parts.description = QRect(left, inside.top(), width, description.height());
    // QRect::bottom() is the last line of pixels inside: a text at 10 with height 20 ends at 29,
    // so the links begin at 30 plus the gap. Their height is rounded up so that a fraction of a
    // pixel is not cut off.
    if (const QTextDocument *links = links_document(index, width))
        parts.links = QRect(left, parts.description.bottom() + 1 + gap, width,
                            qCeil(links->size().height()));
    return parts;
}

// `point` and `cell` share the view's coordinates, while the document counts from its own corner,
// so the links' offset is taken off first. Empty when no link lies there.
QString CourseRowDelegate::link_at(const QRect &cell, const QModelIndex &index,
                                   const QPoint &point) const
{
    const Parts at = parts(cell, index);
    if (!at.links.contains(point))
        return {};
    const QTextDocument *links = links_document(index, at.links.width());
    return links ? links->documentLayout()->anchorAt(point - at.links.topLeft()) : QString();
}

QSize CourseRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int width = cell_width(option);
    // The height is not known yet, so a cell of height 0 is passed; the values used below do not
    // depend on it.
    const Parts at = parts(QRect(0, 0, width, 0), index);
    int bottom = at.row.top() + heading_height;
    if (!index.data(CourseChecklistModel::heading_role).toBool()) {
        const int texts = (at.links.isValid() ? at.links : at.description).bottom() + 1;
        // The box decides when it reaches lower than the text, as it can with a short title and no
        // links. The space above is already in these coordinates, so just the space below is
        // added.
        bottom = std::max(at.box.bottom() + 1, texts) + row_margin;
    }
    const bool last = index.row() == index.model()->rowCount() - 1;
    return {width, bottom + (last ? margin : spacing)};
}

void CourseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const Parts at = parts(option.rect, index);
    painter->save();
    if (index.data(CourseChecklistModel::heading_role).toBool()) {
        painter->fillRect(at.row, ink.heading_ground);
        painter->setPen(ink.heading_text);
        painter->setFont(ink.heading_font);
        painter->drawText(at.description, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }

    painter->fillRect(at.row, ink.lesson_ground);
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink.box_border, 1));
    painter->setBrush(ticked ? ink.ticked_ground : ink.lesson_ground);
    // A pen one pixel wide is centred on its path, so the path is moved in by half a pixel: a box
    // 16 wide at 10 gets lines at 10.5 and 25.5, which fill pixels 10 and 25.
    painter->drawRoundedRect(QRectF(at.box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (ticked && !ink.tick.isNull()) {
        const QSizeF tick = ink.tick.deviceIndependentSize();
        painter->drawPixmap(QPointF(at.box.center()) - QPointF(tick.width(), tick.height()) / 2 +
                                QPointF(0.5, 0.5),
                            ink.tick);
    }
    // The keyboard's place: a dotted line round the current lesson's box.
    if (option.state & QStyle::State_HasFocus) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(ink.lesson_text, 1, Qt::DotLine));
        painter->drawRect(at.box.adjusted(-2, -2, 1, 1));
    }

    painter->setPen(ink.lesson_text);
    painter->setFont(ink.lesson_font);
    painter->drawText(at.description, description_flags, index.data(Qt::DisplayRole).toString());
    if (QTextDocument *links = links_document(index, at.links.width())) {
        painter->translate(at.links.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // The commas between links in the lesson's own colour; each link brings its colour.
        context.palette.setColor(QPalette::Text, ink.lesson_text);
        context.clip = QRectF(QPointF(0, 0), QSizeF(at.links.size()));
        links->documentLayout()->draw(painter, context);
    }
    painter->restore();
}

// Replaces the base class's handling, which looks for the check box where the style puts it rather
// than where parts() does. True tells the view that the event was used.
bool CourseRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        toggle = mouse->button() == Qt::LeftButton &&
                 parts(option.rect, index).box.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

CourseChecklistView::CourseChecklistView(QWidget *parent)
    : QListView(parent), lesson_model(new CourseChecklistModel(this)),
      row_painter(new CourseRowDelegate(this))
{
    setModel(lesson_model);
    setItemDelegate(row_painter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The checklist is always longer than the window; a bar shown as needed would have the rows
    // laid out at both widths.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Row heights depend on the width, so a resize has to lay the rows out anew.
    setResizeMode(QListView::Adjust);
    // Without tracking, moves arrive only while a button is held, and the hand would not show on
    // hovering.
    setMouseTracking(true);
    // The rows stand on the window's own ground, as the checklist's frames did.
    viewport()->setAutoFillBackground(false);
    // A tick is a change of the row's state: a screen reader says "checked" or "not checked"
    // only when it is told of it.
    connect(lesson_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                if (!QAccessible::isActive() || !roles.contains(Qt::CheckStateRole))
                    return;
                QAccessibleInterface *access = QAccessible::queryAccessibleInterface(this);
                QAccessibleTableInterface *table = access ? access->tableInterface() : nullptr;
                if (!table)
                    return;
                // This state names what changed, not the new value, so `checked` is set for
                // unticking as well.
                QAccessible::State changed;
                changed.checked = true;
                for (int row = first.row(); row <= last.row(); ++row) {
                    if (QAccessibleInterface *cell = table->cellAt(row, 0)) {
                        QAccessibleStateChangeEvent event(cell, changed);
                        QAccessible::updateAccessibility(&event);
                    }
                }
            });
}

CourseRowDelegate::Parts CourseChecklistView::parts(int row) const
{
    const QModelIndex index = lesson_model->index(row);
    return index.isValid() ? row_painter->parts(visualRect(index), index) : CourseRowDelegate::Parts{};
}

void CourseChecklistView::toggle(int row)
{
    const QModelIndex index = lesson_model->index(row);
    if (!(lesson_model->flags(index) & Qt::ItemIsUserCheckable))
        return;
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    lesson_model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QModelIndex CourseChecklistView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Headings are passed over: the keyboard goes from lesson to lesson.
    QModelIndex next = QListView::moveCursor(action, modifiers);
    if (!next.isValid() || !lesson_model->is_heading(next.row()))
        return next;
    const int from = currentIndex().isValid() ? currentIndex().row() : -1;
    // The search goes on in the direction of the move: down from 4 to a heading at 5 gives 6 if
    // that is a lesson. With no current row `from` is -1 and it goes down.
    const int step = next.row() < from ? -1 : 1;
    for (int row = next.row(); row >= 0 && row < lesson_model->rowCount(); row += step) {
        if (!lesson_model->is_heading(row))
            return lesson_model->index(row);
    }
    // Nothing that way, so the search turns round. Up from lesson 1 to a heading at 0 ends at
    // lesson 1 again, and the cursor stays.
    for (int row = next.row(); row >= 0 && row < lesson_model->rowCount(); row -= step) {
        if (!lesson_model->is_heading(row))
            return lesson_model->index(row);
    }
    return currentIndex();
}

QString CourseChecklistView::link_at(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? row_painter->link_at(visualRect(index), index, point) : QString();
}

void CourseChecklistView::mousePressEvent(QMouseEvent *event)
{
    pressed_link = event->button() == Qt::LeftButton ? link_at(event->position().toPoint())
                                                     : QString();
    QListView::mousePressEvent(event);
}

void CourseChecklistView::mouseMoveEvent(QMouseEvent *event)
{
    // The pointing hand over a link, as over a label's links.
    show_pointing_hand(viewport(), !link_at(event->position().toPoint()).isEmpty());
    QListView::mouseMoveEvent(event);
}

void CourseChecklistView::mouseReleaseEvent(QMouseEvent *event)
{
    const QString link = event->button() == Qt::LeftButton
                             ? link_at(event->position().toPoint())
                             : QString();
    // Press and release must hit the same link, so dragging off a link cancels the click.
    const bool activated = !link.isEmpty() && link == pressed_link;
    pressed_link.clear();
    QListView::mouseReleaseEvent(event);
    // Sent last, when pressed_link is cleared and the view has finished with the event; `link` is
    // a local copy.
    if (activated)
        Q_EMIT link_activated(link);
}

void CourseChecklistView::leaveEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the hand is taken back here.
    viewport()->unsetCursor();
    QListView::leaveEvent(event);
}

} // namespace orvane
