// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's exit status, for scripts.

#include "link/transfers.h"

namespace vx::cli {

enum ExitCode {
    success = 0,
    /// verify or diff found differences
    differences = 1,
    usage_error = 2,
    /// the port cannot be opened or the programmer does not answer
    no_programmer = 3,
    /// the pager was refused (not POCSAG, not a VX420)
    pager_refused = 4,
    /// a transfer failed (transmit, read or verify error, or No to a question)
    transfer_failed = 5,
    /// a file cannot be read, is refused, or cannot be written
    file_failed = 6,
};

/// The exit status that an operation's outcome stands for.
inline ExitCode exit_code_of(TransferStatus s) {
    switch (s) {
        case TransferStatus::Success: return success;
        case TransferStatus::BoardNotFound: return no_programmer;
        case TransferStatus::NotPocsag:
        case TransferStatus::NotModel: return pager_refused;
        default: return transfer_failed;
    }
}

}  // namespace vx::cli
