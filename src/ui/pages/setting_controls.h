// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which control of the main window shows each setting of the field
// catalogue: its objectName, how a bound control shows and stores the
// setting (the kind word of its tag), and the caption the page shows it
// under. Keyed by the catalogue's names; the catalogue itself knows nothing
// of the window.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "ui/pages/control_tag.h"

namespace vx {

struct Field;

struct SettingControl {
    /// The setting's name in the field catalogue ("serial_out.enabled").
    std::string setting;
    /// The objectName of the control that shows it ("chkCtl(107)").
    std::string control;
    /// A bound control's kind (Other: a control with an editor of its own).
    TagKind kind = TagKind::Other;
    /// The caption or label the page shows it under ("" for none).
    std::string caption;
};

/// Every setting a control shows, in the catalogue's order.
const std::vector<SettingControl>& setting_controls();
/// The control that shows a setting, or nullptr.
const SettingControl* control_of_setting(std::string_view setting);
/// The bound setting a control shows, or nullptr (a control with an
/// editor of its own, or a name the window does not have).
const SettingControl* bound_setting_of_control(std::string_view control);

/// The tag of a bound control: its field's address, bit and width from the
/// catalogue and its kind, "&H39,3,1,chkN" ("&H3F,0,4,Lng" for the logo font).
std::string control_tag(const Field& f, TagKind kind);

/// The caption a page shows a setting under ("Cap #1", "Incd"), or "" for
/// a setting no control of the window shows.
QString page_caption(const Field& f);

}  // namespace vx
