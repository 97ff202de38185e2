// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one test of "is this entry a number" that every numeric box uses on
// key release: optional sign, digits with an optional decimal point, and an
// optional exponent ("12", "-3", "4.5", ".5", "1e3"). Nothing else: no
// blanks, no hexadecimal, no thousands separators.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx {

/// The value of a numeric entry, or nothing when the text is not a number.
std::optional<double> parse_number(std::string_view text);

/// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4),
/// or nothing when the result does not fit a signed 32-bit integer.
std::optional<int32_t> round_to_int32(double value);

/// True when the text is nothing but decimal digits (at least one).
bool is_plain_digits(std::string_view text);

}  // namespace vx
