// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/modal_dialogs.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace vx::test {

namespace {

QDialog* shown_dialog(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == name && d->isVisible())
            return d;
    return nullptr;
}

// Each try is a zero-delay timer, so it runs inside whatever event loop is spinning, including the
// modal dialog's own exec loop; while no visible dialog has that objectName it queues itself
// again, at most tries_left more times.
void look_for(const QString& name, std::function<void(QDialog&)> drive,
              std::shared_ptr<bool> ran, int tries_left) {
    QTimer::singleShot(0, [=] {
        QDialog* d = shown_dialog(name);
        if (!d) {
            if (tries_left > 0) look_for(name, drive, ran, tries_left - 1);
            return;
        }
        *ran = true;
        // An exception from drive becomes a test failure instead of leaving through the event
        // loop; afterwards a dialog still visible is rejected, so its modal loop ends and the
        // click that opened it returns.
        try {
            drive(*d);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "driving " << name.toStdString() << ": " << e.what();
        }
        if (d->isVisible()) d->reject();
    });
}

}  // namespace

std::shared_ptr<bool> when_shown(const QString& name, std::function<void(QDialog&)> drive) {
    auto ran = std::make_shared<bool>(false);
    look_for(name, std::move(drive), ran, 50);
    return ran;
}

}  // namespace vx::test
