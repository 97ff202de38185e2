// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/relay_time.h"

#include <cmath>
#include <cstdio>

#include "core/codings/numeric_entry.h"

namespace vx {

// Seconds become 0.7-second steps by adding 0.5 and taking the floor. For example, 8 s gives 80 /
// 7 ≈ 11.43, which becomes 11 steps. The largest entry, 9999 s, gives 14284 (0x37CC), which still
// fits in 16 bits.
uint16_t relay_count_for_seconds(double seconds) {
    return static_cast<uint16_t>(std::floor(seconds * 10 / 7 + 0.5));
}

// The count times 7 is an int product divided by 10.0, so 11 steps gives 7.7, which becomes 8 s.
int relay_seconds_for_count(uint16_t count) {
    return static_cast<int>(std::floor(count * 7 / 10.0 + 0.5));
}

uint16_t relay_count(const ConfigImage& image) { return image.be16(0xD81); }

void store_relay_count(ConfigImage& image, uint16_t count) { image.set_be16(0xD81, count); }

std::string relay_time_text(const ConfigImage& image) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", relay_seconds_for_count(relay_count(image)));
    return text;
}

EntryCheck check_relay_time_entry(std::string_view text) {
    if (text.empty()) return EntryCheck::empty();
    const auto seconds = parse_number(text);
    if (!seconds) return EntryCheck::refused(msg_decimal_numeric);
    // The length test also refuses a text of more than four characters whose value lies in range,
    // with the same range message.
    if (*seconds < 1 || *seconds > 9999 || text.size() > 4)
        return EntryCheck::refused(msg_relay_time_range);
    return EntryCheck::accepted(relay_count_for_seconds(*seconds));
}

}  // namespace vx
