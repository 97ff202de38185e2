// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interrupt.h"

#include <csignal>

namespace vx::cli {

namespace {

// Only lock-free atomics may be touched from a signal handler.
std::atomic<bool> stop{false};
// The number of the first signal that came, or 0 for none.
std::atomic<int> caught{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The handlers found when the guard was made; the destructor puts them back.
struct sigaction previous_int, previous_term;

extern "C" void on_signal(int number) {
    int none = 0;
    // The exchange only replaces 0, so a second signal never overwrites the number of the first.
    caught.compare_exchange_strong(none, number);
    stop.store(true);
}

}  // namespace

InterruptGuard::InterruptGuard() {
    // Both are reset so that each guard starts with no stop request and no signal.
    stop.store(false);
    caught.store(0);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_int);
    sigaction(SIGTERM, &action, &previous_term);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &previous_int, nullptr);
    sigaction(SIGTERM, &previous_term, nullptr);
}

const std::atomic<bool>& InterruptGuard::stop_request() const { return stop; }

int InterruptGuard::exit_status() const {
    const int n = caught.load();
    return n ? 128 + n : 0;
}

}  // namespace vx::cli
