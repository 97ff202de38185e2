// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the plan server's answers mean to a plan run: a server that cannot
// be reached, a right the login lacks, a claim that no longer holds.

#include <QString>

#include "core/plan/plan_store.h"
#include "store/pg_connection.h"

namespace vx {

/// The SQLSTATEs the schema's functions raise. VX001: the request does not
/// fit the row (a stale claim, a row not in doubt, another station's row);
/// VX002: a plan's name is taken; VX003: no such plan.
inline constexpr const char* stale_claim_state = "VX001";
inline constexpr const char* plan_name_taken_state = "VX002";
inline constexpr const char* no_such_plan_state = "VX003";

/// The store's error for a server error met by `login` trying `what`
/// ("take a row"): a server out of reach (or lost) is Unreachable, a
/// request that does not fit the row is Refused, a refused right or any
/// other error is Record. The text keeps the SQLSTATE and the server's
/// message.
StoreError store_error(const pg::Error& e, const QString& login, const QString& what);

}  // namespace vx
