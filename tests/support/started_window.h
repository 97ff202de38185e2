// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window as the program starts it: built, loaded, shown and active,
// with recorders in place of message boxes and file dialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "ui/context/app_state.h"
#include "ui/context/window_events.h"
#include "ui/window/form1.h"
#include "support/file_dialogs.h"
#include "ui/window/programmer_panel.h"
#include "support/recorders.h"

namespace vx::test {

/// The window's own pauses through the test's clock, whose hook sees them.
class PumpedEvents : public WindowEvents {
public:
    explicit PumpedEvents(VirtualPump& pump) : pump_(pump) {}
    void process_events() override { pump_.process_events(); }

private:
    VirtualPump& pump_;
};

class StartedWindow {
public:
    /// Starts the window with app_path in a fresh temporary folder (no
    /// default.tbl); prepare may put files there before the load.
    explicit StartedWindow(std::function<void(const QString& app_path)> prepare = {});
    ~StartedWindow();

    Form1& form() { return *form_; }
    /// The image, for a test to set bytes up in as a file or a pager could
    /// have left them. Such bytes are not told to the window's views; the
    /// window's own stores always are.
    ConfigImage& image() { return const_cast<ConfigImage&>(state.doc.image()); }
    template <class T>
    T* ctl(const QString& name) {
        return form_->ctl<T>(name);
    }
    QCheckBox* check(const QString& name) { return ctl<QCheckBox>(name); }
    QComboBox* list(const QString& name) { return ctl<QComboBox>(name); }
    QLineEdit* edit(const QString& name) { return ctl<QLineEdit>(name); }
    /// One of the window's page editors (they are the window's children).
    template <class P>
    P& editor() {
        auto* p = form_->findChild<P*>(QString(), Qt::FindDirectChildrenOnly);
        if (!p) throw std::logic_error("the window has no such editor");
        return *p;
    }

    /// Gives the control the focus as a user would (GotFocus runs).
    void focus(const QString& name);
    /// Moves the focus to the page background (LostFocus of the field runs).
    void leave();
    /// Focuses the field, replaces its text by typing, and leaves it.
    void type_into(const QString& name, const QString& text);
    /// Lets the window's events run until the operation it started outside
    /// a dialog (Link's test, Check Firmware) has ended and been taken.
    void wait_for_box();

    QTemporaryDir dir;
    AppState state;
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    VirtualPump pump;
    PumpedEvents events{pump};

private:
    std::unique_ptr<Form1> form_;
};

}  // namespace vx::test
