#pragma once

#include <QPushButton>

namespace orvane {

// A push button with the object name tests and style sheets find it by.
inline QPushButton *named_button(QWidget *parent, const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace orvane
