// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial layer under the programmer link: the eight operations the frame
// protocol and the port handling need, with the results they rely on. The
// program's port is QtSerialLink; SimulatedProgrammer answers in-process.

#include <QString>
#include <cstdint>
#include <span>

namespace vx {

class SerialLink {
public:
    virtual ~SerialLink() = default;

    /// Opens the port: 0 when it opened, anything else is failure (a port
    /// that is already open is refused, so the caller closes it and retries).
    virtual int open() = 0;
    /// 19200 baud, 8 data bits, no parity, 1 stop bit, no flow control:
    /// 0 when applied.
    virtual int set_line() = 0;
    /// Closes the port; harmless on a port that is not open.
    virtual void close() = 0;
    /// Discards what waits in both the input and the output queue.
    virtual void flush() = 0;
    /// Sends the bytes in order.
    virtual void write(std::span<const uint8_t> bytes) = 0;
    /// Negative when the port is not open.
    virtual int status() = 0;
    /// Received bytes waiting to be read (0 when none).
    virtual int bytes_waiting() = 0;
    /// The next received byte (0..255); called only after bytes_waiting()
    /// reported one.
    virtual int next_byte() = 0;

    /// Waits until received bytes wait or ms have passed, whichever comes
    /// first. False when the port cannot wait that way: the caller then
    /// sleeps the whole ms.
    virtual bool wait_for_bytes(int ms) {
        (void)ms;
        return false;
    }

    /// Why the last open failed, in the system's words ("" when it did not).
    virtual QString open_error() const { return {}; }
};

}  // namespace vx
