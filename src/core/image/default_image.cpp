// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/default_image.h"

#include "core/image/default_tables.h"

namespace vx {

ConfigImage build_default_image_bytes() {
    ConfigImage image;  // erased: 0xFF throughout
    image.copy_in(default_settings_at, default_settings());
    image.copy_in(default_prompts_at, default_prompts());
    image.copy_in(default_misc_at, default_misc());
    image.copy_in(default_ext_at, default_ext());
    image.copy_in(default_source_prompts_at, default_source_prompts());

    // Relay settings cleared, relay time 12 steps (8.4 s).
    for (int a : {0xD80, 0xD81, 0xD87, 0xD88, 0xD89, 0xD8A}) image[a] = 0;
    image[0xD82] = 12;
    image[0x520] = 150;  // rechargeable battery
    image[0x52C] = 122;
    image[0x52D] = 3;
    image[0x531] = 0;
    // Alert volume and the extended settings that follow it.
    const uint8_t ext[] = {4, 1, 2, 3, 4, 8};
    image.copy_in(0x450, ext);
    image.set_bits(0x456, 7, 0, 1);
    return image;
}

void write_version_stamp(ConfigImage& image) {
    for (size_t i = 0; i < version_stamp.size(); ++i)
        image[version_stamp_at + static_cast<int>(i)] = static_cast<uint8_t>(version_stamp[i]);
}

}  // namespace vx
