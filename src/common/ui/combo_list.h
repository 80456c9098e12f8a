#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace orvane {

// The entries of a styled drop-down list as the sheet colours them. The list marks its current
// entry by the selection already; the style's keyboard-focus frame, a tinted fill laid over the
// entry, would dull both its text and its ground below a readable contrast.
class StyledListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// Qt's own drop-down list draws its entries in the box's text colour and ignores the style
// sheet's list rule, which leaves white entries on a white list; a styled delegate draws them
// as the sheet says. Call it on every drop-down of a styled window.
inline void use_styled_list(QComboBox *combo)
{
    combo->setItemDelegate(new StyledListDelegate(combo));
}

} // namespace orvane
