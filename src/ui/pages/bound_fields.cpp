// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/bound_fields.h"

#include <stdexcept>

#include "core/catalogue/field_catalogue.h"
#include "ui/pages/setting_controls.h"

namespace vx {

// Check rows are 24 pixels apart from y 24, and list rows are 28 apart from y 22, with their label
// 2 lower. Row 2 puts a check box at y 72, a list at y 78 and its label at y 80.
Place alerts_check_row(int row) { return {12, 24 + 24 * row, 240, 22}; }
Place alerts_list_row(int row) { return {432, 22 + 28 * row, 122, 24}; }
Place alerts_list_label(int row) { return {256, 24 + 28 * row, 174, 20}; }
Place frequency_caption(int y) { return {10, y, 168, 20}; }
Place frequency_value(int y, int width) { return {180, y, width, 24}; }

namespace {

// n must be 0 to 7; capcode_switch asks only for slots below 6.
const char* ordinal(int n) {
    static const char* names[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
    return names[n];
}

// Slot 0 is chkCtl(30), the only switch that starts on. Slots 6 and 7 get no tooltip, and slot 7
// sits at y 348.
BoundField capcode_switch(int slot) {
    BoundField f;
    f.name = "chkCtl(" + std::to_string(30 + slot) + ")";
    if (slot < 6)
        f.tooltip = std::string("Enable or disable the ") + ordinal(slot) + " Capcode( address )";
    f.page = pages::codes;
    f.frame = frames::capcodes;
    f.place = {134, 40 + 44 * slot, 54, 22};
    f.start_value = slot == 0 ? 1 : 0;
    return f;
}

// index runs from 33 to 64, so k runs from 0 to 31. Index 50 gives k 17: column 1 at x 608, row 1
// at y 80.
BoundField source_switch(int index) {
    const int k = index - 33;
    BoundField f;
    f.name = "chkSource(" + std::to_string(index) + ")";
    f.prompt = index;
    f.page = pages::source;
    // Two columns of sixteen rows: label, switch, prompt field.
    f.place = {(k / 16) * 480 + 128, 48 + 32 * (k % 16), 22, 22};
    f.start_value = 0;
    return f;
}

// chk and cbo return a pointer to the row they just pushed. Pushing a later row may reallocate the
// vector, so each pointer is used only before the next push.
std::vector<BoundField> build() {
    std::vector<BoundField> t;
    // A check box in a row of the frame "Alerts and Status".
    auto chk = [&](int index, int row, int start, const char* tooltip = "") {
        BoundField f;
        f.name = "chkCtl(" + std::to_string(index) + ")";
        f.tooltip = tooltip;
        f.page = pages::status;
        f.frame = frames::alerts;
        f.place = alerts_check_row(row);
        f.start_value = start;
        t.push_back(f);
        return &t.back();
    };
    // A list with its caption label in a row of that frame.
    auto cbo = [&](const char* name, int row, int start, const char* tooltip = "") {
        BoundField f;
        f.name = name;
        f.tooltip = tooltip;
        f.page = pages::status;
        f.frame = frames::alerts;
        f.place = alerts_list_row(row);
        f.label = alerts_list_label(row);
        f.start_value = start;
        t.push_back(f);
        return &t.back();
    };

    // Capcode switches, in the window's order.
    for (int slot : {7, 6, 0, 3, 2, 4, 5, 1}) t.push_back(capcode_switch(slot));

    // These two lists are made like alerts lists, then moved to the frequency frame with their own
    // label names.
    BoundField* f = cbo("cboCtl(1)", 0, 1);
    f->page = pages::codes;
    f->frame = frames::frequency;
    f->place = frequency_value(86, 142);
    f->label = frequency_caption(88);
    f->label_name = "Label11(3)";
    f = cbo("cboCtl(9)", 0, 1);
    f->page = pages::codes;
    f->frame = frames::frequency;
    f->place = frequency_value(116, 142);
    f->label = frequency_caption(118);
    f->label_name = "Label11(1)";

    cbo("cboCtl(0)", 0, 4);
    chk(109, 0, 1);
    // Hidden rows 13 and 14 still take part in loading and storing.
    chk(8, 13, 0)->hidden = true;
    chk(29, 14, 1)->hidden = true;
    const char* reminder_tip =
        "When page is not read within the selected time cause the pager to generate a reminder "
        "alert.";
    // The reminder tooltip is shared by cboCtl(2) and cboCtl(4).
    cbo("cboCtl(2)", 1, 1, reminder_tip);
    chk(54, 4, 0);
    chk(3, 2, 0);
    chk(2, 5, 0);
    chk(21, 3, 0);
    chk(17, 1, 1);
    chk(20, 6, 0);
    cbo("cboCtl(3)", 3, 0,
        "When received message it can display on counter mode or direct show mode.");
    chk(0, 7, 0);
    chk(1, 8, 1, "Enable : 2000words   Disable:300 words");
    chk(6, 9, 1, "The pager emits an alert when it enters a low-battery contion.");
    cbo("cboCtl(4)", 2, 1, reminder_tip);
    chk(19, 10, 0);
    cbo("cboCtl(5)", 4, 0);
    chk(18, 11, 0);

    // Frame "Menu Of Pager": the menu key switches, one whole byte each.
    for (int i = 0; i < 4; ++i) {
        // chkCtl(11) to chkCtl(14), one row each, narrower than the alerts rows.
        f = chk(11 + i, i, 1);
        f->frame = frames::menu;
        f->place = {12, 24 + 24 * i, 190, 22};
    }

    // Frame "Manual Write", in the window's order, each in its row.
    struct ManualRow {
        int index, row, start;
    };
    // The array order is the window's control order; row is only the position, so chkCtl(4) lands
    // at y 22 and chkCtl(9) at y 88.
    const ManualRow manual[] = {{9, 3, 1}, {4, 0, 0}, {7, 2, 1}, {5, 1, 1}, {16, 4, 0}};
    for (const ManualRow& m : manual) {
        f = chk(m.index, 0, m.start);
        f->frame = frames::manual_write;
        f->place = {12, 22 + 22 * m.row, 250, 22};
    }

    // Frame "Prompts".
    f = cbo("cboCtl(6)", 0, 1);
    f->frame = frames::prompts;
    f->place = {160, 78, 150, 24};
    f->label = {12, 80, 146, 20};
    f = cbo("cboLogo", 0, 0);
    f->frame = frames::prompts;
    f->place = {160, 50, 150, 24};
    f->label = {12, 52, 146, 20};

    // Directly on the page.
    f = chk(15, 0, 0);
    // An empty frame puts the box directly on the page.
    f->frame = "";
    f->place = {20, 440, 250, 22};

    // Switches 33 to 48 come first, then 64 down to 49; this is the window order.
    for (int i = 33; i <= 48; ++i) t.push_back(source_switch(i));
    for (int i = 64; i >= 49; --i) t.push_back(source_switch(i));

    f = chk(107, 0, 1, "Message Ouput through Serial output Port");
    f->page = pages::serial;
    f->frame = frames::serial;
    f->place = {16, 26, 200, 22};
    return t;
}

// What the control shows: its setting's field in the catalogue (where its
// bits lie and the texts of its list items) and, from the window's table of
// controls, its kind and caption.
void describe(BoundField& f) {
    const SettingControl* shown = bound_setting_of_control(f.name);
    if (!shown) throw std::logic_error("no bound setting for " + f.name);
    f.field = find_field(shown->setting);
    if (!f.field) throw std::logic_error("no catalogue field for " + shown->setting);
    f.kind = shown->kind;
    f.caption = shown->caption;
    f.tag = control_tag(*f.field, f.kind);
    const TagKind k = f.kind;
    // Only list kinds copy the catalogue's choice texts as items.
    if (k == TagKind::Cbo || k == TagKind::CboBaud || k == TagKind::Lng)
        for (const Choice& c : f.field->choices) f.items.push_back(c.text);
}

}  // namespace

const std::vector<BoundField>& bound_fields() {
    // The table is built and described once, on first use. Pointers into it, like those
    // find_bound_field returns, stay valid afterwards.
    static const std::vector<BoundField> table = [] {
        std::vector<BoundField> t = build();
        for (BoundField& f : t) describe(f);
        return t;
    }();
    return table;
}

const BoundField* find_bound_field(const std::string& name) {
    // This is a linear search, and the first row with the name wins.
    for (const auto& f : bound_fields())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace vx
