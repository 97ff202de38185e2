// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letting pending window events run in the middle of a handler: the
// contrast preview repaints while the slider is dragged, and the entry
// the focus left is stored before a Pager command goes on.

namespace vx {

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void process_events() = 0;
};

/// The application's own event loop.
WindowEvents& qt_window_events();

}  // namespace vx
