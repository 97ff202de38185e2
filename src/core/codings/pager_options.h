// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pager options on "Alert && Status" that are more than one bit-field:
//   0x08D, 0x08E, 0x08F battery gauge levels low, medium, high (voltage codes)
//   0x03C bits 0..3     sequential lockout time
//   0x03D bits 1..3     out-of-service time
//   0x078..0x07E        the codes (7..13) of the menu items the pager offers,
//                       ascending and packed against 0x07E, 32 in empty slots
//   0x03D bit 5         set when at least one menu item is switched off
//   0x089               screen contrast 1..8

#include <array>
#include <cstdint>
#include <optional>

#include "core/image/config_image.h"

namespace vx {

inline constexpr int battery_level_address = 0x08D;  // low; medium and high follow
/// The voltage codes of the battery level lists, in list order
/// ("4.17V", "4.11V", ... "3.55V").
inline constexpr std::array<uint8_t, 12> battery_level_codes{222, 218, 215, 212, 209, 206,
                                                             203, 200, 197, 194, 191, 189};
inline constexpr char msg_battery_order[] =
    "Waring ! You must let ( Level-High > Level-Med > Level-Low ).";

std::optional<int> battery_level_index(uint8_t code);
/// True when high > medium > low, as the pager's gauge needs them.
bool battery_levels_in_order(const ConfigImage& image);

/// Stores the lockout list entry (0 "Disable" .. 5 "240 seconds"); the bits
/// an entry does not name keep their values.
void apply_sequential_lockout(ConfigImage& image, int index);
/// Stores the out-of-service list entry (0 "Disable" .. 4 "10 min").
void apply_out_of_service(ConfigImage& image, int index);
/// The list entries that show the stored lockout and out-of-service bits.
int sequential_lockout_index(const ConfigImage& image);
int out_of_service_index(const ConfigImage& image);

inline constexpr int menu_items = 7;
inline constexpr uint8_t first_menu_code = 7;
inline constexpr uint8_t empty_menu_slot = 32;
/// Writes the menu list for the items switched off (index k is code k + 7)
/// and 0x03D bit 5.
void pack_menu_items(ConfigImage& image, const std::array<bool, menu_items>& switched_off);
/// The items the stored menu list leaves out (a code outside 7..13 other
/// than an empty slot offers nothing).
std::array<bool, menu_items> menu_items_switched_off(const ConfigImage& image);

/// 0x520: 150 for a rechargeable battery, 0 for none; 150..255 read as one.
inline constexpr int rechargeable_address = 0x520;
bool is_rechargeable(const ConfigImage& image);
void store_rechargeable(ConfigImage& image, bool rechargeable);

inline constexpr int contrast_address = 0x089;

/// "Push Key Lamp ON".
inline constexpr BitField push_key_lamp_field{0x036, 7, 1};
/// The first character of the CHIRP OFF record doubles as the push-key lamp
/// switch: 16 when "Push Key Lamp ON" is ticked, 32 when not.
inline constexpr int lamp_marker_address = 0x35A;
void store_lamp_marker(ConfigImage& image, bool lamp_on);
/// The grey (all three colour components) that previews contrast v.
constexpr int contrast_grey(int v) { return 80 - 10 * v; }
/// The grey a loaded image shows for a stored contrast byte: five steps a
/// unit, held inside a colour component.
constexpr int contrast_grey_on_load(int byte) { return byte * 5 > 255 ? 255 : byte * 5; }

}  // namespace vx
