#include "main_window/start_up.h"

#include <QApplication>

#include "main_window/about_window.h"

namespace vx {

StartUp::StartUp(AppState& state, Services services) : splash_(std::make_unique<FrmSplash>()) {
    splash_->show();
    QApplication::processEvents();
    // Building and loading the window take the longest; both happen while
    // the splash is up, unseen, so that the window only has to appear when
    // the timer fires. The splash then stays 500 ms over the shown window.
    form_ = std::make_unique<Form1>(state, services);
    form_->load();
    form_->ensurePolished();
    form_->winId();
    connect(splash_->Timer1(), &QTimer::timeout, this, [this] {
        splash_->Timer2()->start();
        form_->show();
        emit shown();
    });
    connect(splash_->Timer2(), &QTimer::timeout, splash_.get(), [this] { splash_->close(); });
}

StartUp::~StartUp() = default;

}  // namespace vx
