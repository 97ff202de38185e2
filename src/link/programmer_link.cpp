// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/programmer_link.h"

#include <algorithm>

#include "core/image/config_image.h"
#include "link/pump.h"
#include "link/serial_link.h"
#include "core/messages.h"

namespace vx {

namespace {
const char* const transmit_error = "Transmit Error !";
/// Slice of a wait between two runs of the window's events.
constexpr int wait_slice_ms = 10;
}  // namespace

int reply_capacity(int count) { return 2 * (reply_data_at + count + 2) + 1; }

ProgrammerLink::ProgrammerLink(SerialLink& port, LinkState& state, Pump& pump,
                               Messages& messages)
    : port_(port), state_(state), pump_(pump), messages_(messages) {}

bool ProgrammerLink::open_port() {
    if (port_.open() != 0) {
        port_.close();
        return false;
    }
    if (port_.set_line() != 0) {
        port_.close();
        return false;
    }
    return true;
}

void ProgrammerLink::close_port() { port_.close(); }

bool ProgrammerLink::link_programmer() {
    if (!open_port()) return false;
    if (test_link()) return true;
    port_.close();
    return false;
}

bool ProgrammerLink::test_link() {
    send_preamble();
    wait_ms(preamble_wait_ms);
    port_.flush();
    quiet_ = true;
    const bool acknowledged = send_frame(vx::link_test, 0, 0, 0);
    quiet_ = false;
    return acknowledged;
}

bool ProgrammerLink::stop_requested() {
    if (stop_ && stop_()) stopped_ = true;
    return stopped_;
}

bool ProgrammerLink::send_frame(int32_t address, uint16_t count, uint8_t command,
                                uint8_t subcommand, uint8_t bank, const ConfigImage* image) {
    if (stop_requested()) return false;
    const RequestKind kind{command, subcommand};
    std::vector<uint8_t> data;
    if (count > 0 && command != vx::read_block.command && image) {
        data.resize(count);
        const int first = address - bank_base(bank);
        for (int i = 0; i < count; ++i) data[i] = (*image)[first + i];
    }
    state_.frame_seq = next_frame_seq(state_.frame_seq);
    std::vector<uint8_t> frame = build_frame(state_.frame_seq, kind, address, count, data);
    stuff_frame(frame);
    frame.push_back(ETX);
    port_.write(frame);
    for (size_t i = 0; i < frame.size(); ++i) {
        if (progress_) progress_();
        pump_.checkpoint();
    }
    if (command == vx::read_block.command) return true;  // the caller collects the reply

    std::vector<uint8_t> ack;
    return read_bytes(ack, ack_size) && is_ack(ack);
}

bool ProgrammerLink::wait_byte(uint8_t& byte, int interval_ms) {
    for (int poll = 0; poll < byte_polls; ++poll) {
        if (stop_requested()) return false;
        if (port_.bytes_waiting() != 0) {
            byte = uint8_t(port_.next_byte() & 0xFF);
            return true;
        }
        // An empty poll: the next poll comes after the interval, or as soon
        // as a byte is there where the port can tell.
        if (!port_.wait_for_bytes(interval_ms)) {
            pump_.checkpoint();
            pump_.sleep_ms(interval_ms);
        }
    }
    return false;
}

void ProgrammerLink::receive_failed(bool tell_user) {
    port_.flush();
    // A wait given up on a stop request is no transmit error.
    if (tell_user && !stopped_) messages_.show(transmit_error, MsgIcon::None);
}

bool ProgrammerLink::read_bytes(std::vector<uint8_t>& buffer, int n) {
    buffer.clear();
    if (port_.status() < 0) return false;
    const int interval = quiet_ ? quiet_poll_interval_ms : poll_interval_ms;
    for (int i = 0; i < n; ++i) {
        uint8_t b = 0;
        if (!wait_byte(b, interval)) {
            receive_failed(!quiet_);
            return false;
        }
        buffer.push_back(b);
    }
    return true;
}

bool ProgrammerLink::read_reply(std::vector<uint8_t>& buffer, int& count, int capacity) {
    buffer.clear();
    if (port_.status() < 0) return false;
    for (;;) {
        uint8_t b = 0;
        if (!wait_byte(b, poll_interval_ms)) {
            receive_failed(true);
            return false;
        }
        if (b == ETX) {
            // Only a 0x03 after the header closes the frame; an earlier one
            // is a stray end byte and is dropped.
            if (int(buffer.size()) > reply_data_at) break;
            continue;
        }
        if (int(buffer.size()) >= capacity) {
            // More bytes than any reply to this request can hold: the frame
            // is garbled, so it is treated as lost rather than cut short.
            receive_failed(true);
            return false;
        }
        buffer.push_back(b);
    }
    count = int(buffer.size());
    return true;
}

ProgrammerLink::Reply ProgrammerLink::read_block(int32_t address, uint16_t count) {
    send_frame(vx::read_block, address, count, 0);
    std::vector<uint8_t> reply;
    int n = 0;
    Reply out;
    if (!read_reply(reply, n, reply_capacity(count))) {
        // Lost, or no reply at all on a port that is no longer open: either
        // way the exchange failed, and what arrived is all there is.
        out.lost = true;
        n = int(reply.size());
    }
    unstuff_reply(reply, n);
    if (int(reply.size()) > reply_data_at) {
        const int available = std::min<int>(count, int(reply.size()) - reply_data_at);
        out.data.assign(reply.begin() + reply_data_at, reply.begin() + reply_data_at + available);
    }
    return out;
}

void ProgrammerLink::send_preamble() {
    const uint8_t preamble[] = {0x0D, 0x0D, ETX};
    port_.write(preamble);
}

void ProgrammerLink::wait_ms(int ms) {
    const int64_t start = pump_.now_ms();
    for (;;) {
        const int64_t left = ms - (pump_.now_ms() - start);
        if (left <= 0 || stop_requested()) return;
        pump_.checkpoint();
        pump_.sleep_ms(int(std::min<int64_t>(left, wait_slice_ms)));
    }
}

}  // namespace vx
