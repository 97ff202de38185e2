// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of the programmer boxes: the "Link" button with
// the connection dialog, the transfer dialog of the Pager commands, and the
// Help menu's firmware query. Each runs on the box of the chosen port
// (com_port), on the box's own thread; the window stays alive meanwhile.

#include <QObject>
#include <memory>

#include "link/boxes.h"
#include "link/outcome.h"

namespace vx {

class Form1;
class CapcodePanel;
class FrequencyPanel;
class Programmer;
class SimulatedProgrammer;

class ProgrammerPanel : public QObject {
    Q_OBJECT
public:
    ProgrammerPanel(Form1& form, FrequencyPanel& frequency, CapcodePanel& capcodes);
    ~ProgrammerPanel() override;

    /// The "Link" button.
    void link_clicked();
    /// Shows the transfer dialog for a Pager command, modally.
    void show_transfer_dialog(TransferKind kind);
    /// Help > Check Firmware.
    void check_firmware();
    /// Pager > Program From List...: pagers from a plan, on the boxes chosen.
    void program_from_list();

    /// The box on the chosen port (com_port), its messages shown by the window.
    Programmer& box();
    Programmer& box(const QString& port);
    /// The boxes by port name, and the port list of the connection dialog.
    Boxes& boxes() { return *boxes_; }
    /// The simulated box of port "SIM" (or "SIM1" ...); made on first use
    /// with the window's image (at start-up: the start image) on both banks.
    SimulatedProgrammer& simulator(const QString& name = simulator_port_name) {
        return boxes_->simulator(name);
    }

private:
    /// The window takes what an operation brought.
    void take(const Outcome& outcome);

    Form1& form_;
    FrequencyPanel& frequency_;
    CapcodePanel& capcodes_;
    std::unique_ptr<Boxes> boxes_;
};

}  // namespace vx
