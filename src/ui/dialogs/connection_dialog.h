// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form3, "Connection": the technician picks the port the VX800 is on, and OK
// tries the link up to 30 times, animating "Connection......" meanwhile,
// until the box acknowledges a link test, the attempts run out, or Cancel.

#include <QDialog>

#include "core/messages.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vx {

class Form1;
class ProgrammerLink;
class ProgrammerPanel;

/// Connection attempts before "Connection Fail !".
inline constexpr int connection_attempts = 30;
/// Pause after a failed attempt.
inline constexpr int failed_attempt_wait_ms = 500;

class Form3 : public QDialog {
    Q_OBJECT
public:
    /// messages: where the dialog tells its outcome.
    Form3(Form1& form, ProgrammerPanel& programmer, Messages& messages);
    /// The last connection loop ended with the box answering.
    bool connected() const { return connected_; }

    /// Fills cboCOM with the ports and preselects one.
    void list_com_ports();
    /// One connection attempt on the open port.
    bool Link1(ProgrammerLink& link);

    /// OK: the connection loop.
    void Command2_click();
    /// Cancel: ends the loop before its next attempt.
    void Command1_click() { cancel_ = true; }

    /// Closing while the loop runs only cancels it; the loop closes the
    /// dialog when it ends.
    void done(int result) override;

private:
    /// The dialog's unload: back to its first look, and the port closed.
    void unload();

    Form1& form_;
    ProgrammerPanel& programmer_;
    QLabel* Label2_;
    QComboBox* cboCOM_;
    QPushButton* Command2_;
    QPushButton* Command1_;
    QLabel* Label1_;
    QLabel* lblReason_;
    Messages& messages_;
    bool connected_ = false;
    int attempts_ = 0;
    int dots_ = 0;
    bool cancel_ = false;
    bool running_ = false;
};

}  // namespace vx
