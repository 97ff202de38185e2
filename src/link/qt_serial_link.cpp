// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt_serial_link.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace vx {

QtSerialLink::QtSerialLink(const QString& name) : name_(name) { port_.setPortName(name); }

int QtSerialLink::open() {
    if (port_.isOpen()) {
        // Like the box's own driver: an open port is refused; the caller
        // closes it and opens it afresh.
        open_error_ = QString("%1 is already open.").arg(name_);
        return -1;
    }
    if (name_.isEmpty()) {
        open_error_ = "No port has been chosen.";
        return -1;
    }
    if (!port_.open(QIODevice::ReadWrite)) {
        open_error_ = describe_open_error(name_, port_.error(), port_.errorString());
        return -1;
    }
    open_error_.clear();
    return 0;
}

int QtSerialLink::set_line() {
    if (!port_.isOpen()) return -1;
    const bool ok = port_.setBaudRate(QSerialPort::Baud19200) &&
                    port_.setDataBits(QSerialPort::Data8) &&
                    port_.setParity(QSerialPort::NoParity) &&
                    port_.setStopBits(QSerialPort::OneStop) &&
                    port_.setFlowControl(QSerialPort::NoFlowControl);
    return ok ? 0 : -1;
}

void QtSerialLink::close() {
    if (port_.isOpen()) port_.close();
}

void QtSerialLink::flush() {
    if (port_.isOpen()) port_.clear(QSerialPort::AllDirections);
}

void QtSerialLink::write(std::span<const uint8_t> bytes) {
    if (!port_.isOpen()) return;
    port_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Hand every byte to the driver now: the box's thread runs no events
    // that would do it later. A driver that takes nothing for a while (a
    // line held by flow control the box does not use) is not waited for
    // longer than the frame takes on the wire, twice over.
    const int line_ms = 2 * 1000 * 10 * int(bytes.size()) / 19200 + 100;
    while (port_.bytesToWrite() > 0 && port_.waitForBytesWritten(line_ms)) {
    }
}

int QtSerialLink::bytes_waiting() {
    if (!port_.isOpen()) return 0;
    return int(port_.bytesAvailable());
}

int QtSerialLink::next_byte() {
    char c = 0;
    if (!port_.getChar(&c)) return -1;
    return uint8_t(c);
}

bool QtSerialLink::wait_for_bytes(int ms) {
    if (!port_.isOpen()) return false;
    // Blocks the box's thread until bytes arrive or the interval is over.
    if (port_.bytesAvailable() == 0) port_.waitForReadyRead(ms);
    return true;
}

QString describe_open_error(const QString& port_name, QSerialPort::SerialPortError error,
                            const QString& system_text) {
    const QString text = QString("%1: %2").arg(port_name, system_text);
    if (error != QSerialPort::PermissionError) return text;
    QString location = QSerialPortInfo(port_name).systemLocation();
    if (location.isEmpty()) location = port_name.startsWith('/') ? port_name : "/dev/" + port_name;
    const QFileInfo device(location);
    // A device the user may read and write is refused for another reason
    // (another program holds it); only a missing right needs the group.
    if (!device.exists() || (device.isReadable() && device.isWritable())) return text;
    const QString group = device.group();
    if (group.isEmpty() || group == "root") return text + ". This user may not use the port.";
    return text + QString(". The port belongs to the group \"%1\": add the user to it "
                          "(sudo usermod -aG %1 $USER), then log in again.")
                      .arg(group);
}

}  // namespace vx
