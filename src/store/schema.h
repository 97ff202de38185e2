// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan server's schema: the plans, their rows, the append-only record of
// every event of a row and the stations' programming log, in the schema
// vx420, and the functions that are the only way in. Stations and
// supervisors are logins made members of the group roles vx420_station and
// vx420_supervisor; a station is known by its login, never by what it says.
// Neither group may read or change a table; each may call its functions,
// and nothing else (PUBLIC may call none).
//
// The schema has a version. Setting it up in a database creates it, or
// brings an older one up to this program's version; a newer one is
// refused, so that an older program never works against rules it does not
// know.

#include <variant>

#include "core/plan/plan_store.h"

namespace vx {

namespace pg {
class Connection;
}

/// The schema version of this program's tables and functions.
inline constexpr int plan_schema_version = 3;

/// The two group roles.
inline constexpr const char* station_role = "vx420_station";
inline constexpr const char* supervisor_role = "vx420_supervisor";

struct SchemaSetUp {
    /// The version found (0: none) and the version left.
    int from = 0;
    int to = 0;
};

/// Creates the plan schema and the group roles (when missing) in the
/// connection's database, or upgrades an older schema, in one transaction.
/// Run by a superuser, or by the database's owner once the roles exist.
/// up_to: a lower version leaves the schema as an older program left it,
/// without its functions (for the tests of an upgrade).
std::variant<SchemaSetUp, StoreError> init_schema(pg::Connection& conn, int up_to = plan_schema_version);

/// Why this program cannot work with a database whose schema is of the
/// given version (newer, or older and not yet upgraded), or nothing.
StoreStatus schema_misfit(int database_version);

}  // namespace vx
