// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C (SIGINT) and SIGTERM during an operation with the programmer. A
// write cut off at an arbitrary moment by the default handler leaves the
// port as it was and no row in the programming log. While a guard lives,
// the signals only raise a stop request: the operation finishes or abandons
// the frame on the line, closes the port and ends as interrupted, its row
// is written, and the command exits with 128 + the signal's number (130 for
// SIGINT, 143 for SIGTERM), as a shell expects of a program that was
// interrupted.

#include <atomic>

namespace vx::cli {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// Raised by the first signal.
    const std::atomic<bool>& stop_request() const;
    /// 128 + the signal's number, or 0 when none came.
    int exit_status() const;
};

}  // namespace vx::cli
