// SPDX-License-Identifier: GPL-3.0-or-later
// The bound-field table the window is built from.

#include <gtest/gtest.h>

#include "core/catalogue/control_tag.h"
#include "core/image/default_image.h"
#include "ui/pages/bound_fields.h"

namespace vx {
namespace {

TEST(BoundFields, EveryRowBindsAFieldInsideOneByteAndStartsAtItsFactoryValue) {
    const ConfigImage factory = build_default_image_bytes();
    int source_switches = 0;
    for (const auto& f : bound_fields()) {
        const auto t = parse_tag(f.tag);
        ASSERT_TRUE(t) << f.name;
        EXPECT_LE(t->bit + t->width, 8) << f.name;
        if (t->kind == TagKind::ChkSource) ++source_switches;
        if (!f.items.empty() && t->kind != TagKind::Other) {
            EXPECT_LT(f.start_value, int(f.items.size())) << f.name;
        }
        EXPECT_EQ(tag_value(factory, *t), f.start_value) << f.name;
    }
    EXPECT_EQ(source_switches, 32);
    EXPECT_EQ(bound_fields().size(), 42u + 32u);
}

}  // namespace
}  // namespace vx
