// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/store_errors.h"

#include "store/schema.h"

namespace vx {

// Only a Server error is sorted further by its SQLSTATE; a Refused or Unreachable error from the
// client side is settled by its kind alone.
StoreError store_error(const pg::Error& e, const QString& login, const QString& what) {
    using Kind = StoreError::Kind;
    switch (e.kind) {
        // A Refused error's message is passed on as it stands, with no wording around it, and
        // counts as Record.
        case pg::Error::Kind::Refused: return {Kind::Record, e.message};
        case pg::Error::Kind::Unreachable:
            return {Kind::Unreachable, "The plan server cannot be reached to " + what + ": " + e.text()};
        case pg::Error::Kind::Server: break;
    }
    // SQLSTATE 42501 is the standard code for a missing privilege; the text names both roles so
    // the login's membership can be checked.
    if (e.sqlstate == "42501")
        return {Kind::Record, QString("The plan server does not let the login %1 %2: %3. A station's login is a "
                                      "member of %4, a supervisor's of %5.")
                                  .arg(login, what, e.text(), station_role, supervisor_role)};
    // The schema's own VX codes mean that the request no longer fits the row, so the result is
    // Refused rather than Record.
    if (e.sqlstate == stale_claim_state || e.sqlstate == plan_name_taken_state || e.sqlstate == no_such_plan_state)
        return {Kind::Refused, "The plan server refused to " + what + ": " + e.text()};
    // A server shutting down or restarting ends the session (57P01..57P03).
    if (e.sqlstate.startsWith("08") || e.sqlstate.startsWith("57P"))
        return {Kind::Unreachable, "The plan server cannot be reached to " + what + ": " + e.text()};
    // Any other SQLSTATE, such as a constraint or syntax error, falls through to Record.
    return {Kind::Record, "The plan server could not " + what + ": " + e.text()};
}

}  // namespace vx
