// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A VX800 programmer box with a VX420 pager on it, in software. It speaks the
// box's side of the frame protocol: each request is un-stuffed and checked,
// link tests, erases and writes are acknowledged, reads are answered with a
// reply frame. The pager holds two 4096-byte configuration banks, its type
// text at 0xEFFE0 and its firmware text at 0xF0000; everything else reads as
// erased memory.
//
// The box is a SerialLink, so the program can use it in place of a port; the
// same box can also be put behind a pseudo-terminal (PtyProgrammerServer) and
// reached through the operating system. Faults can be switched on to try the
// program's error paths, and answers can be paced at the line's real speed.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/config_image.h"
#include "link/frame.h"
#include "link/serial_link.h"

namespace vx {

/// How the box answers a request.
enum class SimAnswer {
    Normal,
    /// Nothing comes back.
    Silent,
    /// An acknowledgement whose second byte is 0x15 instead of 0x06 (a read
    /// gets this instead of its reply).
    WrongAck,
    /// The answer stops half-way: no closing 0x03, no rest of the bytes.
    HalfReply,
};

/// A fault on the box's answers. It applies to requests with the given
/// command (any when -1): the first `skip` of them are answered normally,
/// the next `times` of them (all when -1) get `answer`.
struct SimFault {
    SimAnswer answer = SimAnswer::Silent;
    int command = -1;
    int skip = 0;
    int times = -1;
};

/// One request as the box received it.
struct SimRequest {
    bool valid = false;  ///< false: refused (bad start, length, id, address or checksum)
    FrameRequest request;
};

/// Bank content of a valid pager: the factory image with the program's
/// version stamp, the write mark and a correct trailer.
ConfigImage default_pager_image();

inline constexpr std::string_view default_type_text = "POCSAG 1200 BPS ";
inline constexpr std::string_view default_firmware_text = "V3.10 2005/03/18";

class SimulatedProgrammer : public SerialLink {
public:
    using Bank = std::array<uint8_t, bank_size>;
    /// A millisecond clock; paced answers fall due by it.
    using Clock = std::function<double()>;

    explicit SimulatedProgrammer(const ConfigImage& pager = default_pager_image());

    // --- The pager ---------------------------------------------------------
    /// Both banks take image bytes 0..0xFFF, each with a correct trailer.
    void load_pager(const ConfigImage& image);
    Bank& bank(int b) { return banks_.at(b); }
    const Bank& bank(int b) const { return banks_.at(b); }
    /// 16 bytes at 0xEFFE0 / 0xF0000 (shorter texts are padded with blanks).
    void set_type_text(std::string_view text);
    void set_firmware_text(std::string_view text);
    /// The model field 0x3E1..0x3E5 of a bank (both when bank is -1); the
    /// trailer is recomputed so that the bank still passes its sum.
    void set_model(std::string_view five, int bank = -1);
    /// Changes a data byte of the bank, leaving the trailer consistent in
    /// itself but wrong for the new sum.
    void corrupt_sum(int bank);
    /// Makes the bank's trailer inconsistent in itself (its sum word stays).
    void corrupt_trailer(int bank);
    /// Reads of this byte of the bank return it with its lowest bit flipped
    /// (a cell that does not hold what was written).
    void differ_on_read(int bank, int offset);

    // --- Faults ------------------------------------------------------------
    void add_fault(SimFault fault) { faults_.push_back({fault, 0, 0}); }
    void clear_faults() { faults_.clear(); }
    /// Bytes sent before every reply frame (line noise).
    void set_noise(std::vector<uint8_t> bytes) { noise_ = std::move(bytes); }
    /// Makes open() fail with this reason (empty: opens normally).
    void set_open_error(const QString& reason) { open_error_text_ = reason; }

    // --- Timing ------------------------------------------------------------
    void set_clock(Clock clock) { clock_ = std::move(clock); }
    /// Paced: each byte takes its time on the line both ways (19200 baud,
    /// about 1920 bytes a second) and an erase takes erase_ms before its
    /// acknowledgement. Not paced: answers are there at once.
    void set_paced(bool paced, int erase_ms = 200);

    // --- What the box saw --------------------------------------------------
    const std::vector<SimRequest>& requests() const { return requests_; }
    void clear_requests() { requests_.clear(); }
    bool is_open() const { return open_; }
    int opens() const { return opens_; }

    // --- The line, for a server that carries the box's bytes itself -------
    /// Bytes arriving from the program.
    void receive(std::span<const uint8_t> bytes);
    /// Moves the answer bytes that have fallen due into out.
    void take_due(std::vector<uint8_t>& out);
    /// When the next answer byte falls due (nullopt: nothing pending).
    std::optional<double> next_due() const;

    // --- SerialLink: the box as the program's port -------------------------
    int open() override;
    int set_line() override { return open_ ? 0 : -1; }
    void close() override;
    void flush() override;
    void write(std::span<const uint8_t> bytes) override;
    int status() override { return open_ ? 0 : -1; }
    int bytes_waiting() override;
    int next_byte() override;
    QString open_error() const override { return last_open_error_; }

private:
    struct ActiveFault {
        SimFault fault;
        int seen = 0;
        int applied = 0;
    };
    struct Pending {
        double due;
        uint8_t byte;
    };

    double now() const { return clock_ ? clock_() : 0.0; }
    void process(std::vector<uint8_t> frame, double arrived);
    SimAnswer answer_for(const FrameRequest& r);
    std::vector<uint8_t> answer_bytes(const std::optional<FrameRequest>& r, SimAnswer how,
                                      double& work_ms);
    void send(std::span<const uint8_t> bytes, double from);
    uint8_t read_byte(int32_t address) const;
    void write_bytes(int32_t address, std::span<const uint8_t> data);
    int bank_of(int32_t address) const;
    void fix_trailer(int bank);

    std::array<Bank, 2> banks_{};
    std::array<uint8_t, device_text_size> type_text_{};
    std::array<uint8_t, device_text_size> firmware_text_{};
    std::vector<std::pair<int, int>> differing_;

    std::vector<ActiveFault> faults_;
    std::vector<uint8_t> noise_;
    QString open_error_text_;
    QString last_open_error_;

    Clock clock_;
    bool paced_ = false;
    int erase_ms_ = 0;
    double in_busy_until_ = 0;
    double out_busy_until_ = 0;

    bool in_frame_ = false;
    std::vector<uint8_t> frame_;
    std::deque<Pending> out_;
    std::vector<SimRequest> requests_;
    bool open_ = false;
    int opens_ = 0;
};

}  // namespace vx
