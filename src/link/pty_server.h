// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a SimulatedProgrammer behind a pseudo-terminal, so that the program
// (or a test) reaches it through the operating system like a real box on a
// serial port: open device_path() with QtSerialLink. The box is served from
// its own thread; while the server runs nothing else may touch the box.

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vx {

class SimulatedProgrammer;

class PtyProgrammerServer {
public:
    explicit PtyProgrammerServer(SimulatedProgrammer& box);
    ~PtyProgrammerServer();
    PtyProgrammerServer(const PtyProgrammerServer&) = delete;
    PtyProgrammerServer& operator=(const PtyProgrammerServer&) = delete;

    /// Opens the pseudo-terminal and starts serving; false (see error()) when
    /// the system gave none.
    bool start();
    /// Stops serving; afterwards the box may be looked at again.
    void stop();

    /// The terminal side the program opens, for example "/dev/pts/3".
    QString device_path() const { return device_path_; }
    QString error() const { return error_; }

private:
    void serve();
    void close_all();
    double now_ms() const;

    SimulatedProgrammer& box_;
    int master_ = -1;
    int slave_ = -1;  // held open so that the line stays up between opens
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::chrono::steady_clock::time_point start_;
    QString device_path_;
    QString error_;
};

}  // namespace vx
