#include "editors/serial_out_panel.h"

#include "main_window/form1.h"

namespace vx {

// Binds the serial output panel to its form, its Qt parent.
SerialOutPanel::SerialOutPanel(Form1& form) : QObject(&form), form_(form) {}

void SerialOutPanel::read_SerialOut() {}

}  // namespace vx
