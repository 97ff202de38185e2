// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaching the "Pager Program" dialog from a test while a Pager command
// holds it open modally.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/dialogs/form2_dialog.h"

namespace vx::test {

/// The transfer dialog if one is shown.
inline Form2* shown_form2() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Form2*>(w); d && d->isVisible()) return d;
    return nullptr;
}

/// Clicks one of the dialog's buttons and lets the dialog's loop run until
/// the operation it started has ended and the window has taken its outcome.
inline void click_and_wait(Form2& d, const char* name) {
    d.findChild<QPushButton*>(name)->click();
    while (d.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

/// Once the dialog is shown and idle (its activation done), runs script on
/// it. The returned flag turns true when the script has run.
inline std::shared_ptr<bool> when_form2_idle(std::function<void(Form2&)> script) {
    auto ran = std::make_shared<bool>(false);
    auto look = std::make_shared<std::function<void(int)>>();
    *look = [=](int tries_left) {
        QTimer::singleShot(0, [=] {
            Form2* d = shown_form2();
            if (d && !d->busy() && d->findChild<QWidget*>("cmdWrite")->isVisible()) {
                *ran = true;
                script(*d);
                *look = nullptr;  // the chain ends here
                return;
            }
            if (tries_left > 0 && *look) (*look)(tries_left - 1);
        });
    };
    (*look)(200);
    return ran;
}

}  // namespace vx::test
