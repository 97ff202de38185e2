// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window context: what the pages, their editors and the dialogs may use
// of the main window, as narrow parts. Each editor and dialog is given the
// parts it needs when it is made; none of them sees the main window itself.

#include "core/live_document.h"
#include "core/messages.h"
#include "link/pump.h"
#include "ui/context/file_dialogs.h"
#include "ui/context/window_events.h"

class QWidget;

namespace vx {

/// Focus parking: giving the page background the focus makes the entry
/// field the user leaves check and store its entry.
class FocusParking {
public:
    virtual ~FocusParking() = default;
    virtual void park_focus() = 0;
};

/// Enter in an entry box only parks the focus, which makes the box check
/// and store its entry.
void park_on_enter(FocusParking& focus, QWidget* box);

/// The window's controls as a whole.
class WindowRefresh {
public:
    virtual ~WindowRefresh() = default;
    /// Refreshes every control from the document.
    virtual void init_ctl() = 0;
    /// Puts every control back, without running a single handler, into the
    /// state it shows right after start-up, so that an image loaded next is
    /// shown from the same state every time.
    virtual void show_start_state_quietly() = 0;
};

/// Everything of the context, as the main window hands it out.
struct WindowContext {
    LiveDocument& document;
    Messages& messages;
    FileDialogs& file_dialogs;
    FocusParking& focus;
    WindowRefresh& refresh;
    /// The clock of the boxes' waits.
    Pump& pump;
    /// Lets pending window events run (previews, a field's entry stored).
    WindowEvents& events;
};

}  // namespace vx
