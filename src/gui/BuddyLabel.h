#pragma once
// A caption that names the control it stands before: its Alt letter moves the focus there, and
// screen readers say it as the control's name.

#include <QLabel>

namespace gui {

inline QLabel *BuddyLabel(QWidget *owner, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, owner);
    label->setBuddy(buddy);
    return label;
}

} // namespace gui
