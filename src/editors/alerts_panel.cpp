/*
 * Binds the alerts panel to its form, which is its Qt parent and deletes it along with itself.
 */
#include "editors/alerts_panel.h"

#include "main_window/form1.h"

namespace vx {

AlertsPanel::AlertsPanel(Form1& form) : QObject(&form), form_(form) {}

void AlertsPanel::read_pass() {}
void AlertsPanel::read_BatLev() {}
void AlertsPanel::read_Alert() {}
void AlertsPanel::read_SetAlarm() {}
void AlertsPanel::read_RlyTM() {}

}  // namespace vx
