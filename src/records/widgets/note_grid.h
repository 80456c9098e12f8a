#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace orvane {

// What one card of Jotwell's grid shows: the title and the content, each already cut.
struct NoteCardText
{
    QString title;
    QString content;
};

// The cards of the grid, three to a row: the card at position p sits in row p / 3, column p % 3.
// The cells after the last card of the last row are empty (no flags, no data).
class NoteGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 3;
    static constexpr int content_role = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void set_cards(std::vector<NoteCardText> cards);
    int card_count() const { return int(texts.size()); }
    // The position of the card in `index`, or -1 for an empty cell.
    int position(const QModelIndex &index) const;
    QModelIndex card_index(int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<NoteCardText> texts;
};

// Paints a card in its cell: a framed box in the card colours, the title in bold 11 points over
// the content in 9 points, both word-wrapped. Only the cells on the screen are ever painted, so a
// grid of any length costs what its first screen costs.
class NoteCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Colours
    {
        QColor background;
        QColor text;
        QColor border;

        bool operator==(const Colours &) const = default;
    };

    // The space between two cards, as the grid of framed boxes had it.
    static constexpr int spacing = 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    void set_colours(const Colours &colours) { ink = colours; }
    const Colours &colours() const { return ink; }
    // The card inside its cell: half the spacing all round.
    static QRect card_rect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    Colours ink;
};

// Jotwell's grid: a table of cards that lays out and paints only the rows it shows. A press on a
// card, or Return, Enter or Space on the current one, reports the card's position.
class NoteGridView : public QTableView
{
    Q_OBJECT

public:
    // Cards grow with the room the grid has, between these heights.
    static constexpr int min_card_height = 120;
    static constexpr int max_card_height = 150;

    explicit NoteGridView(QWidget *parent = nullptr);

    NoteGridModel *cards() const { return card_model; }
    NoteCardDelegate *painter() const { return card_painter; }
    // The position of the card under `point` (viewport coordinates), or -1 off every card.
    int card_at(const QPoint &point) const;
    // The card at `position` in viewport coordinates, as it is painted.
    QRect card_rect(int position) const;

Q_SIGNALS:
    void card_pressed(int position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit_rows();

    NoteGridModel *card_model;
    NoteCardDelegate *card_painter;
};

} // namespace orvane
