// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/field_catalogue.h"

#include <unordered_map>

#include <algorithm>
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

// Numbers the texts by their position from 0, so indexed({"Normal", "Invert"}) gives {0, "Normal"}
// and {1, "Invert"}; these are the values that lists settling by position expect.
std::vector<Choice> indexed(std::initializer_list<const char*> texts) {
    std::vector<Choice> out;
    int i = 0;
    for (const char* t : texts) out.push_back({i++, t});
    return out;
}

// A switch: the values its field takes when on and when off.
std::vector<Choice> on_off(int on, int off) { return {{on, "on"}, {off, "off"}}; }

// Built once on first use and shared by the charset and language fields; field() takes its choices
// by value, so each field gets its own copy.
const std::vector<Choice>& language_choices() {
    static const std::vector<Choice> c = {{2, "English"}, {5, "Spainish"}, {6, "French"},
                                          {8, "German"},  {11, "Danish"},  {15, "Swedish"}};
    return c;
}

// Collects fields in the order the group functions add them; build() puts them in address order
// afterwards.
class Builder {
public:
    // The returned reference points into the fields vector, so it is only valid until the next
    // add. Every caller sets unit or step on it before adding anything else.
    Field& add(std::string name, int address, int bit, int width, Coding coding) {
        Field f;
        f.name = std::move(name);
        f.address = address;
        f.bit = bit;
        f.width = width;
        // Widths above 8 are whole bytes, e.g. width 24 gives size 3; a width of 8 or less is a
        // bit-field inside one byte.
        f.size = width > 8 ? width / 8 : 1;
        f.coding = coding;
        fields.push_back(std::move(f));
        return fields.back();
    }
    /// A field of bytes (multi-byte numbers, texts, records).
    Field& bytes(std::string name, int address, int size, Coding coding) {
        // Width is eight bits per byte, so a 4-byte frequency has width 32, and size is set to
        // exactly the byte count given.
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
    /// A switch that settles on or off when an image is taken in; on is
    /// the value it stores when on (the other of 0 and 1 when off).
    Field& check(std::string name, BitField at, int on) {
        return check(std::move(name), at.address, at.bit, at.width, on);
    }
    Field& check(std::string name, int address, int bit, int width, int on) {
        // The off value is the other of 0 and 1, so on=0 gives {0, "on"}, {1, "off"}: such a
        // switch stores 0 when it is on.
        Field& f = list(std::move(name), address, bit, width, on_off(on, 1 - on));
        f.settles = Settles::AsSwitch;
        return f;
    }
    /// A list whose value is the position of its entry, and which settles
    /// on its entries when an image is taken in.
    Field& positions(std::string name, BitField at, std::vector<Choice> choices) {
        return positions(std::move(name), at.address, at.bit, at.width, std::move(choices));
    }
    Field& positions(std::string name, int address, int bit, int width,
                     std::vector<Choice> choices) {
        Field& f = list(std::move(name), address, bit, width, std::move(choices));
        f.settles = Settles::AsPosition;
        return f;
    }

    std::vector<Field> fields;
};

// Indexed 0..3 to name the four functions of each capcode a to d.
const char* const function_letters = "abcd";

void synthesiser(Builder& b) {
    b.bytes("synthesiser.pll_n", 0x005, 3, Coding::Hex);
    b.bytes("synthesiser.pll_r", 0x008, 4, Coding::Hex);
    b.bytes("synthesiser.n_increment", 0x00C, 2, Coding::Hex);
    b.add("channel.spacing_khz", 0x00E, 0, 8, Coding::Number).unit = "kHz";
    // The stored number counts steps of 10 Hz, so a stored 5 stands for 50 Hz.
    Field& rest = b.add("channel.spacing_10hz", 0x457, 0, 8, Coding::Number);
    rest.unit = "Hz";
    rest.step = 10;
    b.bytes("frequency.base", 0x064, 4, Coding::Frequency);
    b.bytes("frequency.receive", 0x068, 4, Coding::Frequency);
    // The baud code (bits 0..1) and the polarity (bit 2) share byte 0x061 as separate fields.
    b.add("pocsag.baud_code", 0x061, 0, 2, Coding::Number);
    b.positions("pocsag.polarity", 0x061, 2, 1, indexed({"Normal", "Invert"}));
    b.positions("pocsag.baud_rate", pocsag_baud_field,
                indexed({"512 bps", "1200 bps", "2400 bps"}));
    b.add("pocsag.baud_constant", 0x062, 0, 8, Coding::Number);
    b.add("pocsag.baud_code_2", 0x063, 6, 2, Coding::Number);
    // Channel mode, as opening a table reads it and as a write records it.
    b.field("synthesiser.channel_mode_marker", channel_mode_marker_field, on_off(1, 0));
    b.field("synthesiser.channel_mode_written", channel_mode_written_field, on_off(1, 0));
    b.check("manual_write.bandwidth_modification", bandwidth_lock_field, 0);
    b.positions("receiver.bandwidth", narrow_band_field, indexed({"WB", "NB"}));
}

void capcodes(Builder& b) {
    // Each capcode has a 4-byte record from 0x40. Capcode 3 (c=2) has its enable bit at 0x48 and
    // its address at 0x49..0x4B.
    for (int c = 0; c < 8; ++c) {
        const std::string n = "capcode." + std::to_string(c + 1);
        b.check(n + ".enabled", 0x40 + 4 * c, 0, 1, 1);
        b.bytes(n + ".address", 0x41 + 4 * c, 3, Coding::Capcode);
        // Bits 5..7 of the first address byte; the Capcode coding uses only bits 0..4 of that
        // byte, so the two fields do not overlap.
        b.add(n + ".slot_bits", 0x41 + 4 * c, 5, 3, Coding::Number);
        for (int f = 0; f < 4; ++f) {
            const std::string fb = n + ".function_" + function_letters[f];
            // One display byte per function, e.g. capcode 2 function c (c=1, f=2) is at 0x390+4+2
            // = 0x396.
            b.list(
                fb + ".display", 0x390 + 4 * c + f, 0, 8,
                indexed({"STD Numeric", "PRC Numeric", "Alpha", "Ideo", "Tone Only", "Disable"}));
            // Rebuilt for every function with the same 17 entries: Personal at 0, Mail Drop 1 to F
            // at 1..15 and Group at 0xFF.
            std::vector<Choice> types = {{0, "Personal"}};
            const char* digits = "123456789ABCDEF";
            for (int m = 1; m <= 15; ++m)
                types.push_back({m, std::string("Mail Drop ") + digits[m - 1]});
            types.push_back({0xFF, "Group"});
            b.list(fb + ".type", 0x370 + 4 * c + f, 0, 8, types);
            // Two capcodes share one byte, a nibble each. Capcode 4 (c=3) function b (f=1) is at
            // byte 0x33, bit 5.
            b.list(fb + ".priority", 0x32 + c / 2, (c % 2) * 4 + f, 1, on_off(1, 0));
            // Same nibble layout as priority, but counting down from 0xD8A: capcode 4 function b
            // is at 0xD89, bit 5.
            b.list(fb + ".relay", 0xD8A - c / 2, (c % 2) * 4 + f, 1, on_off(1, 0));
        }
    }
    b.add("relay.summary", 0xD80, 0, 8, Coding::Number);  // 2 when any relay output is on
    // A big-endian count of 0.7-second steps: a stored 10 means 7 s.
    Field& t = b.bytes("relay.time", 0xD81, 2, Coding::Number);
    t.unit = "s";
    t.step = 0.7;
}

void alerts(Builder& b) {
    std::vector<Choice> tones;
    const char* tone_names[] = {"Tone 1",  "Tone 2",  "Tone 3",  "Tone 4",  "Music 1",
                                "Music 2", "Music 3", "Music 4", "Music 5", "Music 6",
                                "Music 7", "Music 8", "Flash Only"};
    // Names are paired with tone_codes by position, so tone_names needs at least as many entries
    // as tone_codes has.
    for (size_t i = 0; i < tone_codes.size(); ++i) tones.push_back({tone_codes[i], tone_names[i]});
    b.list("alerts.tone", tone_address, 0, 8, tones);

    std::vector<Choice> personal;
    for (const PersonalAlert& a : personal_alerts) personal.push_back({a.byte, a.item});
    b.list("alerts.personal_length", personal_alert_address, 0, 8, personal);
    // Eight enable bits per byte from 0x037: mail drop 9 is at byte 0x038, bit 0.
    for (int m = 1; m <= mail_drops; ++m) {
        const std::string n = "alerts.mail_drop." + std::to_string(m);
        b.list(n + ".enabled", 0x037 + (m - 1) / 8, (m - 1) % 8, 1, on_off(1, 0));
        std::vector<Choice> lengths;
        // Only entries marked on are offered as length choices. The list is the same for every
        // drop but is built again for each one.
        for (const MailAlert& a : mail_alerts)
            if (a.on) lengths.push_back({a.byte, a.item});
        b.list(n + ".length", mail_alert_address(m), 0, 8, lengths);
    }
    // Memory is counted in quarter kilobytes: a stored 8 shows as 2 KB.
    auto memory = [](Field& f) {
        f.unit = "KB";
        f.step = 0.25;
    };
    memory(b.add("memory.personal", personal_memory_address, 0, 8, Coding::Number));
    for (int m = 1; m <= 14; ++m)
        memory(b.add("memory.mail_drop." + std::to_string(m), mail_drop_memory_address(m), 0, 8,
                     Coding::Number));

    b.positions("alerts.read_time_out", 0x039, 0, 2,
                indexed({"8 sec", "12 sec", "20 sec", "30 sec"}));
    b.positions("alerts.reminder_duration", 0x03C, 6, 2,
                indexed({"Disable", "2 minutes", "10 minutes", "60 minutes"}));
    // Uses bits 0..3 of 0x03C, below the reminder duration's bits 6..7. Its values are codes
    // rather than positions, so it is a plain list.
    b.list("alerts.sequential_lockout", 0x03C, 0, 4,
           {{0, "Disable"},
            {8, "30 seconds"},
            {9, "60 seconds"},
            {10, "120 seconds"},
            {11, "175 seconds"},
            {12, "240 seconds"}});
    // A 3-bit field from bit 1 of 0x03D. Its named values are 0 and 4..7, so other values stay
    // numbers.
    b.list("alerts.out_of_service", 0x03D, 1, 3,
           {{0, "Disable"}, {4, "1 min"}, {5, "2 min"}, {6, "5 min"}, {7, "10 min"}});
    b.positions("alerts.volume", 0x450, 0, 8, indexed({" 1", " 2", " 3", " 4", " 5"}));
    b.check("alerts.beep_and_vibration", 0x036, 3, 1, 1);
    b.check("alerts.low_cell", 0x039, 6, 1, 1);

    const char* levels[] = {"low", "medium", "high"};
    const char* volts[] = {"4.17V", "4.11V", "4.05V", "3.99V", "3.93V", "3.88V",
                           "3.82V", "3.77V", "3.71V", "3.66V", "3.60V", "3.55V"};
    std::vector<Choice> voltages;
    // Voltage texts are paired with battery_level_codes by position. The three levels take
    // consecutive bytes and share one list.
    for (size_t i = 0; i < battery_level_codes.size(); ++i)
        voltages.push_back({battery_level_codes[i], volts[i]});
    for (int i = 0; i < 3; ++i)
        b.list(std::string("battery.level_") + levels[i], battery_level_address + i, 0, 8,
               voltages);
    // A whole-byte list rather than a switch: on stores 150 and off stores 0, and no other value
    // settles.
    b.list("battery.rechargeable", rechargeable_address, 0, 8, on_off(150, 0));
    b.add("display.contrast", contrast_address, 0, 8, Coding::Number);
    b.bytes("pager.password", 0x3B0, 4, Coding::Password);
}

void options(Builder& b) {
    // A check with on=0 stores 0 when the option is on.
    b.check("options.ext_charger_beeper", 0x031, 3, 1, 0);
    b.check("manual_write.frequency_modification", 0x036, 0, 1, 0);
    b.check("manual_write.password_required", 0x036, 1, 1, 1);
    b.check("manual_write.password_modification", 0x036, 2, 1, 1);
    b.check("options.discard_error_messages", 0x036, 5, 1, 1);
    b.check("options.air_program", 0x036, 6, 1, 1);
    b.check("options.push_key_lamp", push_key_lamp_field, 1);
    b.check("options.duplicate_message_detect", 0x039, 3, 1, 0);
    b.check("options.counter_out", 0x039, 4, 1, 0);
    b.check("options.direct_show_lamp", 0x039, 5, 1, 1);
    b.check("options.display_source_address", 0x039, 7, 1, 1);
    b.check("options.long_message", 0x03B, 2, 1, 1);
    b.positions("display.date_order", date_order_field, indexed({"dd-mm-yy", "mm-dd-yy"}));
    b.positions("display.paging", 0x03B, 4, 1, indexed({"Page Count", "Direct"}));
    b.check("manual_write.enable", 0x03D, 4, 1, 0);
    // A plain list, not a check, so taking an image in keeps whatever value it holds.
    b.list("menu.some_item_off", 0x03D, 5, 1, on_off(1, 0));  // at least one item switched off
    b.check("options.rd_key_pager_off", 0x03D, 6, 1, 1);
    b.check("options.rd_key_delete", 0x03D, 7, 1, 1);
    b.bytes("menu.items", 0x078, 7, Coding::MenuItems);
    // A whole-byte switch: 0 is on, 1 is off, and any other byte counts as off when an image is
    // taken in.
    b.check("options.history_disable", 0x07F, 0, 8, 0);
    b.check("display.backlight_normal", 0x456, 1, 1, 1);
    const char* keys[] = {"lock_unlock_disable", "delete_disable", "delete_all_disable",
                          "move_to_memo_disable"};
    // Four consecutive bytes from 0x7E0, one switch per key, each storing 0 when on.
    for (int i = 0; i < 4; ++i) b.check(std::string("menu_key.") + keys[i], 0x7E0 + i, 0, 8, 0);
}

void prompts(Builder& b) {
    b.field("prompt.charset", charset_code_field, language_choices());  // national character set
    b.field("prompt.power_up_logo_shown", logo_shown_field, on_off(2, 0));
    b.field("source_prompt.order", source_order_field, indexed({"Forward", "Backward"}));
    b.field("source_prompt.enabled", source_on_field, on_off(1, 0));
    b.field("prompt.language", language_code_field, language_choices());
    b.field("prompt.logo_font", logo_font_field,
            {{0, "English(Large)"},
             {2, "English(Small)"},
             {5, "Spainish"},
             {6, "French"},
             {8, "German"},
             {11, "Danish"},
             {15, "Swedish"}});
    // Each prompt record gets a text field and, from bits 4..7 of the same attribute byte, its
    // display number; the text's blanks use bits 0..3.
    for (int i : prompt_field_indices()) {
        const int a = prompt_record_address(i);
        const std::string name = prompt_setting_name(i);
        b.bytes(name, a, prompt_record_size, Coding::PromptText);
        b.add(name + ".display", a, 4, 4, Coding::Number);  // the display attribute
        // Only prompts 33..64 have an enable byte, one each from 0x7C0: prompt 40 uses 0x7C7.
        if (i >= 33 && i <= 64) b.check(name + ".enabled", 0x7C0 + (i - 33), 0, 8, 1);
    }
}

void serial_output(Builder& b) {
    b.check("serial_out.enabled", serial_flags_address, 2, 1, 0);
    b.list("serial_out.date", serial_flags_address, 4, 1, on_off(1, 0));
    // Stored 0 means on here. It is a list rather than a check, so it does not settle as a switch.
    b.list("serial_out.time_string", serial_flags_address, 5, 1, on_off(0, 1));
    b.list("serial_out.rts", serial_flags_address, 6, 1, on_off(0, 1));
    // The low nibble holds 4 for seven data bits and 5 for eight; other values show as numbers.
    b.list("serial_out.data_bits", line_format_address, 0, 4, {{4, "7 bits"}, {5, "8 bits"}});
    b.list("serial_out.stop_bits", line_format_address, 4, 1, indexed({"One", "Two"}));
    b.list("serial_out.parity", line_format_address, 5, 2, {{0, "None"}, {2, "Odd"}, {3, "Even"}});
    const char* rates[] = {"2400 bps", "4800 bps", "9600 bps", "19200 bps"};
    std::vector<Choice> bauds;
    for (size_t i = 0; i < baud_codes.size(); ++i) bauds.push_back({baud_codes[i], rates[i]});
    b.list("serial_out.baud_rate", baud_code_address, 0, 8, bauds);
    b.add("serial_out.line_length", line_length_address, 0, 8, Coding::Number);
    b.add("serial_out.end_code", end_code_address, 0, 8, Coding::Hex);
    const char* blocks[] = {"header", "trailer"};
    // k=0 is the header and k=1 the trailer. mark_covered reads a block's length from the byte
    // just before its data.
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::string("serial_out.") + blocks[k];
        b.add(n + ".length", cap_length_address(k), 0, 8, Coding::Number);
        b.bytes(n, cap_data_address(k), cap_block_bytes, Coding::Bytes);
    }
}

