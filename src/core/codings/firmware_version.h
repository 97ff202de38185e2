// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pager's firmware text means for a write. The text at 0xF0000
// holds "V" followed by major "." minor ("V3.10 2005/03/18"). Pagers with
// firmware below 3 want other values in their firmware block 0x080..0x08B,
// and firmware older than 3.10 drives the synthesiser in channel mode.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vx {

/// The firmware-dependent block written at 0x080..0x08B; its byte 0x089 is
/// then replaced by the screen contrast.
inline constexpr int firmware_block_at = 0x080;
inline constexpr int firmware_block_size = 12;
inline constexpr int contrast_at = 0x089;

struct FirmwareVersion {
    int major = 0;
    int minor = 0;
    /// 3.10 gives 310; 3.9 gives 309.
    int number() const { return 100 * major + minor; }
    /// As the pager writes it: "3.10", "3.09".
    QString text() const { return QString("%1.%2").arg(major).arg(minor, 2, 10, QChar('0')); }
};

/// The version after the first "V": the five characters after it must hold
/// a "." with a number on either side (leading blanks allowed); nullopt when
/// they do not.
std::optional<FirmwareVersion> parse_firmware_version(std::string_view text);

/// The firmware block for a major version.
std::array<uint8_t, firmware_block_size> firmware_block(int major);

/// Firmware 3.10 and later: bandwidth mode; older firmware: channel mode.
inline bool bandwidth_firmware(FirmwareVersion v) {
    return v.number() >= 310;
}

/// Bytes as the pager sent them, one Latin-1 character each (NULs kept).
QString device_text(std::span<const uint8_t> bytes);

/// The Check Firmware message: the first 14 characters of the firmware
/// text, ",  ", and the type text without its outer blanks.
QString firmware_message(std::span<const uint8_t> type_text,
                         std::span<const uint8_t> firmware_text);

}  // namespace vx
