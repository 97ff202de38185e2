// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "link/simulated_programmer.h"

namespace vx {

namespace {
// The poll below waits at most idle_poll_ms, and at least burst_ms when an answer is due. Paced
// answer bytes therefore leave in groups gathered over about 4 ms, not one wake-up per byte.
constexpr int idle_poll_ms = 50;
constexpr int burst_ms = 4;
}  // namespace

PtyProgrammerServer::PtyProgrammerServer(SimulatedProgrammer& box) : box_(box) {}

// Milliseconds since start() set start_. start() hands this to the box as its clock, so every due
// time in the box's queue and every now_ms() in serve() share one scale.
double PtyProgrammerServer::now_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

PtyProgrammerServer::~PtyProgrammerServer() { stop(); }

// The steps run in a fixed order. The master is granted and unlocked before its name is asked, and
// the terminal side is made raw before the thread starts. Any failure records the call's name and
// closes every descriptor opened so far, so a failed start leaves nothing open.
bool PtyProgrammerServer::start() {
    if (running_) return true;
    // error_ is formatted from errno before close_all runs, so the reason shown is that of the
    // failing call.
    auto fail = [this](const char* what) {
        error_ = QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
        close_all();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("grantpt");
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname_r");
    device_path_ = QString::fromLocal8Bit(name);

    // The terminal side must pass bytes untouched from the first moment: no
    // echo, no line editing, no CR/LF translation.
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) return fail("open terminal");
    termios t{};
    if (tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
    cfmakeraw(&t);
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    if (tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");

    // The pipe lets stop() end a poll at once instead of waiting out its timeout.
    if (pipe(wake_) != 0) return fail("pipe");
    // With a non-blocking master, a read or write in serve() takes only what is there and never
    // holds the loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    start_ = std::chrono::steady_clock::now();
    // The clock is set before running_ and the thread, so the first bytes the box receives are
    // already timed on the server's scale.
    box_.set_clock([this] { return now_ms(); });
    running_ = true;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void PtyProgrammerServer::stop() {
    if (running_) {
        running_ = false;
        // running_ is cleared first, then one byte wakes the poll; serve() sees it on the pipe and
        // leaves.
        const char c = 0;
        (void)!::write(wake_[1], &c, 1);
    }
    if (thread_.joinable()) {
        thread_.join();
        // The clock is cleared only after join, so the serving thread never calls a clock that is
        // gone.
        box_.set_clock({});  // the server's clock goes with it
    }
    close_all();
}

void PtyProgrammerServer::close_all() {
    // Each descriptor goes back to -1. A later close_all (stop after a failed start, or the
    // destructor after stop) then closes nothing twice.
    for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void PtyProgrammerServer::serve() {
    std::vector<uint8_t> pending;  // answer bytes due but not yet taken by the terminal
    uint8_t in[4096];
    while (running_) {
        // Due answer bytes move to pending first, so this pass asks for POLLOUT only when there is
        // something to write.
        box_.take_due(pending);
        int timeout_ms = idle_poll_ms;
        if (const auto due = box_.next_due()) {
            // Paced answers go out in small bursts, like a UART's FIFO.
            const double wait = std::ceil(*due - now_ms());
            // The wait is rounded up and clamped to 4..50 ms. An answer due in 12.3 ms gives 13
            // ms; one due in 1 ms, or already past, gives 4 ms; one due in 200 ms gives 50 ms.
            timeout_ms = int(std::clamp(wait, double(burst_ms), double(idle_poll_ms)));
        }
        pollfd fds[2] = {{master_, short(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0},
                         {wake_[0], POLLIN, 0}};
        // Any poll error other than an interruption ends serving.
        if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) break;
        // Any event on the wake pipe ends the loop, before the master is read or written again.
        if (fds[1].revents) break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, in, sizeof in);
            if (n > 0) box_.receive(std::span<const uint8_t>(in, size_t(n)));
        }
        // A partial write removes only the bytes taken, and the rest stays at the front, so answer
        // bytes keep their order across passes.
        if (!pending.empty() && (fds[0].revents & POLLOUT)) {
            const ssize_t n = ::write(master_, pending.data(), pending.size());
            if (n > 0) pending.erase(pending.begin(), pending.begin() + n);
        }
    }
}

}  // namespace vx
