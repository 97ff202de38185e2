// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/start_up.h"

#include <QApplication>

#include "core/files/data_folder.h"
#include "ui/dialogs/about_window.h"
#include "ui/window/programmer_panel.h"

namespace vx {

AppState window_state(const LinkOptions& link) { return AppState(link, user_data_path()); }

StartUp::StartUp(AppState& state, Services services) : splash_(std::make_unique<FrmSplash>()) {
    splash_->show();
    QApplication::processEvents();
    // The timers are wired before the load: a message during the load (a
    // default.tbl refused or unreadable) keeps the user past the first
    // timer, and the window must still appear once the load is done.
    connect(splash_->Timer1(), &QTimer::timeout, this, [this] {
        timer1_fired_ = true;
        if (loaded_) show_window();
    });
    connect(splash_->Timer2(), &QTimer::timeout, splash_.get(), [this] { splash_->close(); });
    // Building and loading the window take the longest; both happen while
    // the splash is up, unseen, so that the window only has to appear when
    // the timer fires. The splash then stays 500 ms over the shown window.
    form_ = std::make_unique<Form1>(state, services);
    form_->load();
    // Each simulated pager starts with the program's start image in both
    // banks, so that a read or verify right away agrees with the window.
    for (const QString& name : state.link_options.simulated_ports()) form_->programmer().simulator(name);
    form_->ensurePolished();
    form_->winId();
    loaded_ = true;
    // The timer already fired: show on the next turn of the event loop, so
    // that whoever made this object can still hear shown().
    if (timer1_fired_) QTimer::singleShot(0, this, [this] { show_window(); });
}

StartUp::~StartUp() = default;

void StartUp::show_window() {
    splash_->Timer2()->start();
    form_->fit_to_screen();
    form_->show();
    emit shown();
}

}  // namespace vx
