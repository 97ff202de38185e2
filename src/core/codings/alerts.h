// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long the pager alerts for each kind of message, what the status panel
// shows for it, and the alert tone.
//   0x090        alert length of personal and group messages
//   0x091..0x09F alert length of mail drops 1..15
//   0x037, 0x038 alert switch of mail drop m: bit (m - 1) mod 8 of byte
//                0x037 + (m - 1) div 8
//   0x06C        memory of personal and group messages, in quarter kilobytes
//   0x01E..0x02B memory of mail drops 1..14, in quarter kilobytes
//   0x02E        alert tone code

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/image/config_image.h"

namespace vx {

inline constexpr int mail_drops = 15;
inline constexpr int personal_alert_address = 0x090;
constexpr int mail_alert_address(int m) { return 0x090 + m; }
inline constexpr int tone_address = 0x02E;

/// An entry of the personal alert list: its byte and its status text.
struct PersonalAlert {
    const char* item;
    uint8_t byte;
    const char* status;
};
inline constexpr std::array<PersonalAlert, 5> personal_alerts{{
    {"2 sec", 2, "02"},
    {"8 sec", 8, "08"},
    {"16 sec", 16, "16"},
    {"32 sec", 32, "32"},
    {"continuos", 0, "CT"},
}};

/// An entry of a mail drop's alert list. "Disable" only switches the alert
/// off and keeps the length byte.
struct MailAlert {
    const char* item;
    bool on;
    uint8_t byte;
    const char* status;
};
inline constexpr std::array<MailAlert, 4> mail_alerts{{
    {"Disable", false, 0, "--"},
    {"Beep", true, 0, "BP"},
    {"1 sec", true, 1, "01"},
    {"16 sec", true, 16, "16"},
}};

/// The personal list entry of a stored byte, if any entry carries it.
std::optional<int> personal_alert_index(uint8_t byte);
std::optional<std::string> personal_alert_status(uint8_t byte);

bool mail_alert_on(const ConfigImage& image, int m);
/// The list entry that shows mail drop m (1..15), if any.
std::optional<int> mail_alert_index(const ConfigImage& image, int m);
/// Stores list entry index for mail drop m.
void apply_mail_alert(ConfigImage& image, int m, int index);
std::optional<std::string> mail_alert_status(const ConfigImage& image, int m);

/// The memory of personal and group messages (0x06C) and of mail drop m
/// (1..14, 0x01E..0x02B), in quarter kilobytes.
inline constexpr int personal_memory_address = 0x06C;
constexpr int mail_drop_memory_address(int m) { return 0x01D + m; }

/// A memory byte in quarter kilobytes as whole kilobytes, at least two
/// digits, halves rounded up ("30" for 120, "15" for 60, "23" for 90).
std::string memory_kb_text(uint8_t quarter_kb);

/// The alert tone list's codes, in list order.
inline constexpr std::array<uint8_t, 13> tone_codes{1, 2, 3, 4, 17, 18, 19, 20, 21, 22, 23, 24, 49};
std::optional<int> tone_index(uint8_t code);

}  // namespace vx
