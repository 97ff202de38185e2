// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long the pager's relay output stays on: a 16-bit count of 0.7-second
// steps, high byte at 0xD81, low byte at 0xD82. The user enters whole
// seconds, 1..9999 (counts 1..0x37CC).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/codings/entry_check.h"
#include "core/image/config_image.h"

namespace vx {

inline constexpr char msg_relay_time_range[] = "Please insert a number between 0001 to 9999";

/// Seconds to steps: seconds * 10 / 7 rounded half up.
uint16_t relay_count_for_seconds(double seconds);
/// Steps to the seconds shown: count * 7 / 10 rounded half up.
int relay_seconds_for_count(uint16_t count);

uint16_t relay_count(const ConfigImage& image);
void store_relay_count(ConfigImage& image, uint16_t count);
/// The stored time in seconds, at least four digits ("0008").
std::string relay_time_text(const ConfigImage& image);

/// The check on leaving the box; an accepted entry's value is the count.
EntryCheck check_relay_time_entry(std::string_view text);

}  // namespace vx
