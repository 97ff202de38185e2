// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/frequency.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "core/codings/numeric_entry.h"

namespace vx {

const std::array<RangeDefaults, 3>& range_defaults() {
    // The N and R bytes of every row are the bandwidth-mode values for a
    // 12.5 kHz spacing, also in the lowest range.
    static const std::array<RangeDefaults, 3> table = {{
        {"130-180MHz",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x87, 0xC0, 0x00, 0x00, 0x10, 0x03, 0x00, 0x80, 0x05,
          0x05},
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0x90},
         0},
        {"400-499MHz",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0xD9, 0x40, 0x00, 0x00, 0x10, 0x03, 0x00, 0x80, 0x0C,
          0x05},
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x60},
         50},
        {"929-932MHz",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x04, 0x6D, 0x44, 0x00, 0x00, 0x20, 0x03, 0x00, 0x80, 0x0C,
          0x05},
         {0x00, 0x8D, 0x9A, 0x7D, 0x00, 0x8E, 0x0F, 0xAD},
         50},
    }};
    return table;
}

void apply_range_defaults(ConfigImage& image, int index) {
    const RangeDefaults& r = range_defaults().at(static_cast<size_t>(index));
    image.copy_in(0x000, r.registers);
    image.copy_in(0x064, r.frequencies);
    image[0x457] = r.spacing_rest;
}

int range_index_for_base_byte(uint8_t b) {
    if (b >= 0x10 && b <= 0x1F) return 0;
    if (b >= 0x30 && b <= 0x4F) return 1;
    if (b >= 0x80 && b <= 0x9F) return 2;
    return -1;
}

namespace {

// The spacings the pager knows, widest first, with the pair of bytes that
// stores each: whole kHz in 0x0E and the rest in 10 Hz units in 0x457.
struct SpacingBytes {
    int hz;
    uint8_t khz, rest;
};
constexpr SpacingBytes spacing_table[] = {
    {12500, 12, 50}, {10000, 10, 0}, {6250, 6, 25}, {5000, 5, 0}, {2500, 2, 50}};

const SpacingBytes& spacing_bytes(int hz) {
    for (const SpacingBytes& s : spacing_table)
        if (s.hz == hz) return s;
    throw std::logic_error("no such channel spacing");
}

bool divides(int spacing_hz, int32_t offset_hz) {
    return offset_hz % spacing_hz == 0;
}

// The synthesiser's intermediate frequency: N counts spacings from the base
// frequency less 21.4 MHz.
constexpr int64_t if_hz = 21'400'000;
// Channel mode always works from 130 MHz.
constexpr int64_t channel_base_hz = 130'000'000;
constexpr uint32_t channel_base_100hz = 1'300'000;

// Bandwidth mode by range: the N increment per channel and the reference
// multiplier (the highest range runs its reference at twice the rate).
struct BandwidthRange {
    uint16_t n_increment;
    int ref_multiplier;
};
constexpr BandwidthRange bandwidth_ranges[] = {{4, 1}, {4, 1}, {8, 2}};

void write_spacing(ConfigImage& image, int hz) {
    const SpacingBytes& s = spacing_bytes(hz);
    image[0x00E] = s.khz;
    image[0x457] = s.rest;
}

// Only the low 24 bits of N fit its register.
void write_n(ConfigImage& image, int64_t n) {
    image[0x005] = static_cast<uint8_t>(n >> 16);
    image[0x006] = static_cast<uint8_t>(n >> 8);
    image[0x007] = static_cast<uint8_t>(n);
}

// The number of spacings in a distance, to the nearest, halves to even. The
// distances that reach here (an offset that fits 32 bits was required
// first) give counts far inside the 32-bit range.
int32_t whole_spacings(int64_t distance_hz, int spacing_hz) {
    return round_to_int32(double(distance_hz) / spacing_hz).value();
}

void write_bandwidth_registers(ConfigImage& image, int range_index, int spacing_hz) {
    const BandwidthRange& r = bandwidth_ranges[range_index];
    const int64_t base = base_frequency_hz(image);
    write_spacing(image, spacing_hz);
    // R: the reference divider with the two control bits 1 1 below it.
    const int64_t r_value = int64_t{r.ref_multiplier} * 12'800'000 / spacing_hz * 4 + 3;
    image.set_be32(0x008, static_cast<uint32_t>(r_value));
    Set_Freq(image, static_cast<uint32_t>(base / 100), 0x064);
    // N: whole spacings from the base (not from the entered frequency),
    // halves to even, with the two low bits 0 0.
    write_n(image, int64_t{whole_spacings(base - if_hz, spacing_hz)} * 4);
    image.set_be16(0x00C, r.n_increment);
}

void write_channel_registers(ConfigImage& image, int spacing_hz) {
    write_spacing(image, spacing_hz);
    // A 16-bit R divider in 0x09..0x0A and the control byte 0x11; 0x08 stays.
    const int r_value = 6'400'000 / spacing_hz;
    image[0x009] = static_cast<uint8_t>(r_value >> 8);
    image[0x00A] = static_cast<uint8_t>(r_value);
    image[0x00B] = 0x11;
    Set_Freq(image, channel_base_100hz, 0x064);
    write_n(image, int64_t{whole_spacings(channel_base_hz - if_hz, spacing_hz)} * 128);
}

// The offset in Hz of an entered value (100 Hz units) from a base, or
// nothing when it leaves the signed 32-bit range (no spacing fits then).
std::optional<int32_t> offset_from(double entered, int64_t base_hz) {
    return round_to_int32(entered * 100.0 - double(base_hz));
}

std::string upper_hex(uint32_t v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
    return buf;
}

}  // namespace

