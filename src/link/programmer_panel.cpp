#include "link/programmer_panel.h"

#include "main_window/form1.h"

namespace vx {

ProgrammerPanel::ProgrammerPanel(Form1& form) : QObject(&form), form_(form) {}

void ProgrammerPanel::link_clicked() {}
void ProgrammerPanel::show_transfer_dialog() {}
void ProgrammerPanel::check_firmware() {}

}  // namespace vx
