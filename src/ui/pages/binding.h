// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window side of binding: the generic change handlers of the bound
// controls and init_ctl, which refreshes every control from the image in
// its fixed order.

#include "ui/pages/page_controls.h"

namespace vx {

class Form1;
class FrequencyPanel;
class CapcodePanel;
class AlertsPanel;
class PromptPanel;
class SerialOutPanel;

/// The editors of the pages, in the order the window makes them.
struct Editors {
    FrequencyPanel& frequency;
    CapcodePanel& capcodes;
    AlertsPanel& alerts;
    PromptPanel& prompts;
    SerialOutPanel& serial_out;
};

class Binding {
public:
    Binding(Form1& form, const PageControls& controls, Editors editors);

    /// Connects chkCtl, cboCtl and chkSource to their generic handlers.
    void connect_generic_handlers();
    /// Refreshes every control of the window from the image.
    void init_ctl();

private:
    void on_check_changed(QCheckBox* box);
    void on_list_changed(QComboBox* list, int selection);
    void on_source_changed(QCheckBox* box);
    /// The RD key switches show only with the push-key lamp on.
    void show_rd_key_switches(bool lamp);

    Form1& form_;
    const PageControls& c_;
    Editors editors_;
};

}  // namespace vx
