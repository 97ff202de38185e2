// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every main-window control that shows exactly one bit-field of the image,
// in the window's control order: the field catalogue gives where its bits lie
// and its list items, the table of setting controls its kind and caption,
// this table where it sits and its tooltip. The window is built from this
// table and the generic loading pass walks it in this order.

#include <string>
#include <vector>

#include "ui/pages/control_tag.h"
#include "ui/widgets/control_registry.h"

namespace vx {

/// Rows of the "Alerts and Status" frame: check boxes on the left, lists
/// with their caption labels on the right.
Place alerts_check_row(int row);
Place alerts_list_row(int row);
Place alerts_list_label(int row);
/// The frame "Frequency": captions on the left, at top y, and their lists
/// and boxes on the right.
Place frequency_caption(int y);
Place frequency_value(int y, int width);

// Design widths leave room for a caption's text at every size of the
// window: the text scales with the window, but not quite in proportion
// (small type is drawn a little wider), and a control's own parts (a check
// box's square, a list's arrow, a box's frame) keep their size. A window
// fitted to a small screen (a scale factor of 2 on 1280 x 1024 shows the
// pages at 0.64 of their design size) needs the most.

struct Field;

/// A bound control: the catalogue field it shows (its name, tag, caption
/// and list items come from there) and where it sits in the window.
struct BoundField {
    const Field* field = nullptr;
    /// How the control shows and stores its field.
    TagKind kind = TagKind::Other;
    std::string name;     // objectName, control arrays as "chkCtl(107)"
    std::string caption;  // a check box's text, or the label beside a list
    std::string tag;      // "&H39,3,1,chkN"
    std::string tooltip;
    std::vector<std::string> items;  // list items of a combo box
    std::string page;                // objectName of the page
    std::string frame;               // objectName of the frame ("" = the page)
    Place place;
    Place label;  // the caption label of a list (w = 0: none)
    std::string label_name;  // its objectName ("" = "Label_" + name)
    int start_value = 0;  // the field's value in the factory image
    bool hidden = false;  // hidden in the window's design
    int prompt = -1;      // a source-prompt switch: the number of its prompt
};

/// The whole table, in the window's control order.
const std::vector<BoundField>& bound_fields();
/// The row of a control, or nullptr.
const BoundField* find_bound_field(const std::string& name);

/// Page and frame names shared by the window builders.
namespace pages {
inline constexpr const char* codes = "picSet1";
inline constexpr const char* status = "picSet2";
inline constexpr const char* prompts = "picSet5";
inline constexpr const char* source = "picSet6";
inline constexpr const char* serial = "picSet8";
}  // namespace pages

namespace frames {
inline constexpr const char* frequency = "Frame4";
inline constexpr const char* capcodes = "Frame6(1)";
inline constexpr const char* auto_increase = "Frame5";
inline constexpr const char* message_status = "fraMessageStatus";
inline constexpr const char* alerts = "fraAlertsStatus";
inline constexpr const char* menu = "fraMenuOfPager";
inline constexpr const char* manual_write = "fraManualWrite";
inline constexpr const char* prompts = "fraPrompts";
inline constexpr const char* serial = "Frame13";
}  // namespace frames

}  // namespace vx
