// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of the programmer boxes: the "Link" button with
// the connection dialog, the transfer dialog of the Pager commands, and the
// Help menu's firmware query. Each runs on the box of the chosen port
// (com_port), on the box's own thread; the window stays alive meanwhile.

#include <QObject>
#include <QPointer>
#include <memory>

#include "link/boxes.h"
#include "link/outcome.h"
#include "ui/context/app_state.h"
#include "ui/context/messages_over.h"
#include "ui/context/window_context.h"
#include "ui/dialogs/connection_dialog.h"

class QWidget;

namespace vx {

class CapcodePanel;
class FrequencyPanel;
class ListWindow;
class ProgramListDialog;
class Programmer;
class SafetyNet;
class SimulatedProgrammer;

/// What the programmer's side needs of the main window itself.
class PagerWindow {
public:
    virtual ~PagerWindow() = default;
    /// The window the dialogs sit on; it takes the keyboard again after a
    /// transfer.
    virtual QWidget* window_widget() = 0;
    /// Write mode is selected (a write is refused in Modify mode).
    virtual bool write_mode() const = 0;
    virtual bool pager_menu_enabled() const = 0;
    virtual void set_pager_menu_enabled(bool on) = 0;
};

class ProgrammerPanel : public QObject, private ConnectionWindow {
    Q_OBJECT
public:
    ProgrammerPanel(AppState& state, const WindowContext& context, PagerWindow& window,
                    FrequencyPanel& frequency, CapcodePanel& capcodes, SafetyNet& net,
                    QObject* parent);
    ~ProgrammerPanel() override;

    /// The "Link" button.
    void link_clicked();
    /// Shows the transfer dialog for a Pager command, modally.
    void show_transfer_dialog(TransferKind kind);
    /// Help > Check Firmware.
    void check_firmware();
    /// Pager > Program From List...: pagers from a plan, on the boxes
    /// chosen, in a window beside the main window (the one already open,
    /// when there is one).
    void program_from_list();
    /// The window of Program From List, while there is one.
    ProgramListDialog* program_list() const;
    /// An operation the window started outside a dialog (the link test,
    /// the firmware query) has not ended yet.
    bool busy() const { return busy_; }

    /// The box on the chosen port (com_port), its messages shown by the window.
    Programmer& box();
    Programmer& box(const QString& port);
    /// The simulated box of port "SIM" (or "SIM1" ...); made on first use
    /// with the window's image (at start-up: the start image) on both banks.
    SimulatedProgrammer& simulator(const QString& name = simulator_port_name) {
        return boxes_->simulator(name);
    }

private:
    /// The window takes what an operation brought.
    void take(const Outcome& outcome);
    /// Starts an operation on the chosen port's box, outside a dialog; then
    /// sees its outcome. False when one is already under way.
    bool start(const std::function<bool(Programmer&)>& operation, std::function<void(const Outcome&)> then);
    void show_connection_dialog();
    /// The chosen port's box is in a batch of Program From List: the
    /// operation is refused, saying why.
    bool refused_for_batch(const QString& operation);

    // The connection dialog's side.
    PortList list_com_ports() override;
    Programmer& choose_port(const QString& port) override;
    void connection_ended(const Outcome& outcome) override;

    AppState& state_;
    LiveDocument& doc_;
    Messages& messages_;
    FileDialogs& files_;
    WindowEvents& events_;
    WindowRefresh& refresh_;
    PagerWindow& window_;
    FrequencyPanel& frequency_;
    CapcodePanel& capcodes_;
    SafetyNet& net_;
    /// The window's messages over the main window: the link test's and the
    /// firmware query's.
    MessagesOver window_messages_;
    std::unique_ptr<Boxes> boxes_;
    /// Whether the last identity check refused the pager. An operation that
    /// stops before its check leaves it as it was; the repeated write takes
    /// it as it starts.
    bool pager_rejected_ = false;
    bool busy_ = false;
    /// The last verify listed its differences in the Changes window.
    bool differences_shown_ = false;
    /// Program From List: the base and the options the window gives it.
    std::unique_ptr<ListWindow> list_side_;
    QPointer<ProgramListDialog> list_;
};

}  // namespace vx