void pager(Builder& b) {
    // The firmware-dependent block, before and after the contrast.
    b.bytes("firmware.block", 0x080, 9, Coding::Bytes);
    b.bytes("firmware.block_end", 0x08A, 2, Coding::Bytes);
    b.add("bank.write_mark", 0x3E0, 0, 8, Coding::Number);  // set by every write
    b.bytes("model.version_stamp", 0x3E1, 14, Coding::Text);
    b.bytes("bank.check_trailer", 0xFFA, 6, Coding::Bytes);
}

// stable_sort orders fields by address, then by lowest bit. Fields with the same address and bit
// keep the order the groups added them.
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

// A bit-field is read with get_bits; wider fields are big-endian, so bytes 0x12 0x34 give 0x1234.
// Fields over four bytes, such as the 7-byte menu items, throw.
uint32_t Field::value(const ConfigImage& image) const {
    if (size == 1) return image.get_bits(address, bit, width);
    if (size > 4) throw std::logic_error(name + " is wider than a number");
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | image[address + i];
    return v;
}

// Writes the lowest byte at the last address and works downward: 0x1234 in two bytes stores 0x34
// at address+1 and 0x12 at address. Bits beyond the field are dropped, and a bit-field gets only
// the low 8 bits of v.
void Field::store(ConfigImage& image, uint32_t v) const {
    if (size == 1) return image.set_bits(address, bit, uint8_t(v), width);
    if (size > 4) throw std::logic_error(name + " is wider than a number");
    for (int i = size - 1; i >= 0; --i, v >>= 8) image[address + i] = uint8_t(v & 0xFF);
}

