// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Multiplying and dividing by powers of two with the arithmetic of each
// width: a left shift is a multiplication that must fit its type (else an
// overflow error and the operand is unchanged), a right shift is a division
// that truncates toward zero, so -5 shifted right by 1 is -2, not -3.

#include <cstdint>
#include <stdexcept>

namespace vx {

class ShiftOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

void shift_left_byte(uint8_t& value, int n);
void shift_left_int(int16_t& value, int n);
void shift_left_long(int32_t& value, int n);
void shift_right_int(int16_t& value, int n);
void shift_right_long(int32_t& value, int n);
int32_t shifted_right_long(int32_t value, int n);
/// Untyped values widen as needed: here a double, exact up to 2^53.
void shift_left_any(double& value, int n);
void shift_right_any(double& value, int n);

}  // namespace vx
