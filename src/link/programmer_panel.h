#pragma once
// The main window's side of the programmer link: the "Link" button with the
// connection dialog, the transfer dialog of the Pager commands, and the
// Help menu's firmware query.

#include <QObject>

namespace vx {

class Form1;

class ProgrammerPanel : public QObject {
    Q_OBJECT
public:
    explicit ProgrammerPanel(Form1& form);

    /// The "Link" button.
    void link_clicked();
    /// Shows the transfer dialog for state().transfer_kind, modally.
    void show_transfer_dialog();
    /// Help > Check Firmware.
    void check_firmware();

private:
    Form1& form_;
};

}  // namespace vx
