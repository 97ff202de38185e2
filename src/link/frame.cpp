// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame.h"

#include <algorithm>

namespace vx {

namespace {

// Two bytes, low byte first: 0x0810 gives 10 08.
void put16(std::vector<uint8_t>& f, uint16_t v) {
    f.push_back(uint8_t(v & 0xFF));
    f.push_back(uint8_t(v >> 8));
}

// The three address bytes low first, then each byte's complement: 0x80000 gives 00 00 08 FF FF F7,
// which parse_request checks pair by pair.
void put_address(std::vector<uint8_t>& f, int32_t address) {
    const uint8_t a[3] = {uint8_t(address & 0xFF), uint8_t((address >> 8) & 0xFF),
                          uint8_t((address >> 16) & 0xFF)};
    f.insert(f.end(), a, a + 3);
    for (uint8_t b : a) f.push_back(uint8_t(b ^ 0xFF));
}

// Wraps modulo 65536.
uint16_t sum16(std::span<const uint8_t> bytes) {
    uint16_t s = 0;
    for (uint8_t b : bytes) s = uint16_t(s + b);
    return s;
}

// The checksum covers every byte already in the frame, the start byte included, before any
// stuffing.
void append_checksum(std::vector<uint8_t>& f) { put16(f, sum16(f)); }

// The caller must make sure that at + 1 lies inside f.
uint16_t get16(std::span<const uint8_t> f, int at) { return uint16_t(f[at] | (f[at + 1] << 8)); }

}  // namespace

// 254 + 1 is 255, so the next is 128; an input of 255 also gives 128, and 0 gives 1.
uint8_t next_frame_seq(uint8_t seq) {
    const int next = seq + 1;
    return next >= 255 ? 128 : uint8_t(next);
}

// Offsets: 0 start byte, 1 seq, 2 length, 4 command, 5 subcommand, 6..15 frame id, 16..21 address
// and its complement, 22 count, 24 data.
std::vector<uint8_t> build_frame(uint8_t seq, RequestKind kind, int32_t address, uint16_t count,
                                 std::span<const uint8_t> data) {
    std::vector<uint8_t> f;
    f.reserve(request_header_size + data.size() + 2);
    f.push_back(STX);
    f.push_back(seq);
    // The length is count + 10 whatever data is passed, so a read of 0x800 bytes carries 0x080A
    // and no data.
    put16(f, uint16_t(count + 10));
    f.push_back(kind.command);
    f.push_back(kind.subcommand);
    f.insert(f.end(), frame_id.begin(), frame_id.end());
    put_address(f, address);
    put16(f, count);
    f.insert(f.end(), data.begin(), data.end());
    append_checksum(f);
    return f;
}

// Each 0x03 or 0x1B in the buffer becomes 0x1B followed by its complement (0x03 gives 1B FC, 0x1B
// gives 1B E4); the closing 0x03 is not added here.
int stuff_frame(std::vector<uint8_t>& buffer) {
    std::vector<uint8_t> out;
    // At most every byte doubles.
    out.reserve(buffer.size() * 2);
    for (uint8_t b : buffer) {
        if (b == ETX || b == ESC) {
            out.push_back(ESC);
            out.push_back(uint8_t(b ^ 0xFF));
        } else {
            out.push_back(b);
        }
    }
    buffer.swap(out);
    return int(buffer.size());
}

// Works in place: the write index never passes the read index, so unread bytes are never
// overwritten; 1B FC reads back as 03.
int unstuff_reply(std::vector<uint8_t>& buffer, int n) {
    if (n > int(buffer.size())) n = int(buffer.size());
    int out = 0;
    for (int i = 0; i < n; ++i) {
        // A lone escape at the very end has nothing to apply to: kept as it is.
        if (buffer[i] == ESC && i + 1 < n)
            buffer[out++] = uint8_t(buffer[++i] ^ 0xFF);
        else
            buffer[out++] = buffer[i];
    }
    buffer.resize(out);
    return out;
}

// Only the second byte is checked; the answer need not be ack_size long, but one shorter than 2
// bytes is not an acknowledgement.
bool is_ack(std::span<const uint8_t> answer) { return answer.size() >= 2 && answer[1] == ACK; }

std::optional<FrameRequest> parse_request(std::span<const uint8_t> f) {
    // 26 bytes is the least a request can be: the header and a checksum.
    if (int(f.size()) < request_header_size + 2 || f[0] != STX) return std::nullopt;
    FrameRequest r;
    r.seq = f[1];
    r.kind = {f[4], f[5]};
    r.count = get16(f, 22);
    if (get16(f, 2) != uint16_t(r.count + 10)) return std::nullopt;
    // Reads carry a count but no data, so their frame stays 26 bytes whatever the count; other
    // kinds with a count must hold that many data bytes.
    const bool carries_data = r.count > 0 && r.kind.command != read_block.command;
    const int data_size = carries_data ? r.count : 0;
    // Once this size holds, the checksum read below lies inside the frame.
    if (int(f.size()) != request_header_size + data_size + 2) return std::nullopt;
    if (!std::equal(frame_id.begin(), frame_id.end(), f.begin() + 6)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (f[16 + i] != uint8_t(f[19 + i] ^ 0xFF)) return std::nullopt;
    const int checksum_at = request_header_size + data_size;
    if (sum16(f.first(checksum_at)) != get16(f, checksum_at)) return std::nullopt;
    // Bytes 16..18, low first, form the 24-bit address.
    r.address = f[16] | (f[17] << 8) | (f[18] << 16);
    r.data.assign(f.begin() + request_header_size, f.begin() + checksum_at);
    return r;
}

// Unlike a request, the reply has no frame id, and its count is the size of the data rather than
// the request's count; seq, kind and address are echoed back.
std::vector<uint8_t> build_reply(const FrameRequest& request, std::span<const uint8_t> data) {
    std::vector<uint8_t> f;
    f.reserve(reply_data_at + data.size() + 2);
    f.push_back(STX);
    f.push_back(request.seq);
    // 1 + 1 + 2 + 1 + 1 + 6 + 2 gives the 14 header bytes before the data.
    put16(f, uint16_t(data.size() + 10));
    f.push_back(request.kind.command);
    f.push_back(request.kind.subcommand);
    put_address(f, request.address);
    put16(f, uint16_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    append_checksum(f);
    return f;
}

}  // namespace vx
