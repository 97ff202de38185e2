// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's receive frequency and its synthesiser (PLL) registers.
// Image fields (big-endian): PLL N 0x05..0x07, PLL R 0x08..0x0B, N increment
// 0x0C..0x0D, channel spacing 0x0E (kHz) and 0x457 (10 Hz), base frequency
// 0x64..0x67 and working frequency 0x68..0x6B in units of 100 Hz.
//
// The synthesiser runs in one of two modes. In bandwidth mode (newer pager
// firmware) the reference divider R follows the channel spacing and N counts
// spacings from the stored base frequency. In channel mode (older firmware)
// the base is a fixed 130 MHz, R is a 16-bit divider with the control byte
// 0x11, and N counts spacings in steps of 128.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/image/config_image.h"

namespace vx {

/// One entry of the frequency range list with its factory registers.
struct RangeDefaults {
    const char* text;  // "400-499MHz": characters 1-3 and 5-7 are the bounds in MHz
    std::array<uint8_t, 16> registers;   // 0x00..0x0F
    std::array<uint8_t, 8> frequencies;  // 0x64..0x6B
    uint8_t spacing_rest;                // 0x457
};

const std::array<RangeDefaults, 3>& range_defaults();

/// Lays the factory registers of range index into the image.
void apply_range_defaults(ConfigImage& image, int index);

/// The range index that the stored base frequency names (by its second
/// byte, 0x065), or -1.
int range_index_of_image(const ConfigImage& image);
/// Marks a table of a pager in channel mode (read when the table is opened).
inline constexpr BitField channel_mode_marker_field{0xD8B, 0, 1};
/// The mode a write chose (1 channel mode).
inline constexpr BitField channel_mode_written_field{0xD8B, 1, 1};
/// Bandwidth modification locked (1), and the receiver's narrow band (1).
inline constexpr BitField bandwidth_lock_field{0xD8B, 2, 1};
inline constexpr BitField narrow_band_field{0xD8B, 3, 1};

/// The POCSAG baud rate list ("512 bps", "1200 bps", "2400 bps") and the
/// bytes the pager derives from it: a code in 0x061 bits 0..1, a constant
/// in 0x062 and a code in 0x063 bits 6..7.
inline constexpr BitField pocsag_baud_field{0x061, 3, 2};
void apply_pocsag_baud_bytes(ConfigImage& image, int list_index);

/// The range index that a base frequency's second byte (0x065) names, or -1.
int range_index_for_base_byte(uint8_t byte65);

/// The inclusive bounds of a range in units of 100 Hz (4000000..4990000 for
/// "400-499MHz").
struct RangeBounds {
    int32_t low, high;
};
RangeBounds range_bounds(int range_index);

/// "Frequency setting error(4000000 < = Frequency < =4990000 )".
std::string range_error_message(int range_index);

inline constexpr const char* spacing_error_message = "Channel Spacing Error!";
inline constexpr const char* not_a_number_message = "Please insert a decimal numeric!";

/// The channel list cboChannel of channel mode on the lowest range.
enum class ChannelChoice { FiveKHz = 0, SixPointTwoFiveKHz = 1, Auto = 2 };
ChannelChoice channel_choice_from_index(int list_index);

/// Bandwidth mode: the widest of 12.5, 10, 6.25, 5 and 2.5 kHz that divides
/// the offset from the base frequency, in Hz.
std::optional<int> choose_bandwidth_spacing(int32_t offset_hz);
/// Channel mode on the lowest range: the spacing the channel list allows
/// for an offset from 130 MHz, in Hz.
std::optional<int> choose_channel_spacing(int32_t offset_hz, ChannelChoice choice);

/// What the frequency box holds and the window state the check depends on.
struct FrequencyEntry {
    std::string_view text;
    int range_index = 1;
    bool bandwidth_mode = true;  // bandwidth_selectable = 1
    ChannelChoice channel = ChannelChoice::FiveKHz;
};

enum class EntryVerdict {
    Empty,         // nothing typed: nothing stored, the stored frequency goes back
    NotANumber,    // "Please insert a decimal numeric!"
    OutOfRange,    // the range warning
    SpacingError,  // "Channel Spacing Error!"
    Stored,        // frequency and registers written
};

struct EntryResult {
    EntryVerdict verdict;
    std::string message;  // the warning to show; empty for Empty and Stored
};

/// The frequency entry check: validates the text against the range, picks
/// the channel spacing for the mode, and only when everything fits writes
/// the registers and the frequency (0x68..0x6B). A refused entry leaves the
/// image untouched.
EntryResult apply_frequency_entry(ConfigImage& image, const FrequencyEntry& entry);

/// The stored base frequency in Hz (0x64..0x67 x 100). Read unsigned, so
/// erased memory (0xFFFFFFFF) gives a large positive value, never an overflow.
int64_t base_frequency_hz(const ConfigImage& image);

/// The stored frequency as the box shows it: decimal, unsigned, no leading
/// zeros ("4540000"; erased memory gives "4294967295").
std::string stored_frequency_text(const ConfigImage& image);

/// The stored channel spacing in Hz: 0x0E x 1000 + 0x457 x 10.
int stored_spacing_hz(const ConfigImage& image);

/// The texts of the synthesiser panel picPLL.
struct PllTexts {
    std::string bfreq;    // base frequency in 100 Hz, decimal
    std::string plln;     // 0x05..0x07 in upper-case hex
    std::string pllr;     // 0x09..0x0B in upper-case hex
    std::string incd;     // 0x0C..0x0D in upper-case hex
    std::string channel;  // "12.5KHz"
};
PllTexts pll_texts(const ConfigImage& image);

/// The channel list entry a loaded image's spacing stands for: 0 for
/// exactly 5 kHz, 1 for 6.25 kHz, else 2 ("Auto").
int channel_index_for_spacing(int spacing_hz);

/// The image side of the synthesiser mode switch. To channel mode: narrow
/// band off (0xD8B bit 3 = 0), bandwidth locked (bit 2 = 1) and the channel
/// N increment 0x0080. To bandwidth mode: bandwidth unlocked (bit 2 = 0).
/// During a pager write bit 1 records the mode (1 = channel mode).
void apply_mode_bytes(ConfigImage& image, bool bandwidth_mode, bool during_write);

/// Stores a 32-bit value big-endian at address..address+3.
void Set_Freq(ConfigImage& image, uint32_t value, int address);

}  // namespace vx
