// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/window_context.h"

#include <QKeyEvent>

#include "ui/widgets/control_events.h"

namespace vx {

void park_on_enter(FocusParking& focus, QWidget* box) {
    // focus is captured by reference, so it must outlive box's key handler.
    events::on_key_press(box, [&focus](QKeyEvent& e) {
        // Keys other than Enter return false at once.
        if (!events::is_enter(e)) return false;
        focus.park_focus();
        return true;
    });
}

}  // namespace vx
