// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/setting_controls.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "core/catalogue/field_catalogue.h"
#include "core/catalogue/prompt_fields.h"

namespace vx {

namespace {

// Builds the window's indexed object names: indexed("chkCtl", 107) gives "chkCtl(107)".
std::string indexed(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// Collects one row per setting-to-control pairing. It then checks every row against the field
// catalogue and sorts the rows into catalogue order. chk and chk_n both name "chkCtl(i)" and cbo
// names "cboCtl(i)"; the only differences are the control prefix and the TagKind they set.
std::vector<SettingControl> build() {
    std::vector<SettingControl> t;
    // The default kind Other marks a control with an editor of its own. bound_setting_of_control
    // skips rows of that kind.
    auto shown = [&](std::string setting, std::string control, std::string caption,
                     TagKind kind = TagKind::Other) {
        t.push_back({std::move(setting), std::move(control), kind, std::move(caption)});
    };
    auto chk = [&](std::string setting, int index, std::string caption) {
        shown(std::move(setting), indexed("chkCtl", index), std::move(caption), TagKind::Chk);
    };
    auto chk_n = [&](std::string setting, int index, std::string caption) {
        shown(std::move(setting), indexed("chkCtl", index), std::move(caption), TagKind::ChkN);
    };
    auto cbo = [&](std::string setting, int index, std::string caption) {
        shown(std::move(setting), indexed("cboCtl", index), std::move(caption), TagKind::Cbo);
    };

    // "Freq. && Codes": the frequency frame and the synthesiser panel.
    shown("frequency.receive", "txtFreq", "Frequency Of Pager");
    shown("frequency.base", "lblBfreq", "BFreq:");
    shown("synthesiser.pll_n", "lblPLLN", "PLL-N:");
    shown("synthesiser.pll_r", "lblPLLR", "PLL-R:");
    shown("synthesiser.n_increment", "lblINCD", "Incd:");
    shown("channel.spacing_khz", "lblCHANNEL", "Channel:");
    shown("pocsag.baud_rate", "cboCtl(9)", "POCSAG Signal Baud Rate", TagKind::CboBaud);
    cbo("receiver.bandwidth", 1, "Bandwidth");

    // The capcodes, their switches and their function-bit rows.
    const char* const letters = "abcd";
    // Eight capcodes use enable switches chkCtl(30) to chkCtl(37). All four function rows of
    // capcode c point at the same controls with index c. For example, capcode.1.function_a.display
    // and capcode.1.function_d.display both map to tlblDisp(0).
    for (int c = 0; c < 8; ++c) {
        const std::string n = "capcode." + std::to_string(c + 1);
        chk(n + ".enabled", 30 + c, "ON");
        shown(n + ".address", indexed("txtAddr", c), "Cap #" + std::to_string(c + 1));
        for (int f = 0; f < 4; ++f) {
            // Appending letters[f] as a char gives "function_a" through "function_d".
            const std::string fb = n + ".function_" + letters[f];
            shown(fb + ".display", indexed("tlblDisp", c), "");
            shown(fb + ".type", indexed("tlblType", c), "");
            shown(fb + ".priority", indexed("tlblPri", c), "");
            shown(fb + ".relay", indexed("tlblRly", c), "");
        }
    }

    // The message status panel.
    shown("memory.personal", "lblMemory(0)", "Memory(KB)");
    // Mail drops 1 to 14 map to lblMemory(1) to lblMemory(14); lblMemory(0) is the personal
    // memory.
    for (int m = 1; m <= 14; ++m)
        shown("memory.mail_drop." + std::to_string(m), indexed("lblMemory", m), "Memory(KB)");

    // "Alert && Status": alerts and status.
    cbo("alerts.volume", 0, "Alert Volume Level(5=Max)");
    chk("display.backlight_normal", 109, "Backlight Normal ON");
    chk("alerts.beep_and_vibration", 8, "Beep And Vibration ");
    chk_n("options.ext_charger_beeper", 29, "Ext. Charger's Beeper");
    cbo("alerts.read_time_out", 2, "Read Time Out");
    chk_n("options.duplicate_message_detect", 54, "Duplicate Msg Detect");
    chk("options.rd_key_delete", 3, "RD Key Delete ON");
    chk_n("options.counter_out", 2, "Counter Out Enable");
    chk("options.rd_key_pager_off", 21, "RD Key Pager Off");
    chk("options.push_key_lamp", 17, "Push Key Lamp ON");
    chk("options.direct_show_lamp", 20, "Direct Show Lamp On");
    cbo("display.paging", 3, "Paging Display");
    chk("options.display_source_address", 0, "Disp Source Addr ON");
    chk("options.long_message", 1, "Long Message Control Enable");
    chk("alerts.low_cell", 6, "Lowcell Alert ON");
    cbo("alerts.reminder_duration", 4, "Reminder Duration");
    chk("options.air_program", 19, "Air Program Enable");
    cbo("pocsag.polarity", 5, "Polarity");
    chk("options.discard_error_messages", 18, "Discard Error Msg");
    shown("alerts.sequential_lockout", "cboSLC", "Sequential Lockout");
    shown("alerts.out_of_service", "cboORC", "Out-of Service");
    shown("alerts.tone", "cboTone", "Alert Tone");
    const char* levels[] = {"low", "medium", "high"};
    const char* level_captions[] = {"Battery Gauge Level-Low", "Battery Gauge Level-Med",
                                    "Battery Gauge Level-High"};
    for (int i = 0; i < 3; ++i)
        shown(std::string("battery.level_") + levels[i], indexed("cboBatLev", i), level_captions[i]);
    shown("battery.rechargeable", "chkRchrg", "Rechargeable Battery");
    shown("display.contrast", "Slider1", "Screen Contrast");
    shown("relay.time", "txtRlyTM", "Relay Time(4 Dec)");

    // The menu keys, manual write and the password.
    const char* keys[] = {"lock_unlock_disable", "delete_disable", "delete_all_disable",
                          "move_to_memo_disable"};
    const char* key_captions[] = {"Lock/Unlock Disable", "Delete Disable", "Del. All Disable",
                                  "Move To Memo Disable"};
    // The four menu keys map to chkCtl(11) to chkCtl(14) with kind ChkN.
    for (int i = 0; i < 4; ++i) chk_n(std::string("menu_key.") + keys[i], 11 + i, key_captions[i]);
    chk_n("manual_write.bandwidth_modification", 9, "Bandwidth Modification Enable");
    chk_n("manual_write.frequency_modification", 4, "Frequency Modification Enable");
    chk("manual_write.password_modification", 7, "Password Modification Enable ");
    chk("manual_write.password_required", 5, "Password Required Enable");
    chk_n("manual_write.enable", 16, "Manual Write Enable");
    shown("pager.password", "txtPass", "Password(4 Dec)");

    // The prompt options, the history switch, and every prompt field.
    cbo("display.date_order", 6, "Date Display Method");
    shown("prompt.logo_font", "cboLogo", "Logo Font", TagKind::Lng);
    shown("prompt.language", "cboLng", "Prompt Language Type");
    chk_n("options.history_disable", 15, "History Disable");
    // Two settings share cboSource. Both rows have kind Other, so bound_setting_of_control returns
    // neither for "cboSource".
    shown("source_prompt.order", "cboSource", "Source Prompt");
    shown("source_prompt.enabled", "cboSource", "Source Prompt");
    for (int i : prompt_field_indices()) {
        const std::string name = prompt_setting_name(i);
        shown(name, indexed("txtPrompt", i), prompt_name(i).toStdString());
        // Only prompts 33 to 64 get a chkSource switch. These are the same indices the source page
        // lays out.
        if (i >= 33 && i <= 64)
            shown(name + ".enabled", indexed("chkSource", i), "", TagKind::ChkSource);
    }

    // "Serial Out".
    chk_n("serial_out.enabled", 107, "Serial Output");
    shown("serial_out.baud_rate", "cboBaudRate", "Baud Rate");
    shown("serial_out.parity", "cboParity", "Parity");
    shown("serial_out.data_bits", "cboDataBits", "Data Bits");
    shown("serial_out.stop_bits", "cboStopBits", "Stop Bits");
    shown("serial_out.rts", "chkRTS", "RTS Control");
    shown("serial_out.time_string", "chkTMBFMsg", "Time Strings Out");
    shown("serial_out.date", "chkDateOut", "Date Out");
    shown("serial_out.end_code", "txtSOutEnd", "Serial Output Ending Code");
    shown("serial_out.line_length", "txtAutoLFeed", "Line length");
    const char* blocks[] = {"header", "trailer"};
    const char* checks[] = {"chkHChar", "chkTChar"};
    const char* captions[] = {"Header Characters(Hex)", "Trailer Characters(Hex)"};
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::string("serial_out.") + blocks[k];
        // The block's length setting is shown by its check box, and the bytes themselves by
        // MEdtHC(k).
        shown(n + ".length", checks[k], captions[k]);
        shown(n, indexed("MEdtHC", k), captions[k]);
    }

    // Every row names a setting of the catalogue; the rows go in its order.
    std::map<std::string, size_t> order;
    const auto& fields = field_catalogue();
    // Maps each catalogue name to its position. If a name appears twice, the later index
    // overwrites the earlier one.
    for (size_t i = 0; i < fields.size(); ++i) order[fields[i].name] = i;
    // A row whose setting is not in the catalogue throws std::logic_error while the table is being
    // built.
    for (const SettingControl& row : t)
        if (!order.count(row.setting))
            throw std::logic_error("no setting " + row.setting + " in the catalogue");
    // Every key is present after the check above, so operator[] adds nothing here. Rows that share
    // a catalogue position keep the order they were added in.
    std::stable_sort(t.begin(), t.end(), [&](const SettingControl& a, const SettingControl& b) {
        return order[a.setting] < order[b.setting];
    });
    return t;
}

}  // namespace

// The table is built once, on the first call. If build throws, the exception reaches the caller
// and the next call tries again. Returned references and pointers into the table stay valid for
// the rest of the program.
const std::vector<SettingControl>& setting_controls() {
    static const std::vector<SettingControl> table = build();
    return table;
}

// Linear scan that returns the first row in catalogue order for the setting, or nullptr.
const SettingControl* control_of_setting(std::string_view setting) {
    for (const SettingControl& row : setting_controls())
        if (row.setting == setting) return &row;
    return nullptr;
}

// Only rows whose kind is not Other count. For example, "tlblDisp(0)" appears only in Other rows,
// so it gives nullptr.
const SettingControl* bound_setting_of_control(std::string_view control) {
    for (const SettingControl& row : setting_controls())
        if (row.kind != TagKind::Other && row.control == control) return &row;
    return nullptr;
}

std::string control_tag(const Field& f, TagKind kind) {
    char address[16];
    // Writes the address in uppercase hex after "&H", so address 0x3F gives "&H3F". Bit, width and
    // the word for kind follow, separated by commas.
    std::snprintf(address, sizeof address, "&H%X", f.address);
    return std::string(address) + "," + std::to_string(f.bit) + "," + std::to_string(f.width) +
           "," + tag_kind_word(kind);
}

// A setting with no row gives an empty QString. Whitespace is trimmed and one trailing colon is
// dropped, so "Beep And Vibration " becomes "Beep And Vibration" and "Incd:" becomes "Incd". Rows
// with an empty caption, such as the tlbl rows, also give "".
QString page_caption(const Field& f) {
    const SettingControl* row = control_of_setting(f.name);
    if (!row) return {};
    QString caption = QString::fromStdString(row->caption).trimmed();
    if (caption.endsWith(':')) caption.chop(1);  // "Incd:" beside its box
    return caption;
}

}  // namespace vx
