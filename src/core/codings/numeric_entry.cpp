// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/numeric_entry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vx {

namespace {
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

// Checks the whole text against the grammar by hand and only then hands it to strtod, so strtod
// never sees blanks, hex or other forms it would accept.
std::optional<double> parse_number(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && digit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && digit(text[i])) ++i, ++digits;
    }
    // digits counts the digits on both sides of the point: ".5" and "5." pass, but a lone "." or a
    // lone sign does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent_digits = 0;
        while (i < n && digit(text[i])) ++i, ++exponent_digits;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = std::strtod(std::string(text).c_str(), nullptr);
    // A huge exponent such as "1e400" overflows to infinity and is refused.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int32_t> round_to_int32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // default rounding mode: halves to even
    // The bounds are tested after rounding. 2147483647.4 gives 2147483647, but 2147483647.5 rounds
    // to the even 2147483648 and is refused.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

bool is_plain_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!digit(c)) return false;
    return true;
}

}  // namespace vx
