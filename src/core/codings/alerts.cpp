// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/alerts.h"

#include <cstdio>

namespace vx {

namespace {

// One switch bit per mail slot, eight to a byte from 0x037: slot 1 is bit 0 of 0x037 and slot 9 is
// bit 0 of 0x038.
int mail_switch_address(int m) { return 0x037 + (m - 1) / 8; }
int mail_switch_bit(int m) { return (m - 1) % 8; }

}  // namespace

std::optional<int> personal_alert_index(uint8_t byte) {
    for (size_t i = 0; i < personal_alerts.size(); ++i)
        if (personal_alerts[i].byte == byte) return int(i);
    return std::nullopt;
}

std::optional<std::string> personal_alert_status(uint8_t byte) {
    if (auto i = personal_alert_index(byte)) return personal_alerts[*i].status;
    return std::nullopt;
}

bool mail_alert_on(const ConfigImage& image, int m) {
    return image.get_bits(mail_switch_address(m), mail_switch_bit(m), 1) == 1;
}

std::optional<int> mail_alert_index(const ConfigImage& image, int m) {
    const bool on = mail_alert_on(image, m);
    const uint8_t byte = image[mail_alert_address(m)];
    for (size_t i = 0; i < mail_alerts.size(); ++i) {
        const MailAlert& a = mail_alerts[i];
        // With the switch off, the first entry marked off matches whatever its byte holds; with it
        // on, the byte must match too.
        if (a.on == on && (!on || a.byte == byte)) return int(i);
    }
    return std::nullopt;
}

void apply_mail_alert(ConfigImage& image, int m, int index) {
    const MailAlert& a = mail_alerts.at(index);
    image.set_bits(mail_switch_address(m), mail_switch_bit(m), a.on ? 1 : 0, 1);
    // Turning an alert off leaves its byte as it was.
    if (a.on) image[mail_alert_address(m)] = a.byte;
}

std::optional<std::string> mail_alert_status(const ConfigImage& image, int m) {
    if (auto i = mail_alert_index(image, m)) return mail_alerts[*i].status;
    return std::nullopt;
}

std::string memory_kb_text(uint8_t quarter_kb) {
    char text[8];
    // Quarter kilobytes round to the nearest kilobyte, in two digits: 14 gives (14 + 2) / 4 = 4,
    // so "04".
    std::snprintf(text, sizeof text, "%02d", (quarter_kb + 2) / 4);
    return text;
}

std::optional<int> tone_index(uint8_t code) {
    for (size_t i = 0; i < tone_codes.size(); ++i)
        if (tone_codes[i] == code) return int(i);
    return std::nullopt;
}

}  // namespace vx
