// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/firmware_version.h"

#include <cctype>

namespace vx {

namespace {

/// A number as the firmware text writes it: blanks, then digits. Anything
/// after the digits is not part of it ("10 2005" is 10).
std::optional<int> leading_number(std::string_view s) {
    // Skips spaces only (not tabs), then reads digits up to the first non-digit. Returns nullopt
    // when no digit follows the spaces.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    int value = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        value = value * 10 + (s[i] - '0');
    return value;
}

constexpr std::array<uint8_t, firmware_block_size> block_before_3 = {39, 28, 33, 36, 39,  42,
                                                                     44, 46, 48, 4,  163, 35};
constexpr std::array<uint8_t, firmware_block_size> block_from_3 = {38, 31, 32, 35, 38,  41,
                                                                   44, 47, 50, 4,  163, 33};

}  // namespace

// Example: "V3.10 2005/03/18" gives the window "3.10 ", with "3" before the dot and "10 " after
// it, so the version is 3.10. Only the first V counts, and the five-character window cuts longer
// numbers: "V123.45" reads as 123.4.
std::optional<FirmwareVersion> parse_firmware_version(std::string_view text) {
    const size_t v = text.find('V');
    if (v == std::string_view::npos) return std::nullopt;
    const std::string_view p = text.substr(v + 1, 5);
    const size_t dot = p.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto major = leading_number(p.substr(0, dot));
    const auto minor = leading_number(p.substr(dot + 1));
    if (!major || !minor) return std::nullopt;
    return FirmwareVersion{*major, *minor};
}

// Only the major number decides: any major below 3 gets the first table, so 2.99 and 2.0 get the
// same block.
std::array<uint8_t, firmware_block_size> firmware_block(int major) {
    return 100 * major < 300 ? block_before_3 : block_from_3;
}

// The explicit size keeps embedded NULs, and Latin-1 maps each byte to exactly one character.
QString device_text(std::span<const uint8_t> bytes) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                               qsizetype(bytes.size()));
}

QString firmware_message(std::span<const uint8_t> type_text,
                         std::span<const uint8_t> firmware_text) {
    QString type = device_text(type_text);
    // Only blanks are trimmed: other characters the pager sent stay as sent.
    qsizetype first = 0, last = type.size();
    while (first < last && type[first] == ' ') ++first;
    while (last > first && type[last - 1] == ' ') --last;
    // For firmware text "V3.10 2005/03/18" and type "  ABC " this gives "V3.10 2005/03/,  ABC".
    return device_text(firmware_text).left(14) + ",  " + type.mid(first, last - first);
}

}  // namespace vx
