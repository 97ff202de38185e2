// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form3, "Connection": the technician picks the port the VX800 is on, and OK
// tries the link up to 30 times, animating "Connection......" meanwhile,
// until the box acknowledges a link test, the attempts run out, or Cancel.

#include <QDialog>

#include "link/outcome.h"
#include "link/port_list.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vx {

class Programmer;

/// What the connection dialog needs of the main window.
class ConnectionWindow {
public:
    virtual ~ConnectionWindow() = default;
    /// The ports to offer, and which one to preselect.
    virtual PortList list_com_ports() = 0;
    /// The port the technician chose becomes the window's port: its box,
    /// which tells what it finds through the window's messages.
    virtual Programmer& choose_port(const QString& port) = 0;
    /// The connection loop ended (the Pager menu opens if the box answered).
    virtual void connection_ended(const Outcome& outcome) = 0;
};

class Form3 : public QDialog {
    Q_OBJECT
public:
    /// The loop runs on the box of the chosen port.
    Form3(QWidget* parent, ConnectionWindow& window);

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

    ConnectionWindow& window_;
    QLabel* Label2_;
    QComboBox* cboCOM_;
    QPushButton* Command2_;
    QPushButton* Command1_;
    QLabel* Label1_;
    QLabel* lblReason_;
    /// The box whose loop runs, if one does.
    Programmer* running_ = nullptr;
};

}  // namespace vx