RangeBounds range_bounds(int range_index) {
    const std::string_view text = range_defaults().at(static_cast<size_t>(range_index)).text;
    auto mhz = [&](size_t from) {
        int v = 0;
        std::from_chars(text.data() + from, text.data() + from + 3, v);
        return v;
    };
    return {mhz(0) * 10000, mhz(4) * 10000};
}

std::string range_error_message(int range_index) {
    const std::string text = range_defaults().at(static_cast<size_t>(range_index)).text;
    return "Frequency setting error(" + text.substr(0, 3) +
           "0000 < = Frequency < =" + text.substr(4, 3) + "0000 )";
}

ChannelChoice channel_choice_from_index(int list_index) {
    if (list_index == 0) return ChannelChoice::FiveKHz;
    if (list_index == 1) return ChannelChoice::SixPointTwoFiveKHz;
    return ChannelChoice::Auto;
}

std::optional<int> choose_bandwidth_spacing(int32_t offset_hz) {
    for (const SpacingBytes& s : spacing_table)
        if (divides(s.hz, offset_hz)) return s.hz;
    return std::nullopt;
}

std::optional<int> choose_channel_spacing(int32_t offset_hz, ChannelChoice choice) {
    switch (choice) {
        case ChannelChoice::FiveKHz:
            if (divides(5000, offset_hz)) return 5000;
            break;
        case ChannelChoice::SixPointTwoFiveKHz:
            if (divides(6250, offset_hz)) return 6250;
            break;
        case ChannelChoice::Auto:
            for (int hz : {5000, 6250, 2500})
                if (divides(hz, offset_hz)) return hz;
            break;
    }
    return std::nullopt;
}

EntryResult apply_frequency_entry(ConfigImage& image, const FrequencyEntry& entry) {
    if (entry.text.empty()) return {EntryVerdict::Empty, {}};
    const std::optional<double> value = parse_number(entry.text);
    if (!value) return {EntryVerdict::NotANumber, not_a_number_message};

    // A number beyond the signed 32-bit range is outside every range too.
    const std::optional<int32_t> f = round_to_int32(*value);
    const RangeBounds bounds = range_bounds(entry.range_index);
    if (!f || *f < bounds.low || *f > bounds.high)
        return {EntryVerdict::OutOfRange, range_error_message(entry.range_index)};

    const EntryResult spacing_error{EntryVerdict::SpacingError, spacing_error_message};
    if (entry.bandwidth_mode) {
        const auto offset = offset_from(*value, base_frequency_hz(image));
        const auto spacing = offset ? choose_bandwidth_spacing(*offset) : std::nullopt;
        if (!spacing) return spacing_error;
        write_bandwidth_registers(image, entry.range_index, *spacing);
    } else if (entry.range_index == 0) {
        const auto offset = offset_from(*value, channel_base_hz);
        const auto spacing = offset ? choose_channel_spacing(*offset, entry.channel) : std::nullopt;
        if (!spacing) return spacing_error;
        write_channel_registers(image, *spacing);
    } else {
        // The upper ranges in channel mode keep their registers: the entry
        // only has to sit on the 12.5 kHz raster of the stored base.
        const auto offset = offset_from(*value, base_frequency_hz(image));
        if (!offset || !divides(12500, *offset)) return spacing_error;
    }
    Set_Freq(image, static_cast<uint32_t>(*f), 0x068);
    return {EntryVerdict::Stored, {}};
}

int64_t base_frequency_hz(const ConfigImage& image) {
    return int64_t{image.be32(0x064)} * 100;
}

std::string stored_frequency_text(const ConfigImage& image) {
    return std::to_string(image.be32(0x068));
}

int stored_spacing_hz(const ConfigImage& image) {
    return image[0x00E] * 1000 + image[0x457] * 10;
}

PllTexts pll_texts(const ConfigImage& image) {
    // The spacing in kHz in its shortest decimal form: 12.5, 5, 6.25.
    char khz[32];
    const float spacing_khz = float(stored_spacing_hz(image)) / 1000.0f;
    const auto end = std::to_chars(khz, khz + sizeof khz, spacing_khz).ptr;
    return {std::to_string(image.be32(0x064)), upper_hex(image.be24(0x005)),
            upper_hex(image.be24(0x009)), upper_hex(image.be16(0x00C)),
            std::string(khz, end) + "KHz"};
}

int channel_index_for_spacing(int spacing_hz) {
    if (spacing_hz == 5000) return 0;
    if (spacing_hz == 6250) return 1;
    return 2;
}

void apply_mode_bytes(ConfigImage& image, bool bandwidth_mode, bool during_write) {
    if (bandwidth_mode) {
        bandwidth_lock_field.set(image, 0);
    } else {
        narrow_band_field.set(image, 0);
        bandwidth_lock_field.set(image, 1);
        image[0x00C] = 0x00;
        image[0x00D] = 0x80;
    }
    if (during_write) channel_mode_written_field.set(image, bandwidth_mode ? 0 : 1);
}

void Set_Freq(ConfigImage& image, uint32_t value, int address) {
    image.set_be32(address, value);
}

int range_index_of_image(const ConfigImage& image) {
    return range_index_for_base_byte(image[0x065]);
}

void apply_pocsag_baud_bytes(ConfigImage& image, int list_index) {
    struct BaudBytes {
        uint8_t code61, byte62, code63;
    };
    static constexpr BaudBytes bytes[] = {{1, 0x01, 0}, {2, 0x41, 2}, {3, 0xF3, 1}};
    const BaudBytes& b = bytes[list_index];
    image.set_bits(0x061, 0, b.code61, 2);
    image[0x062] = b.byte62;
    image.set_bits(0x063, 6, b.code63, 2);
}

}  // namespace vx
