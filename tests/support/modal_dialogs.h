// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving a modal dialog from a test: the dialog runs its own event loop, so
// the test hands over what to do with it before the click that opens it.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace vx::test {

/// When the modal dialog named name is shown, runs drive on it and then
/// closes it if drive left it open. The returned flag turns true once drive
/// has run.
std::shared_ptr<bool> when_shown(const QString& name, std::function<void(QDialog&)> drive);

/// The child of a dialog by name; fails the test when it is missing.
template <class T>
T* child(QDialog& dialog, const QString& name) {
    T* w = dialog.findChild<T*>(name);
    if (!w) throw std::runtime_error("dialog has no " + name.toStdString());
    return w;
}

}  // namespace vx::test
