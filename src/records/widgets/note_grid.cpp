/*
 * Shows notes as framed cards in a table: the model lays a flat list of texts out over a fixed
 * number of columns, the delegate paints each card, and the view turns clicks and keys into
 * card_pressed with the card's position. Positions in the flat list are what the outside sees, and
 * position and card_index convert between them and table cells. New cards reset the model, which
 * makes the view fit its row heights again, as a resize does. Cells left over in the last row are
 * no cards and are neither painted nor pressed.
 */
#include "records/widgets/note_grid.h"

#include "records/widgets/pointing_hand.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvane {

// The reset tells attached views to drop their old indexes, and its end triggers fit_rows, so the
// texts must be in place before endResetModel.
void NoteGridModel::set_cards(std::vector<NoteCardText> cards)
{
    beginResetModel();
    texts = std::move(cards);
    endResetModel();
}

// Counts row by row: with 3 columns, row 2, column 1 is card 7. Gives -1 for an invalid index, one
// of another model, or a cell past the last card.
int NoteGridModel::position(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const int at = index.row() * columns + index.column();
    return at < card_count() ? at : -1;
}

// The reverse of position: with 3 columns, card 7 is at row 7 / 3 = 2, column 7 % 3 = 1. Out of
// range gives an invalid index.
QModelIndex NoteGridModel::card_index(int position) const
{
    if (position < 0 || position >= card_count())
        return {};
    return index(position / columns, position % columns);
}

int NoteGridModel::rowCount(const QModelIndex &parent) const
{
    // Rounds up so a part-filled row counts: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows, and
    // no cards give 0. Cards have no children, hence 0 under a valid parent.
    return parent.isValid() ? 0 : (card_count() + columns - 1) / columns;
}

int NoteGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant NoteGridModel::data(const QModelIndex &index, int role) const
{
    const int at = position(index);
    if (at < 0)
        return {};
    const NoteCardText &card = texts[std::size_t(at)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return card.title;
    case content_role:
    case Qt::AccessibleDescriptionRole:
        return card.content;
    default:
        return {};
    }
}

Qt::ItemFlags NoteGridModel::flags(const QModelIndex &index) const
{
    // A leftover cell gets no flags, so it cannot be selected, and paint recognises it by the
    // missing enabled flag.
    return position(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Takes half the spacing off each side, with the odd pixel going right and below: a spacing of 7
// takes 3 and 4, so neighbouring cards are still 7 apart. Painting and hit testing both use this,
// which keeps the clickable area equal to the drawn one.
QRect NoteCardDelegate::card_rect(const QRect &cell)
{
    const int half = spacing / 2;
    return cell.adjusted(half, half, -(spacing - half), -(spacing - half));
}

void NoteCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!(index.flags() & Qt::ItemIsEnabled))
        return;
    const QRect card = card_rect(option.rect);
    painter->save();
    // Text too long for the card is cut off at its edge instead of running into the next one;
    // restore at the end lifts the clip for the next cell.
    painter->setClipRect(card);
    painter->fillRect(card, ink.background);
    // The current card carries a second line inside its frame, so the keyboard's place shows.
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(ink.border, 1));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
    // shrunk by one to stay inside the clip.
    painter->drawRect(card.adjusted(0, 0, -1, -1));
    if (current) {
        painter->setPen(QPen(ink.text, 1));
        painter->drawRect(card.adjusted(1, 1, -2, -2));
    }

    // The margins and the space between the two texts of a box laid out by the style.
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    // A style may answer with a negative value when it has no single figure, and there may be no
    // widget to ask; both cases use the fallback.
    const auto metric = [style](QStyle::PixelMetric which, int fallback) {
        const int value = style ? style->pixelMetric(which) : -1;
        return value >= 0 ? value : fallback;
    };
    // The extra 1 makes room for the frame line: with the fallback of 9 the text starts 10 pixels
    // in.
    const int margin = 1 + metric(QStyle::PM_LayoutLeftMargin, 9);
    const int gap = metric(QStyle::PM_LayoutVerticalSpacing, 6);
    QRect text = card.adjusted(margin, margin, -margin, -margin);
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    painter->setPen(ink.text);
    QFont title_font = option.font;
    title_font.setPointSize(11);
    title_font.setBold(true);
    painter->setFont(title_font);
    QRect used;
    painter->drawText(text, flags, index.data(Qt::DisplayRole).toString(), &used);
    // Moves the top below the title as actually wrapped. At least one line's height is kept, so an
    // empty title does not pull the content up.
    text.setTop(text.top() + std::max(used.height(), QFontMetrics(title_font).height()) + gap);

    QFont content_font = option.font;
    content_font.setPointSize(9);
    painter->setFont(content_font);
    painter->drawText(text, flags, index.data(NoteGridModel::content_role).toString());
    painter->restore();
}

NoteGridView::NoteGridView(QWidget *parent)
    : QTableView(parent), card_model(new NoteGridModel(this)), card_painter(new NoteCardDelegate(this))
{
    setModel(card_model);
    setItemDelegate(card_painter);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    // The columns share the whole width, so no sideways scroll bar is needed.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    // Row heights are set by fit_rows alone, not by the user or the contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(min_card_height + NoteCardDelegate::spacing);
    verticalHeader()->setDefaultSectionSize(min_card_height + NoteCardDelegate::spacing);
    // The cards stand on the ground the window gives the grid, as framed boxes did.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Without tracking, move events arrive only while a button is held, and the pointer would not
    // change on hovering.
    setMouseTracking(true);
    connect(card_model, &QAbstractItemModel::modelReset, this, &NoteGridView::fit_rows);
}

// The cell under the point is not enough: a point in the spacing around a card gives -1.
int NoteGridView::card_at(const QPoint &point) const
{
    const int at = card_model->position(indexAt(point));
    return at >= 0 && card_rect(at).contains(point) ? at : -1;
}

QRect NoteGridView::card_rect(int position) const
{
    const QModelIndex index = card_model->card_index(position);
    return index.isValid() ? NoteCardDelegate::card_rect(visualRect(index)) : QRect();
}

void NoteGridView::mousePressEvent(QMouseEvent *event)
{
    const int at = card_at(event->position().toPoint());
    QTableView::mousePressEvent(event);
    // Sent after the table's own handling, so the pressed card is already the current one when
    // listeners hear of it. Other buttons only get that handling.
    if (at >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT card_pressed(at);
}

void NoteGridView::mouseMoveEvent(QMouseEvent *event)
{
    // The pointing hand over a card, the plain pointer between cards.
    show_pointing_hand(viewport(), card_at(event->position().toPoint()) >= 0);
    QTableView::mouseMoveEvent(event);
}

void NoteGridView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no current card the position is -1, and the key goes on to the table like any
        // other.
        if (const int at = card_model->position(currentIndex()); at >= 0) {
            Q_EMIT card_pressed(at);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void NoteGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fit_rows();
}

void NoteGridView::fit_rows()
{
    // A short grid lets its cards grow into the room it has, up to the tallest card; a long one
    // keeps them at the shortest and scrolls.
    const int rows = card_model->rowCount();
    // Divides the height among the rows: 600 pixels, 2 rows and a spacing of 10 leave 290 for a
    // card before clamping. The check for no rows avoids a division by zero.
    const int room = rows > 0 ? viewport()->height() / rows - NoteCardDelegate::spacing : 0;
    const int height = std::clamp(room, min_card_height, max_card_height);
    // The section includes the spacing that card_rect takes off again, so the card itself ends up
    // at `height`.
    verticalHeader()->setDefaultSectionSize(height + NoteCardDelegate::spacing);
}

} // namespace orvane
