// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/prompt_text_codec.h"

#include <array>

namespace vx {

namespace {

// Windows-1252 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> upper_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The control codes take no room when drawn, so a field would hide them:
// the push-key lamp marker 0x10 at the start of CHIRP OFF would leave the
// field reading "HIRP OFF". They show as their control pictures
// (U+2400..U+241F, and U+2421 for 0x7F) and go back as the same bytes.
constexpr char16_t control_pictures = 0x2400;
constexpr char16_t delete_picture = 0x2421;
constexpr uint8_t delete_code = 0x7F;

char16_t unicode_of(uint8_t b) {
    if (b < 0x20) return char16_t(control_pictures + b);
    if (b == delete_code) return delete_picture;
    return b >= 0x80 && b <= 0x9F ? upper_controls[b - 0x80] : char16_t(b);
}

char pc_byte_of(char16_t u) {
    if (u >= control_pictures && u < control_pictures + 0x20)
        return static_cast<char>(u - control_pictures);
    if (u == delete_picture) return static_cast<char>(delete_code);
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (size_t i = 0; i < upper_controls.size(); ++i)
        if (upper_controls[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

bool has_pc_bytes(const QString& text) {
    for (QChar c : text)
        if (pc_byte_of(c.unicode()) == '?' && c != QChar('?')) return false;
    return true;
}

QString pc_bytes_to_text(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (char c : bytes) text += QChar(unicode_of(static_cast<uint8_t>(c)));
    return text;
}

std::string text_to_pc_bytes(const QString& text) {
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    // A character outside the Basic Multilingual Plane is two UTF-16 units
    // but one character typed: it becomes one "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes += pc_byte_of(c.unicode());
    }
    return bytes;
}

}  // namespace vx
