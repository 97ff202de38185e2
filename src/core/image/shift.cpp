// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/shift.h"

#include <cmath>
#include <limits>

namespace vx {

namespace {
int64_t power_of_two(int n) {
    // Capping n at 31 keeps 2^n within int64, and any product of a 32-bit value by it within int64
    // too.
    if (n < 0 || n > 31) throw std::out_of_range("shift count outside 0..31");
    return int64_t{1} << n;
}

template <typename T>
void checked_multiply(T& value, int n, const char* what) {
    // The product is formed in 64 bits and range-checked before it is stored, so a throw leaves
    // value as it was: byte 200 shifted by 1 gives 400 and throws.
    const int64_t r = static_cast<int64_t>(value) * power_of_two(n);
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        throw ShiftOverflow(what);
    value = static_cast<T>(r);
}
}  // namespace

void shift_left_byte(uint8_t& value, int n) { checked_multiply(value, n, "byte overflow"); }
void shift_left_int(int16_t& value, int n) { checked_multiply(value, n, "16-bit overflow"); }
void shift_left_long(int32_t& value, int n) { checked_multiply(value, n, "32-bit overflow"); }

// C++ integer division truncates toward zero, which is the rule wanted here.
void shift_right_int(int16_t& value, int n) {
    value = static_cast<int16_t>(value / power_of_two(n));
}
void shift_right_long(int32_t& value, int n) {
    value = static_cast<int32_t>(value / power_of_two(n));
}
int32_t shifted_right_long(int32_t value, int n) {
    shift_right_long(value, n);
    return value;
}

void shift_left_any(double& value, int n) { value *= static_cast<double>(power_of_two(n)); }
void shift_right_any(double& value, int n) {
    // The quotient is truncated toward zero like the integer versions: -5.0 by 1 gives -2.5, then
    // -2.
    value = std::trunc(value / static_cast<double>(power_of_two(n)));
}

}  // namespace vx
