// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bound controls of the pages: the generic change handlers, which store
// a control's state into the field the catalogue names for it, and init_ctl,
// which shows the whole document in the window's fixed order, asking each
// editor to show its part.

#include "core/live_document.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/control_registry.h"

class QCheckBox;
class QComboBox;
class QObject;

namespace vx {

class FrequencyPanel;
class CapcodePanel;
class AlertsPanel;
class PromptPanel;
class SerialOutPanel;
struct BoundField;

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
    /// controls finds the bound controls by name; page is what the page
    /// builders made, for the few bound controls whose change also concerns
    /// an editor.
    Binding(LiveDocument& doc, const ControlRegistry& controls, const PageControls& page,
            Editors editors);

    /// Connects chkCtl, cboCtl and chkSource to their generic handlers; the
    /// connections last as long as owner.
    void connect_generic_handlers(QObject* owner);
    /// Refreshes every control of the pages from the document.
    void init_ctl();

private:
    void on_check_changed(const BoundField& f, QCheckBox* box);
    void on_list_changed(const BoundField& f, QComboBox* list, int selection);
    void on_source_changed(const BoundField& f, QCheckBox* box);
    /// The generic loading pass over one bound control.
    void show(const BoundField& f);

    LiveDocument& doc_;
    const ControlRegistry& controls_;
    const PageControls& page_;
    Editors editors_;
};

}  // namespace vx
