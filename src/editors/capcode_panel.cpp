/*
 * Binds the capcode panel to its form, its Qt parent and owner.
 */
#include "editors/capcode_panel.h"

#include "main_window/form1.h"

namespace vx {

CapcodePanel::CapcodePanel(Form1& form) : QObject(&form), form_(form) {}

void CapcodePanel::read_capcode() {}
void CapcodePanel::read_Disp() {}
void CapcodePanel::read_Type() {}
void CapcodePanel::read_Pri() {}
void CapcodePanel::read_Rly() {}
void CapcodePanel::set_capcode(int) {}
// Reports each auto-increase box as unticked.
bool CapcodePanel::auto_increase(int) const { return false; }

}  // namespace vx
