/*
 * Builds, once, the table that describes each bound control: name, caption, tag text for
 * parse_tag, tooltip, items, page, frame, place and start value. build fills it through the chk
 * and cbo helpers, which default to the Alert & Status page and the alerts frame, and then
 * overrides page, frame or place through the returned pointer. The table's order is the window's
 * order; init_ctl and connect_generic_handlers walk it in that order, and find_bound_field looks
 * an entry up by name.
 */
#include "ui/window/bound_fields.h"

#include <cstdio>

namespace vx {

// Row 2 gives {12, 72, 260, 22}: check rows are 24 pixels apart.
Place alerts_check_row(int row) { return {12, 24 + 24 * row, 260, 22}; }
// List rows are 28 pixels apart; the matching label sits 2 pixels lower, so row 3 puts the list at
// y 106 and its label at y 108.
Place alerts_list_row(int row) { return {456, 22 + 28 * row, 96, 24}; }
Place alerts_list_label(int row) { return {280, 24 + 28 * row, 174, 20}; }

namespace {

// Writes the address in the form the tags use: 0x40 gives "&H40", 0x7C0 gives "&H7C0".
std::string hex_address(int a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "&H%X", a);
    return buf;
}

// n must lie from 0 to 7; capcode_switch only asks for slots below 6.
const char* ordinal(int n) {
    static const char* names[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
    return names[n];
}

// Slot 2 gives chkCtl(32) with tag "&H48,0,1,chk" at y 128. Slots 6 and 7 get no tooltip, and only
// slot 0 starts switched on.
BoundField capcode_switch(int slot) {
    BoundField f;
    f.name = "chkCtl(" + std::to_string(30 + slot) + ")";
    f.caption = "ON";
    f.tag = hex_address(0x40 + 4 * slot) + ",0,1,chk";
    if (slot < 6)
        f.tooltip = std::string("Enable or disable the ") + ordinal(slot) + " Capcode( address )";
    f.page = pages::codes;
    f.frame = frames::capcodes;
    f.place = {146, 40 + 44 * slot, 46, 22};
    f.start_value = slot == 0 ? 1 : 0;
    return f;
}

BoundField source_switch(int index) {
    // Indexes 33 to 64 map to k from 0 to 31, which also offsets the byte address from 0x7C0.
    const int k = index - 33;
    BoundField f;
    f.name = "chkSource(" + std::to_string(index) + ")";
    f.tag = hex_address(0x7C0 + k) + ",0,8,chkSource";
    f.page = pages::source;
    // Two columns of sixteen rows: label, switch, prompt field.
    f.place = {(k / 16) * 480 + 128, 48 + 32 * (k % 16), 22, 22};
    f.start_value = 0;
    return f;
}

std::vector<BoundField> build() {
    std::vector<BoundField> t;
    auto chk = [&](int index, const char* caption, const char* tag, int row, int start,
                   const char* tooltip = "") {
        BoundField f;
        f.name = "chkCtl(" + std::to_string(index) + ")";
        f.caption = caption;
        f.tag = tag;
        f.tooltip = tooltip;
        f.page = pages::status;
        f.frame = frames::alerts;
        f.place = alerts_check_row(row);
        f.start_value = start;
        t.push_back(f);
        // The pointer is valid only until the next push_back, which may move the vector; build
        // uses each pointer before adding the next entry.
        return &t.back();
    };
    auto cbo = [&](const char* name, const char* caption, const char* tag,
                   std::vector<std::string> items, int row, int start, const char* tooltip = "") {
        BoundField f;
        f.name = name;
        f.caption = caption;
        f.tag = tag;
        f.tooltip = tooltip;
        f.items = std::move(items);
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

    BoundField* f = cbo("cboCtl(1)", "Bandwidth", "&HD8B,3,1,cbo", {"WB", "NB"}, 0, 1);
    f->page = pages::codes;
    f->frame = frames::frequency;
    f->place = {170, 86, 150, 24};
    f->label = {10, 88, 156, 20};
    f->label_name = "Label11(3)";
    f = cbo("cboCtl(9)", "POCSAG Signal Baud Rate", "&H61,3,2,cboBaud",
            {"512 bps", "1200 bps", "2400 bps"}, 0, 1);
    f->page = pages::codes;
    f->frame = frames::frequency;
    f->place = {170, 116, 150, 24};
    f->label = {10, 118, 156, 20};
    f->label_name = "Label11(1)";

    cbo("cboCtl(0)", "Alert Volume Level(5=Max)", "&H450,0,8,cbo", {" 1", " 2", " 3", " 4", " 5"},
        0, 4);
    chk(109, "Backlight Normal ON", "&H456,1,1,chk", 0, 1);
    // Hidden entries still get rows 13 and 14 and stay in the table, so they are bound and loaded
    // like the others.
    chk(8, "Beep And Vibration ", "&H36,3,1,chk", 13, 0)->hidden = true;
    chk(29, "Ext. Charger's Beeper", "&H31,3,1,chkN", 14, 1)->hidden = true;
    const char* reminder_tip =
        "When page is not read within the selected time cause the pager to generate a reminder "
        "alert.";
    cbo("cboCtl(2)", "Read Time Out", "&H39,0,2,cbo", {"8 sec", "12 sec", "20 sec", "30 sec"}, 1,
        1, reminder_tip);
    chk(54, "Duplicate Msg Detect", "&H39,3,1,chkN", 4, 0);
    chk(3, "RD Key Delete ON", "&H3D,7,1,chk", 2, 0);
    chk(2, "Counter Out Enable", "&H39,4,1,chkN", 5, 0);
    chk(21, "RD Key Pager Off", "&H3D,6,1,chk", 3, 0);
    chk(17, "Push Key Lamp ON", "&H36,7,1,chk", 1, 1);
    chk(20, "Direct Show Lamp On", "&H39,5,1,chk", 6, 0);
    cbo("cboCtl(3)", "Paging Display", "&H3B,4,1,cbo", {"Page Count", "Direct"}, 3, 0,
        "When received message it can display on counter mode or direct show mode.");
    chk(0, "Disp Source Addr ON", "&H39,7,1,chk", 7, 0);
    chk(1, "Long Message Control Enable", "&H3B,2,1,chk", 8, 1,
        "Enable : 2000words   Disable:300 words");
    chk(6, "Lowcell Alert ON", "&H39,6,1,chk", 9, 1,
        "The pager emits an alert when it enters a low-battery contion.");
    cbo("cboCtl(4)", "Reminder Duration", "&H3C,6,2,cbo",
        {"Disable", "2 minutes", "10 minutes", "60 minutes"}, 2, 1, reminder_tip);
    chk(19, "Air Program Enable", "&H36,6,1,chk", 10, 0);
    cbo("cboCtl(5)", "Polarity", "&H61,2,1,cbo", {"Normal", "Invert"}, 4, 0);
    chk(18, "Discard Error Msg", "&H36,5,1,chk", 11, 0);

    // Frame "Menu Of Pager": the menu key switches, one whole byte each.
    const char* menu_keys[] = {"Lock/Unlock Disable", "Delete Disable", "Del. All Disable",
                               "Move To Memo Disable"};
    for (int i = 0; i < 4; ++i) {
        // The empty tag given here is replaced on the next line by a whole-byte tag at 0x7E0 + i.
        f = chk(11 + i, menu_keys[i], "", i, 1);
        f->tag = hex_address(0x7E0 + i) + ",0,8,chkN";
        f->frame = frames::menu;
        f->place = {12, 24 + 24 * i, 190, 22};
    }

    // Frame "Manual Write".
    struct ManualRow {
        int index;
        const char* caption;
        const char* tag;
        int start;
    };
    const ManualRow manual[] = {{9, "Bandwidth Modification Enable", "&HD8B,2,1,chkN", 1},
                                {4, "Frequency Modification Enable", "&H36,0,1,chkN", 0},
                                {7, "Password Modification Enable ", "&H36,2,1,chk", 1},
                                {5, "Password Required Enable", "&H36,1,1,chk", 1},
                                {16, "Manual Write Enable", "&H3D,4,1,chkN", 0}};
    // Display row of each manual entry in turn: the first (index 9) goes to row 3, at y 88, and
    // the row 0 passed to chk is overridden.
    const int manual_row[] = {3, 0, 2, 1, 4};
    for (int i = 0; i < 5; ++i) {
        f = chk(manual[i].index, manual[i].caption, manual[i].tag, 0, manual[i].start);
        f->frame = frames::manual_write;
        f->place = {12, 22 + 22 * manual_row[i], 250, 22};
    }

    // Frame "Prompts".
    f = cbo("cboCtl(6)", "Date Display Method", "&H3B,3,1,cbo", {"dd-mm-yy", "mm-dd-yy"}, 0, 1);
    f->frame = frames::prompts;
    f->place = {160, 78, 150, 24};
    f->label = {12, 80, 146, 20};
    f = cbo("cboLogo", "Logo Font", "&H3F,0,4,Lng",
            {"English(Large)", "English(Small)", "Spainish", "French", "German", "Danish",
             "Swedish"},
            0, 0);
    f->frame = frames::prompts;
    f->place = {160, 50, 150, 24};
    f->label = {12, 52, 146, 20};

    // Directly on the page.
    f = chk(15, "History Disable", "&H7F,0,8,chkN", 0, 0);
    // An empty frame places the box directly on the page.
    f->frame = "";
    f->place = {20, 440, 250, 22};

    // Table order is 33 to 48 ascending, then 64 down to 49.
    for (int i = 33; i <= 48; ++i) t.push_back(source_switch(i));
    for (int i = 64; i >= 49; --i) t.push_back(source_switch(i));

    f = chk(107, "Serial Output", "&H456,2,1,chkN", 0, 1,
            "Message Ouput through Serial output Port");
    f->page = pages::serial;
    f->frame = frames::serial;
    f->place = {16, 26, 200, 22};
    return t;
}

}  // namespace

const std::vector<BoundField>& bound_fields() {
    // Built on first use and shared after that; C++ makes this static's initialisation run only
    // once.
    static const std::vector<BoundField> table = build();
    return table;
}

// Linear search that returns the first entry with the name, or nullptr when no entry has it.
const BoundField* find_bound_field(const std::string& name) {
    for (const auto& f : bound_fields())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace vx
