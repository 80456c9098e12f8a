#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace orvane {

// Qt's own drop-down list draws its entries in the box's text colour and ignores the style
// sheet's list rule, which leaves white entries on a white list; a styled delegate draws them
// as the sheet says. Call it on every drop-down of a styled window.
inline void use_styled_list(QComboBox *combo)
{
    combo->setItemDelegate(new QStyledItemDelegate(combo));
}

} // namespace orvane
