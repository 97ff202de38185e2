// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table images that the window's loading has work with: bytes that no
// control shows exactly (so that loading them stores something else), a
// pager in channel mode on the lowest range, an erased frequency, and
// random images, all with the model text a table file needs.

#include <random>
#include <vector>

#include "core/loading.h"

namespace vx::test {

inline std::vector<ConfigImage> odd_images() {
    const ConfigImage start = start_document().image;
    std::vector<ConfigImage> out;
    auto with = [&](std::initializer_list<std::pair<int, int>> bytes) {
        ConfigImage i = start;
        for (const auto& [a, v] : bytes) i[a] = uint8_t(v);
        out.push_back(i);
    };
    with({});
    with({{0x07F, 0xFF}, {0x520, 0x01}, {0x061, 0x01}});
    with({{0x35A, 0x41}, {0x036, 0x06}, {0x03C, 0x04}, {0x03F, 0x03}, {0xD84, 0xAC},
          {0xD86, 0xFF}, {0x7C0, 0xFF}, {0x7E3, 0x00}, {0x03D, 0x00}, {0x089, 0x00}});
    with({{0x065, 0x13}, {0xD8B, 0xF9}, {0x00E, 6}, {0x457, 25}});   // channel mode, lowest range
    with({{0x08D, 0xDE}, {0x450, 0x07}, {0xD8E, 0x40}, {0x089, 0x30}, {0x061, 0x1D}});
    with({{0x068, 0xFF}, {0x069, 0xFF}, {0x06A, 0xFF}, {0x06B, 0xFF}});  // erased frequency
    std::mt19937 random(20261213);
    for (int n = 0; n < 30; ++n) {
        ConfigImage i;
        for (int a = 0; a < image_size; ++a) i[a] = uint8_t(random());
        out.push_back(i);
    }
    for (ConfigImage& i : out) {
        for (int k = 0; k < 5; ++k) i[0x3E1 + k] = uint8_t("VX420"[k]);
    }
    return out;
}

}  // namespace vx::test
