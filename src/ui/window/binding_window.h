#pragma once
// The window side of binding: the generic change handlers of the bound
// controls, the serial-output enables and init_ctl.

namespace vx {

class Form1;

/// Connects chkCtl, cboCtl and chkSource to their generic handlers.
void connect_generic_handlers(Form1& form);
/// Enables the serial-output controls for "Serial Output" on or off.
void apply_serial_output_enables(Form1& form, bool on);
/// Refreshes every control of the window from the image.
void init_ctl(Form1& form);

}  // namespace vx
