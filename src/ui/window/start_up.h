// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start: the splash shows at once; the main window is built
// behind it, loads and shows when the splash's first timer fires (500 ms),
// and the splash closes 500 ms after that.

#include <QObject>
#include <memory>

#include "ui/window/form1.h"

namespace vx {

class FrmSplash;

/// The state the window starts with: the ports the options name, and the
/// user's data folder, where every read, write and verify of the window
/// leaves its backup and its row of the programming log.
AppState window_state(const LinkOptions& link);

class StartUp : public QObject {
    Q_OBJECT
public:
    StartUp(AppState& state, Services services);
    ~StartUp() override;

    Form1& form() { return *form_; }

signals:
    /// The main window has loaded and is shown.
    void shown();

private:
    void show_window();

    std::unique_ptr<FrmSplash> splash_;
    std::unique_ptr<Form1> form_;
    bool loaded_ = false;
    bool timer1_fired_ = false;
};

}  // namespace vx
