// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/field_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/catalogue/prompt_fields.h"
#include "core/codings/alerts.h"
#include "core/codings/frequency.h"
#include "core/codings/languages.h"
#include "core/codings/pager_options.h"
#include "core/codings/serial_out.h"
#include "core/codings/serial_out_caps.h"
#include "core/image/prompt_record.h"

namespace vx {

namespace {

std::vector<Choice> indexed(std::initializer_list<const char*> texts) {
    std::vector<Choice> out;
    int i = 0;
    for (const char* t : texts) out.push_back({i++, t});
    return out;
}

// A check box: the values its field takes when ticked and when not.
std::vector<Choice> on_off(int on, int off) { return {{on, "on"}, {off, "off"}}; }

std::vector<Choice> check_choices(TagKind kind) {
    switch (kind) {
        case TagKind::ChkN: return on_off(0, 1);
        case TagKind::ChkSource:
        case TagKind::Chk:
        default: return on_off(1, 0);
    }
}

const std::vector<Choice>& language_choices() {
    static const std::vector<Choice> c = {{2, "English"}, {5, "Spainish"}, {6, "French"},
                                          {8, "German"},  {11, "Danish"},  {15, "Swedish"}};
    return c;
}

std::string lower_name(std::string_view text) {
    // "MESSAGE DELETE ?" -> "message_delete_question", "START    END" -> "start_end".
    std::string out;
    for (char c : text) {
        if (c == '?') {
            if (!out.empty() && out.back() != '_') out += '_';
            out += "question";
        } else if (c == ' ' || c == '-' || c == '/' || c == '.') {
            if (!out.empty() && out.back() != '_') out += '_';
        } else {
            out += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

class Builder {
public:
    Field& add(std::string name, int address, int bit, int width, Coding coding) {
        Field f;
        f.name = std::move(name);
        f.address = address;
        f.bit = bit;
        f.width = width;
        f.size = width > 8 ? width / 8 : 1;
        f.coding = coding;
        fields.push_back(std::move(f));
        return fields.back();
    }
    /// A field of bytes (multi-byte numbers, texts, records).
    Field& bytes(std::string name, int address, int size, Coding coding) {
        Field& f = add(std::move(name), address, 0, 8 * size, coding);
        f.size = size;
        return f;
    }
    /// A list field at a bit-field that the codings name.
    Field& field(std::string name, BitField at, std::vector<Choice> choices) {
        return list(std::move(name), at.address, at.bit, at.width, std::move(choices));
    }
    Field& list(std::string name, int address, int bit, int width, std::vector<Choice> choices) {
        Field& f = add(std::move(name), address, bit, width, Coding::List);
        f.choices = std::move(choices);
        return f;
    }
    /// A check box of the main window bound by its tag.
    Field& check(std::string name, BitField at, TagKind kind, std::string control,
                 std::string caption) {
        return check(std::move(name), at.address, at.bit, at.width, kind, std::move(control),
                     std::move(caption));
    }
    Field& check(std::string name, int address, int bit, int width, TagKind kind,
                 std::string control, std::string caption) {
        Field& f = list(std::move(name), address, bit, width, check_choices(kind));
        f.tag = kind;
        f.control = std::move(control);
        f.caption = std::move(caption);
        return f;
    }
    /// A list of the main window bound by its tag.
    Field& combo(std::string name, BitField at, TagKind kind, std::string control,
                 std::string caption, std::vector<Choice> choices) {
        return combo(std::move(name), at.address, at.bit, at.width, kind, std::move(control),
                     std::move(caption), std::move(choices));
    }
    Field& combo(std::string name, int address, int bit, int width, TagKind kind,
                 std::string control, std::string caption, std::vector<Choice> choices) {
        Field& f = list(std::move(name), address, bit, width, std::move(choices));
        f.tag = kind;
        f.control = std::move(control);
        f.caption = std::move(caption);
        return f;
    }
    Field& shown(Field& f, std::string control, std::string caption) {
        f.control = std::move(control);
        f.caption = std::move(caption);
        return f;
    }

    std::vector<Field> fields;
};

const char* const function_letters = "abcd";

void synthesiser(Builder& b) {
    b.shown(b.bytes("synthesiser.pll_n", 0x005, 3, Coding::Hex), "lblPLLN", "PLL-N:");
    b.shown(b.bytes("synthesiser.pll_r", 0x008, 4, Coding::Hex), "lblPLLR", "PLL-R:");
    b.shown(b.bytes("synthesiser.n_increment", 0x00C, 2, Coding::Hex), "lblINCD", "Incd:");
    b.shown(b.add("channel.spacing_khz", 0x00E, 0, 8, Coding::Number), "lblCHANNEL", "Channel:")
        .unit = "kHz";
    Field& rest = b.add("channel.spacing_10hz", 0x457, 0, 8, Coding::Number);
    rest.unit = "Hz";
    rest.step = 10;
    b.shown(b.bytes("frequency.base", 0x064, 4, Coding::Frequency), "lblBfreq", "BFreq:");
    b.shown(b.bytes("frequency.receive", 0x068, 4, Coding::Frequency), "txtFreq",
            "Frequency Of Pager");
    b.add("pocsag.baud_code", 0x061, 0, 2, Coding::Number);
    b.combo("pocsag.polarity", 0x061, 2, 1, TagKind::Cbo, "cboCtl(5)", "Polarity",
            indexed({"Normal", "Invert"}));
    b.combo("pocsag.baud_rate", pocsag_baud_field, TagKind::CboBaud, "cboCtl(9)",
            "POCSAG Signal Baud Rate", indexed({"512 bps", "1200 bps", "2400 bps"}));
    b.add("pocsag.baud_constant", 0x062, 0, 8, Coding::Number);
    b.add("pocsag.baud_code_2", 0x063, 6, 2, Coding::Number);
    b.field("synthesiser.channel_mode_marker", channel_mode_marker_field, on_off(1, 0)).caption =
        "channel mode (read when a table is opened)";
    b.field("synthesiser.channel_mode_written", channel_mode_written_field, on_off(1, 0)).caption =
        "channel mode (recorded by a write)";
    b.check("manual_write.bandwidth_modification", bandwidth_lock_field, TagKind::ChkN, "chkCtl(9)",
            "Bandwidth Modification Enable");
    b.combo("receiver.bandwidth", narrow_band_field, TagKind::Cbo, "cboCtl(1)", "Bandwidth",
            indexed({"WB", "NB"}));
}

void capcodes(Builder& b) {
    for (int c = 0; c < 8; ++c) {
        const std::string n = "capcode." + std::to_string(c + 1);
        const std::string i = std::to_string(c);
        b.check(n + ".enabled", 0x40 + 4 * c, 0, 1, TagKind::Chk, "chkCtl(" + std::to_string(30 + c) + ")",
                "ON");
        Field& a = b.bytes(n + ".address", 0x41 + 4 * c, 3, Coding::Capcode);
        b.shown(a, "txtAddr(" + i + ")", "Cap #" + std::to_string(c + 1));
        b.add(n + ".slot_bits", 0x41 + 4 * c, 5, 3, Coding::Number);
        for (int f = 0; f < 4; ++f) {
            const std::string fb = n + ".function_" + function_letters[f];
            b.list(fb + ".display", 0x390 + 4 * c + f, 0, 8,
                   indexed({"STD Numeric", "PRC Numeric", "Alpha", "Ideo", "Tone Only", "Disable"}))
                .control = "tlblDisp(" + i + ")";
            std::vector<Choice> types = {{0, "Personal"}};
            const char* digits = "123456789ABCDEF";
            for (int m = 1; m <= 15; ++m) types.push_back({m, std::string("Mail Drop ") + digits[m - 1]});
            types.push_back({0xFF, "Group"});
            b.list(fb + ".type", 0x370 + 4 * c + f, 0, 8, types).control = "tlblType(" + i + ")";
            b.list(fb + ".priority", 0x32 + c / 2, (c % 2) * 4 + f, 1, on_off(1, 0)).control =
                "tlblPri(" + i + ")";
            b.list(fb + ".relay", 0xD8A - c / 2, (c % 2) * 4 + f, 1, on_off(1, 0)).control =
                "tlblRly(" + i + ")";
        }
    }
    b.add("relay.summary", 0xD80, 0, 8, Coding::Number).caption = "2 when any relay output is on";
    Field& t = b.bytes("relay.time", 0xD81, 2, Coding::Number);
    b.shown(t, "txtRlyTM", "Relay Time(4 Dec)").unit = "s";
    t.step = 0.7;
}

void alerts(Builder& b) {
    std::vector<Choice> tones;
    const char* tone_names[] = {"Tone 1",  "Tone 2",  "Tone 3",  "Tone 4",  "Music 1",
                                "Music 2", "Music 3", "Music 4", "Music 5", "Music 6",
                                "Music 7", "Music 8", "Flash Only"};
    for (size_t i = 0; i < tone_codes.size(); ++i) tones.push_back({tone_codes[i], tone_names[i]});
    b.shown(b.list("alerts.tone", tone_address, 0, 8, tones), "cboTone", "Alert Tone");

    std::vector<Choice> personal;
    for (const PersonalAlert& a : personal_alerts) personal.push_back({a.byte, a.item});
    b.list("alerts.personal_length", personal_alert_address, 0, 8, personal).caption =
        "Personal Alert Length";
    const char* digits = "123456789ABCDEF";
    for (int m = 1; m <= mail_drops; ++m) {
        const std::string n = "alerts.mail_drop." + std::to_string(m);
        const std::string caption = std::string("Mail Drop ") + digits[m - 1];
        b.list(n + ".enabled", 0x037 + (m - 1) / 8, (m - 1) % 8, 1, on_off(1, 0)).caption = caption;
        std::vector<Choice> lengths;
        for (const MailAlert& a : mail_alerts)
            if (a.on) lengths.push_back({a.byte, a.item});
        b.list(n + ".length", mail_alert_address(m), 0, 8, lengths).caption = caption;
    }
    auto memory = [](Field& f) {
        f.unit = "KB";
        f.step = 0.25;
    };
    memory(b.shown(b.add("memory.personal", personal_memory_address, 0, 8, Coding::Number),
                   "lblMemory(0)", "Memory(KB)"));
    for (int m = 1; m <= 14; ++m)
        memory(b.shown(b.add("memory.mail_drop." + std::to_string(m), mail_drop_memory_address(m),
                             0, 8, Coding::Number),
                       "lblMemory(" + std::to_string(m) + ")", "Memory(KB)"));

    b.combo("alerts.read_time_out", 0x039, 0, 2, TagKind::Cbo, "cboCtl(2)", "Read Time Out",
            indexed({"8 sec", "12 sec", "20 sec", "30 sec"}));
    b.combo("alerts.reminder_duration", 0x03C, 6, 2, TagKind::Cbo, "cboCtl(4)",
            "Reminder Duration", indexed({"Disable", "2 minutes", "10 minutes", "60 minutes"}));
    b.shown(b.list("alerts.sequential_lockout", 0x03C, 0, 4,
                   {{0, "Disable"}, {8, "30 seconds"}, {9, "60 seconds"}, {10, "120 seconds"},
                    {11, "175 seconds"}, {12, "240 seconds"}}),
            "cboSLC", "Sequential Lockout");
    b.shown(b.list("alerts.out_of_service", 0x03D, 1, 3,
                   {{0, "Disable"}, {4, "1 min"}, {5, "2 min"}, {6, "5 min"}, {7, "10 min"}}),
            "cboORC", "Out-of Service");
    b.combo("alerts.volume", 0x450, 0, 8, TagKind::Cbo, "cboCtl(0)", "Alert Volume Level(5=Max)",
            indexed({" 1", " 2", " 3", " 4", " 5"}));
    b.check("alerts.beep_and_vibration", 0x036, 3, 1, TagKind::Chk, "chkCtl(8)",
            "Beep And Vibration ");
    b.check("alerts.low_cell", 0x039, 6, 1, TagKind::Chk, "chkCtl(6)", "Lowcell Alert ON");

    const char* levels[] = {"low", "medium", "high"};
    const char* level_captions[] = {"Battery Gauge Level-Low", "Battery Gauge Level-Med",
                                    "Battery Gauge Level-High"};
    const char* volts[] = {"4.17V", "4.11V", "4.05V", "3.99V", "3.93V", "3.88V",
                           "3.82V", "3.77V", "3.71V", "3.66V", "3.60V", "3.55V"};
    std::vector<Choice> voltages;
    for (size_t i = 0; i < battery_level_codes.size(); ++i)
        voltages.push_back({battery_level_codes[i], volts[i]});
    for (int i = 0; i < 3; ++i)
        b.shown(b.list(std::string("battery.level_") + levels[i], battery_level_address + i, 0, 8,
                       voltages),
                "cboBatLev(" + std::to_string(i) + ")", level_captions[i]);
    b.shown(b.list("battery.rechargeable", rechargeable_address, 0, 8, on_off(150, 0)),
            "chkRchrg", "Rechargeable Battery");
    b.shown(b.add("display.contrast", contrast_address, 0, 8, Coding::Number), "Slider1",
            "Screen Contrast");
    b.shown(b.bytes("pager.password", 0x3B0, 4, Coding::Password), "txtPass", "Password(4 Dec)");
}

void options(Builder& b) {
    b.check("options.ext_charger_beeper", 0x031, 3, 1, TagKind::ChkN, "chkCtl(29)",
            "Ext. Charger's Beeper");
    b.check("manual_write.frequency_modification", 0x036, 0, 1, TagKind::ChkN, "chkCtl(4)",
            "Frequency Modification Enable");
    b.check("manual_write.password_required", 0x036, 1, 1, TagKind::Chk, "chkCtl(5)",
            "Password Required Enable");
    b.check("manual_write.password_modification", 0x036, 2, 1, TagKind::Chk, "chkCtl(7)",
            "Password Modification Enable ");
    b.check("options.discard_error_messages", 0x036, 5, 1, TagKind::Chk, "chkCtl(18)",
            "Discard Error Msg");
    b.check("options.air_program", 0x036, 6, 1, TagKind::Chk, "chkCtl(19)", "Air Program Enable");
    b.check("options.push_key_lamp", push_key_lamp_field, TagKind::Chk, "chkCtl(17)",
            "Push Key Lamp ON");
    b.check("options.duplicate_message_detect", 0x039, 3, 1, TagKind::ChkN, "chkCtl(54)",
            "Duplicate Msg Detect");
    b.check("options.counter_out", 0x039, 4, 1, TagKind::ChkN, "chkCtl(2)", "Counter Out Enable");
    b.check("options.direct_show_lamp", 0x039, 5, 1, TagKind::Chk, "chkCtl(20)",
            "Direct Show Lamp On");
    b.check("options.display_source_address", 0x039, 7, 1, TagKind::Chk, "chkCtl(0)",
            "Disp Source Addr ON");
    b.check("options.long_message", 0x03B, 2, 1, TagKind::Chk, "chkCtl(1)",
            "Long Message Control Enable");
    b.combo("display.date_order", date_order_field, TagKind::Cbo, "cboCtl(6)", "Date Display Method",
            indexed({"dd-mm-yy", "mm-dd-yy"}));
    b.combo("display.paging", 0x03B, 4, 1, TagKind::Cbo, "cboCtl(3)", "Paging Display",
            indexed({"Page Count", "Direct"}));
    b.check("manual_write.enable", 0x03D, 4, 1, TagKind::ChkN, "chkCtl(16)",
            "Manual Write Enable");
    b.list("menu.some_item_off", 0x03D, 5, 1, on_off(1, 0)).caption =
        "at least one menu item switched off";
    b.check("options.rd_key_pager_off", 0x03D, 6, 1, TagKind::Chk, "chkCtl(21)",
            "RD Key Pager Off");
    b.check("options.rd_key_delete", 0x03D, 7, 1, TagKind::Chk, "chkCtl(3)", "RD Key Delete ON");
    b.bytes("menu.items", 0x078, 7, Coding::MenuItems).caption = "Menu Of Pager";
    b.check("options.history_disable", 0x07F, 0, 8, TagKind::ChkN, "chkCtl(15)",
            "History Disable");
    b.check("display.backlight_normal", 0x456, 1, 1, TagKind::Chk, "chkCtl(109)",
            "Backlight Normal ON");
    const char* keys[] = {"lock_unlock_disable", "delete_disable", "delete_all_disable",
                          "move_to_memo_disable"};
    const char* key_captions[] = {"Lock/Unlock Disable", "Delete Disable", "Del. All Disable",
                                  "Move To Memo Disable"};
    for (int i = 0; i < 4; ++i)
        b.check(std::string("menu_key.") + keys[i], 0x7E0 + i, 0, 8, TagKind::ChkN,
                "chkCtl(" + std::to_string(11 + i) + ")", key_captions[i]);
}

void prompts(Builder& b) {
    b.field("prompt.charset", charset_code_field, language_choices()).caption =
        "national character set";
    b.field("prompt.power_up_logo_shown", logo_shown_field, on_off(2, 0)).caption =
        "Power Up Logo";
    b.shown(b.field("source_prompt.order", source_order_field, indexed({"Forward", "Backward"})),
            "cboSource", "Source Prompt");
    b.shown(b.field("source_prompt.enabled", source_on_field, on_off(1, 0)), "cboSource",
            "Source Prompt");
    b.shown(b.field("prompt.language", language_code_field, language_choices()), "cboLng",
            "Prompt Language Type");
    b.combo("prompt.logo_font", logo_font_field, TagKind::Lng, "cboLogo", "Logo Font",
            {{0, "English(Large)"}, {2, "English(Small)"}, {5, "Spainish"}, {6, "French"},
             {8, "German"}, {11, "Danish"}, {15, "Swedish"}});
    for (int i : prompt_field_indices()) {
        const int a = prompt_record_address(i);
        const std::string control = "txtPrompt(" + std::to_string(i) + ")";
        std::string name;
        if (i >= 33 && i <= 64) {
            const int k = i - 33;
            name = "source_prompt." + std::to_string(k / 4 + 1) + "." + function_letters[k % 4];
        } else {
            name = "prompt." + lower_name(prompt_name(i).toStdString());
        }
        b.shown(b.bytes(name, a, prompt_record_size, Coding::PromptText), control,
                prompt_name(i).toStdString());
        b.add(name + ".display", a, 4, 4, Coding::Number).caption =
            "display attribute of " + prompt_name(i).toStdString();
        if (i >= 33 && i <= 64)
            b.check(name + ".enabled", 0x7C0 + (i - 33), 0, 8, TagKind::ChkSource,
                    "chkSource(" + std::to_string(i) + ")", "");
    }
}

void serial_output(Builder& b) {
    b.check("serial_out.enabled", serial_flags_address, 2, 1, TagKind::ChkN, "chkCtl(107)",
            "Serial Output");
    b.shown(b.list("serial_out.date", serial_flags_address, 4, 1, on_off(1, 0)), "chkDateOut",
            "Date Out");
    b.shown(b.list("serial_out.time_string", serial_flags_address, 5, 1, on_off(0, 1)),
            "chkTMBFMsg", "Time Strings Out");
    b.shown(b.list("serial_out.rts", serial_flags_address, 6, 1, on_off(0, 1)), "chkRTS",
            "RTS Control");
    b.shown(b.list("serial_out.data_bits", line_format_address, 0, 4, {{4, "7 bits"}, {5, "8 bits"}}),
            "cboDataBits", "Data Bits");
    b.shown(b.list("serial_out.stop_bits", line_format_address, 4, 1, indexed({"One", "Two"})),
            "cboStopBits", "Stop Bits");
    b.shown(b.list("serial_out.parity", line_format_address, 5, 2,
                   {{0, "None"}, {2, "Odd"}, {3, "Even"}}),
            "cboParity", "Parity");
    const char* rates[] = {"2400 bps", "4800 bps", "9600 bps", "19200 bps"};
    std::vector<Choice> bauds;
    for (size_t i = 0; i < baud_codes.size(); ++i) bauds.push_back({baud_codes[i], rates[i]});
    b.shown(b.list("serial_out.baud_rate", baud_code_address, 0, 8, bauds), "cboBaudRate",
            "Baud Rate");
    b.shown(b.add("serial_out.line_length", line_length_address, 0, 8, Coding::Number),
            "txtAutoLFeed", "Line length");
    b.shown(b.add("serial_out.end_code", end_code_address, 0, 8, Coding::Hex), "txtSOutEnd",
            "Serial Output Ending Code");
    const char* blocks[] = {"header", "trailer"};
    const char* checks[] = {"chkHChar", "chkTChar"};
    const char* captions[] = {"Header Characters(Hex)", "Trailer Characters(Hex)"};
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::string("serial_out.") + blocks[k];
        b.shown(b.add(n + ".length", cap_length_address(k), 0, 8, Coding::Number), checks[k],
                captions[k]);
        b.shown(b.bytes(n, cap_data_address(k), cap_block_bytes, Coding::Bytes),
                "MEdtHC(" + std::to_string(k) + ")", captions[k]);
    }
}

void pager(Builder& b) {
    b.bytes("firmware.block", 0x080, 9, Coding::Bytes).caption =
        "firmware-dependent block before the contrast";
    b.bytes("firmware.block_end", 0x08A, 2, Coding::Bytes).caption =
        "firmware-dependent block after the contrast";
    b.add("bank.write_mark", 0x3E0, 0, 8, Coding::Number).caption = "set by every write";
    b.bytes("model.version_stamp", 0x3E1, 14, Coding::Text).caption = "model and version";
    b.bytes("bank.check_trailer", 0xFFA, 6, Coding::Bytes).caption = "bank check trailer";
}

std::vector<Field> build() {
    Builder b;
    synthesiser(b);
    capcodes(b);
    alerts(b);
    options(b);
    prompts(b);
    serial_output(b);
    pager(b);
    std::stable_sort(b.fields.begin(), b.fields.end(), [](const Field& x, const Field& y) {
        return x.address != y.address ? x.address < y.address : x.bit < y.bit;
    });
    return std::move(b.fields);
}

}  // namespace

uint32_t Field::value(const ConfigImage& image) const {
    if (size == 1) return image.get_bits(address, bit, width);
    if (size > 4) throw std::logic_error(name + " is wider than a number");
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | image[address + i];
    return v;
}

void Field::store(ConfigImage& image, uint32_t v) const {
    if (size == 1) return image.set_bits(address, bit, uint8_t(v), width);
    if (size > 4) throw std::logic_error(name + " is wider than a number");
    for (int i = size - 1; i >= 0; --i, v >>= 8) image[address + i] = uint8_t(v & 0xFF);
}

uint64_t Field::capacity() const {
    const int bits = size == 1 ? width : 8 * size;
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

const Choice* Field::choice(int v) const {
    for (const Choice& c : choices)
        if (c.value == v) return &c;
    return nullptr;
}

const std::vector<Field>& field_catalogue() {
    static const std::vector<Field> fields = build();
    return fields;
}

const Field* find_field(std::string_view name) {
    for (const Field& f : field_catalogue())
        if (f.name == name) return &f;
    return nullptr;
}

bool name_order(std::string_view a, std::string_view b) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // A run of digits compares by its value: by length without
            // leading zeros, then digit by digit.
            size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            auto trim = [&](std::string_view s, size_t from, size_t to) {
                while (from + 1 < to && s[from] == '0') ++from;
                return s.substr(from, to - from);
            };
            const auto x = trim(a, i, ie), y = trim(b, j, je);
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            i = ie, j = je;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i, ++j;
    }
    return a.size() - i < b.size() - j;
}

const Field* field_of_control(std::string_view control) {
    for (const Field& f : field_catalogue())
        if (f.tag != TagKind::Other && f.control == control) return &f;
    return nullptr;
}

std::string control_tag(const Field& f) {
    char address[16];
    std::snprintf(address, sizeof address, "&H%X", f.address);
    return std::string(address) + "," + std::to_string(f.bit) + "," + std::to_string(f.width) +
           "," + tag_kind_word(f.tag);
}

void mark_covered(const Field& f, const ConfigImage& image, std::vector<uint8_t>& masks) {
    auto whole = [&](int from, int count) {
        for (int a = from; a < from + count && a < image_size; ++a) masks[size_t(a)] = 0xFF;
    };
    switch (f.coding) {
        case Coding::Capcode:
            masks[size_t(f.address)] |= 0x1F;  // frame and address bits 17..16
            whole(f.address + 1, 2);
            return;
        case Coding::PromptText: {
            masks[size_t(f.address)] |= 0x0F;  // the blanks
            const int n = std::min<int>(image[f.address + 1], prompt_text_max);
            whole(f.address + 1, 1 + n);
            return;
        }
        case Coding::Bytes:
            if (f.size == cap_block_bytes) {
                // The serial header or trailer: as many bytes as its length says.
                whole(f.address, std::min<int>(image[f.address - 1], cap_block_bytes));
                return;
            }
            whole(f.address, f.size);
            return;
        default:
            if (f.size == 1)
                masks[size_t(f.address)] |= uint8_t(((1u << f.width) - 1) << f.bit);
            else
                whole(f.address, f.size);
            return;
    }
}

std::vector<uint8_t> uncovered_bits(const ConfigImage& image) {
    std::vector<uint8_t> masks(image_size, 0);
    for (const Field& f : field_catalogue()) mark_covered(f, image, masks);
    for (uint8_t& m : masks) m = uint8_t(~m);
    return masks;
}

}  // namespace vx
