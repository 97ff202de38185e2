// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of entries and what the check of a numeric box makes of each.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "core/codings/entry_check.h"

namespace vx::test {

struct EntryCase {
    const char* text;
    EntryCheck::Kind kind;
    int32_t value;
    const char* message;
};

inline void check_entries(EntryCheck (*check)(std::string_view),
                          std::initializer_list<EntryCase> cases) {
    for (const auto& c : cases) {
        const EntryCheck r = check(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        if (r.is_accepted()) {
            EXPECT_EQ(r.value, c.value) << c.text;
        }
        if (r.is_refused()) {
            EXPECT_STREQ(r.message, c.message) << c.text;
        }
    }
}

inline constexpr auto Empty = EntryCheck::Kind::Empty;
inline constexpr auto Accepted = EntryCheck::Kind::Accepted;
inline constexpr auto Refused = EntryCheck::Kind::Refused;

}  // namespace vx::test
