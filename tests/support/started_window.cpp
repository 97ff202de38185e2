// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/started_window.h"

#include <QApplication>
#include <QTest>

namespace vx::test {

// The prepare callback runs before Form1 is built, so files it writes into the temporary folder
// are already there when load() reads them.
StartedWindow::StartedWindow(std::function<void(const QString&)> prepare) {
    state.app_path = dir.path();
    state.data_path = dir.filePath("data");
    if (prepare) prepare(dir.path());
    // The window gets the recorders and the virtual pump in place of real message boxes, file
    // dialogs and clock.
    form_ = std::make_unique<Form1>(state, Services{messages, dialogs, pump, &events});
    form_->load();
    form_->show();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    (void)QTest::qWaitForWindowActive(form_.get(), 2000);
}

StartedWindow::~StartedWindow() = default;

void StartedWindow::focus(const QString& name) {
    form_->control(name)->setFocus(Qt::OtherFocusReason);
}

void StartedWindow::leave() { form_->park_focus(); }

// Each round waits at most 50 ms for events; the loop does not return while the programmer stays
// busy.
void StartedWindow::wait_for_box() {
    while (form_->programmer().busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Focusing first runs GotFocus; select-all and Delete make the typing replace the old text;
// leaving runs LostFocus, where the field is stored.
void StartedWindow::type_into(const QString& name, const QString& text) {
    focus(name);
    auto* e = edit(name);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    leave();
}

}  // namespace vx::test
