// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The VX800 programmer's frame format, both ways.
//
// A request, before stuffing (numbers low byte first):
//   0x02, seq, length (count + 10), command, subcommand, "TernHarbor",
//   address (3 bytes), address XOR 0xFF (3 bytes), count (2 bytes),
//   data (write requests only), checksum (sum of everything before it).
// On the wire every byte up to the checksum is stuffed (0x03 and 0x1B become
// 0x1B, byte XOR 0xFF) and one bare 0x03 ends the frame. Requests other than
// reads are answered by 4 bytes whose second byte is 0x06; a read is answered
// by a stuffed reply frame ending in 0x03 whose data starts at offset 14.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t ETX = 0x03;
inline constexpr uint8_t ESC = 0x1B;
inline constexpr uint8_t ACK = 0x06;
inline constexpr uint8_t NAK = 0x15;

/// Carried in every request; the box ignores requests without it.
inline constexpr std::string_view frame_id = "TernHarbor";

/// Bytes of a request before its data, and of a reply before its data.
inline constexpr int request_header_size = 24;
inline constexpr int reply_data_at = 14;
/// Bytes of an acknowledgement.
inline constexpr int ack_size = 4;

struct RequestKind {
    uint8_t command;
    uint8_t subcommand;
};
inline constexpr RequestKind link_test{24, 231};
inline constexpr RequestKind erase_bank{16, 239};
inline constexpr RequestKind write_block{17, 238};
inline constexpr RequestKind read_block{18, 237};

/// Device addresses in the pager.
inline constexpr int32_t bank_base(int bank) { return 0x80000 + bank * 0x10000; }
inline constexpr int32_t type_text_at = 0xEFFE0;
inline constexpr int32_t firmware_text_at = 0xF0000;
inline constexpr int device_text_size = 16;
/// Bytes in each of the two write frames of a bank: (4095 + 2) / 2 + 2. The
/// frames overlap by two bytes and the second runs two bytes past the bank.
inline constexpr int write_block_count = (4095 + 2) / 2 + 2;

/// The sequence number after seq: 1..254, then 128..254 again; never 255.
uint8_t next_frame_seq(uint8_t seq);

/// A request before stuffing, checksum included. data goes into the frame
/// (pass none for a read: a read request carries a count but no data).
std::vector<uint8_t> build_frame(uint8_t seq, RequestKind kind, int32_t address, uint16_t count,
                                 std::span<const uint8_t> data = {});

/// Stuffs the buffer in place and returns its new length.
int stuff_frame(std::vector<uint8_t>& buffer);
/// Un-stuffs the first n bytes in place (the rest is dropped) and returns
/// the new length. 0x1B x gives x XOR 0xFF.
int unstuff_reply(std::vector<uint8_t>& buffer, int n);

/// An acknowledgement is good when its second byte is 0x06.
bool is_ack(std::span<const uint8_t> answer);

/// A request as the box reads it, after un-stuffing.
struct FrameRequest {
    uint8_t seq = 0;
    RequestKind kind{0, 0};
    int32_t address = 0;
    uint16_t count = 0;
    std::vector<uint8_t> data;
};

/// Checks an un-stuffed request the way the box does (start byte, length,
/// frame id, address against its complement, checksum); nullopt when any
/// of them is wrong.
std::optional<FrameRequest> parse_request(std::span<const uint8_t> frame);

/// A reply to a read request before stuffing: a 14-byte header (start byte,
/// seq, length, command, subcommand, address and its complement, count),
/// the data and a checksum.
std::vector<uint8_t> build_reply(const FrameRequest& request, std::span<const uint8_t> data);

}  // namespace vx
