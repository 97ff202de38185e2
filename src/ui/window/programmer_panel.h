// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of the programmer link: the "Link" button with the
// connection dialog, the transfer dialog of the Pager commands, and the
// Help menu's firmware query.

#include <QObject>

#include "link/link_ports.h"
#include "link/programmer_link.h"
#include "ui/window/app_state.h"

namespace vx {

class Form1;
class CapcodePanel;
class FrequencyPanel;
class SimulatedProgrammer;

class ProgrammerPanel : public QObject {
    Q_OBJECT
public:
    ProgrammerPanel(Form1& form, FrequencyPanel& frequency, CapcodePanel& capcodes);
    ~ProgrammerPanel() override;

    /// The "Link" button.
    void link_clicked();
    /// Shows the transfer dialog for a Pager command, modally. typed holds
    /// the prompt texts as typed while the image holds the pager's own.
    void show_transfer_dialog(TransferKind kind, const ConfigImage* typed = nullptr);
    /// Help > Check Firmware.
    void check_firmware();

    /// The link to the programmer on the chosen port (com_port), telling
    /// the user through messages (the window's by default).
    ProgrammerLink link();
    ProgrammerLink link(Messages& messages);
    /// The ports by name, and the port list of the connection dialog.
    LinkPorts& ports() { return ports_; }
    /// The simulated programmer of port "SIM"; made on first use with the
    /// window's image (at start-up: the start image) on both banks.
    SimulatedProgrammer& simulator() { return ports_.simulator(); }

private:
    Form1& form_;
    FrequencyPanel& frequency_;
    CapcodePanel& capcodes_;
    LinkPorts ports_;
};

}  // namespace vx
