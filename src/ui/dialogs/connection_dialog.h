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
class Programmer;
class ProgrammerPanel;

class Form3 : public QDialog {
    Q_OBJECT
public:
    /// The loop runs on the box of the chosen port; the box tells its
    /// outcome through the window's messages.
    Form3(Form1& form, ProgrammerPanel& programmer);
    /// The last connection loop ended with the box answering.
    bool connected() const { return connected_; }

    /// Fills cboCOM with the ports and preselects one.
    void list_com_ports();
    /// OK: the connection loop, on the chosen port's box.
    void Command2_click();
    /// Cancel: ends the loop before its next attempt.
    void Command1_click();

    /// Closing while the loop runs only cancels it; the loop closes the
    /// dialog when it ends.
    void done(int result) override;

private:
    /// The dialog's unload: back to its first look (the loop closed the port).
    void unload();

    Form1& form_;
    ProgrammerPanel& programmer_;
    QLabel* Label2_;
    QComboBox* cboCOM_;
    QPushButton* Command2_;
    QPushButton* Command1_;
    QLabel* Label1_;
    QLabel* lblReason_;
    bool connected_ = false;
    /// The box whose loop runs, if one does.
    Programmer* running_ = nullptr;
};

}  // namespace vx
