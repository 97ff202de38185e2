// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test asks of a memory bank after a write was cut off.

#include <cstdint>
#include <span>

#include "core/codings/bank_trailer.h"
#include "core/image/config_image.h"

namespace vx::test {

/// Whether a bank holds a configuration the pager can start from: a valid
/// trailer and a checksum that agrees with the bytes.
inline bool bank_usable(std::span<const uint8_t> bank) {
    return trailer_valid(bank.subspan(trailer_start)) && image_sum(bank) == stored_sum(bank);
}

}  // namespace vx::test
