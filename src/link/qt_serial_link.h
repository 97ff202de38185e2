// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's serial port: QSerialPort at 19200 baud, 8 data bits, no
// parity, 1 stop bit, no flow control. It lives on its programmer box's
// thread and waits by blocking: wait_for_bytes() returns as soon as bytes
// arrive (so no poll sleeps past their arrival), and a write hands all its
// bytes to the driver before it returns.

#include <QSerialPort>

#include "link/serial_link.h"

namespace vx {

class QtSerialLink : public SerialLink {
public:
    /// name: a system port name ("ttyUSB0") or a device path.
    explicit QtSerialLink(const QString& name);

    int open() override;
    int set_line() override;
    void close() override;
    void flush() override;
    void write(std::span<const uint8_t> bytes) override;
    int status() override { return port_.isOpen() ? 0 : -1; }
    int bytes_waiting() override;
    int next_byte() override;
    bool wait_for_bytes(int ms) override;
    QString open_error() const override { return open_error_; }

private:
    QString name_;
    QSerialPort port_;
    QString open_error_;
};

/// The system's reason why a port did not open, with the remedy a technician
/// needs on Linux when it is a matter of permission.
QString describe_open_error(const QString& port_name, QSerialPort::SerialPortError error,
                            const QString& system_text);

}  // namespace vx
