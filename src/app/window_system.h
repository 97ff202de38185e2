// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window needs a display. Without one (over SSH, in a container, in a
// service) Qt would print its plugin diagnostics and abort; the program
// says instead that the window needs a display, points to the commands,
// which need none, and ends with the usage status 2.

#include <QString>

namespace vx {

/// The exit status when the window cannot be shown.
constexpr int no_display_status = 2;

/// The message for a window that cannot be shown, `reason` being why.
QString no_display_text(const QString& reason);

/// Why no window can be shown before the window system is even tried: no
/// display in the environment (DISPLAY, WAYLAND_DISPLAY) and no window
/// system named (QT_QPA_PLATFORM, or Qt's -platform or -display option
/// when `named_on_command_line`). Empty when the window system may start.
QString missing_display(bool named_on_command_line);

/// While it is held, a window system that cannot start (no display where
/// one was named, a platform plugin that does not load) ends the program
/// with no_display_text and no_display_status instead of Qt's abort. Qt's
/// other messages meanwhile are held back and passed on, as Qt would have
/// printed them, once the window system has started. Hold it around the
/// QApplication's construction only.
class WindowSystemStart {
public:
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

    /// The window system has started: Qt's messages go where they went.
    void started();

private:
    bool watching_ = true;
};

}  // namespace vx