// Width 3 gives 7 and four bytes give 0xFFFFFFFF. Fields of 8 or more bytes get all ones, because
// shifting a 64-bit 1 by 64 is undefined.
uint64_t Field::capacity() const {
    const int bits = size == 1 ? width : 8 * size;
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// A linear search that returns the first entry with the value, or nullptr when the value is
// unnamed and so shown as a number.
const Choice* Field::choice(int v) const {
    for (const Choice& c : choices)
        if (c.value == v) return &c;
    return nullptr;
}

const std::vector<Field>& field_catalogue() {
    // Built on the first call; the C++ rules for function-local statics make that happen once even
    // across threads.
    static const std::vector<Field> fields = build();
    return fields;
}

const Field* find_field(std::string_view name) {
    // Looked up once per column of a plan, which may have many.
    static const std::unordered_map<std::string_view, const Field*> by_name = [] {
        std::unordered_map<std::string_view, const Field*> m;
        for (const Field& f : field_catalogue()) m.emplace(f.name, &f);
        return m;
    }();
    const auto at = by_name.find(name);
    return at == by_name.end() ? nullptr : at->second;
}

// For "mail_drop.2" and "mail_drop.10", the prefixes match, then the digit runs "2" and "10"
// compare by length, 1 < 2, so the first name sorts first.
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
            // Strips leading zeros but keeps the last digit, so "000" becomes "0". Runs like "07"
            // and "7" count as equal, and the characters after them decide.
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
        // Characters that are not both digits compare one by one.
        if (a[i] != b[j]) return a[i] < b[j];
        ++i, ++j;
    }
    // When one name runs out, the one with less left sorts first, so "a" comes before "a.1". Equal
    // names give false, as a strict order needs.
    return a.size() - i < b.size() - j;
}

// Bits are ORed in, so fields that share a byte add up. whole() marks entire bytes and stops at
// image_size.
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
            // The length byte is clamped to prompt_text_max. A length of 5 covers address+1
            // through address+6. Bits 4..7 of the attribute belong to the ".display" field.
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
            // Width 3 at bit 5 gives 0x07 << 5 = 0xE0; width 8 at bit 0 gives 0xFF.
            if (f.size == 1)
                masks[size_t(f.address)] |= uint8_t(((1u << f.width) - 1) << f.bit);
            else
                whole(f.address, f.size);
            return;
    }
}

// The result depends on the image, because prompt and serial block lengths decide how far those
// fields reach. A byte that fields cover completely ends as 0x00.
std::vector<uint8_t> uncovered_bits(const ConfigImage& image) {
    std::vector<uint8_t> masks(image_size, 0);
    for (const Field& f : field_catalogue()) mark_covered(f, image, masks);
    for (uint8_t& m : masks) m = uint8_t(~m);
    return masks;
}

}  // namespace vx
