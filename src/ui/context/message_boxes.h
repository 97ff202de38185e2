// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's message boxes: everything the user is told or asked, shown
// in a box of the system's look with the program's exact texts. Tests put
// a recorder in their place.

#include <QString>

#include "core/messages.h"

class QWidget;

namespace vx {

/// The width a message box's title needs in its title bar, the bar's
/// buttons and icon included.
int message_title_room(const QWidget& box);

/// The program's message boxes.
class MessageBoxes : public Messages {
public:
    void show(const QString& text, MsgIcon icon) override;
    bool ask_yes_no(const QString& text, MsgIcon icon) override;
};

}  // namespace vx
