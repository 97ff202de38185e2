// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plan's results say of its rows.

#include <map>
#include <vector>

#include "core/files/batch_results.h"

namespace vx::test {

/// How many times each plan row was written and verified.
inline std::map<int, int> done_per_row(const std::vector<Attempt>& attempts) {
    std::map<int, int> done;
    for (const Attempt& a : attempts)
        if (a.status == Attempt::Status::Done) ++done[a.plan_row];
    return done;
}

}  // namespace vx::test
