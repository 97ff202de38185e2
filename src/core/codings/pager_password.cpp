// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/pager_password.h"

#include "core/codings/numeric_entry.h"

namespace vx {

namespace {
constexpr int first_digit_address = 0x3B3;
}

std::string password_text(const ConfigImage& image) {
    std::string text;
    // Walks from 0x3B3 down to 0x3B0 and passes each byte through to_string, so a byte above 9
    // shows as more than one character.
    for (int a = first_digit_address; a > first_digit_address - 4; --a)
        text += std::to_string(image[a]);
    return text;
}

void store_password(ConfigImage& image, int value) {
    // Stores the lowest digit first, at 0x3B0. 1234 gives 0x3B0 = 4, 0x3B1 = 3, 0x3B2 = 2 and
    // 0x3B3 = 1; 7 reads back from 0x3B3 as 0, 0, 0, 7.
    for (int a = first_digit_address - 3; a <= first_digit_address; ++a) {
        image[a] = static_cast<uint8_t>(value % 10);
        value /= 10;
    }
}

EntryCheck check_password_entry(std::string_view text) {
    if (text.empty()) return EntryCheck::empty();
    const auto number = parse_number(text);
    if (!number) return EntryCheck::refused(msg_decimal_numeric);
    // Range and length are tested before the digits test. "12345" and "-1" get the range message,
    // while "+12" gets the decimal one.
    if (*number < 0 || *number > 9999 || text.size() > 4)
        return EntryCheck::refused(msg_password_range);
    // The pager takes digits only; "+12" or "1e3" would not say which.
    if (!is_plain_digits(text)) return EntryCheck::refused(msg_decimal_numeric);
    return EntryCheck::accepted(static_cast<int32_t>(*number));
}

}  // namespace vx
