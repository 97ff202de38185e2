// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/simulated_programmer.h"

#include <algorithm>

#include "core/image/default_image.h"
#include "core/image/default_tables.h"
#include "core/codings/bank_trailer.h"

namespace vx {

namespace {

/// 19200 baud, 10 bits a byte on the line (start, 8 data, stop).
constexpr double byte_ms = 10.0 * 1000.0 / 19200.0;

// Fills with spaces, then copies at most N characters: "AB" into 5 gives "AB   ", and longer text
// is cut.
template <size_t N>
void put_text(std::array<uint8_t, N>& to, std::string_view text) {
    to.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), to.begin());
}

}  // namespace

// The bank trailer is set last, so the sum it is built from already includes the version stamp and
// the write mark.
ConfigImage default_pager_image() {
    ConfigImage image = build_default_image_bytes();
    write_version_stamp(image);
    image[write_mark_at] = 1;
    set_bank_trailer(image);
    return image;
}

SimulatedProgrammer::SimulatedProgrammer(const ConfigImage& pager) {
    load_pager(pager);
    set_type_text(default_type_text);
    set_firmware_text(default_firmware_text);
}

// Both banks get the same first bank_size bytes, and each trailer is recomputed. A loaded image
// thus passes the sum check whatever trailer it carried.
void SimulatedProgrammer::load_pager(const ConfigImage& image) {
    for (int b = 0; b < 2; ++b) {
        std::copy_n(image.bytes().begin(), bank_size, banks_[b].begin());
        fix_trailer(b);
    }
}

void SimulatedProgrammer::fix_trailer(int b) {
    const auto t = bank_trailer(image_sum(banks_[b]));
    std::copy(t.begin(), t.end(), banks_[b].begin() + trailer_start);
}

void SimulatedProgrammer::set_type_text(std::string_view text) { put_text(type_text_, text); }

void SimulatedProgrammer::set_firmware_text(std::string_view text) {
    put_text(firmware_text_, text);
}

// A negative bank changes both banks. The name is space-padded or cut to model_name's width, and
// the trailer is rebuilt so the change alone does not break the sum.
void SimulatedProgrammer::set_model(std::string_view five, int bank) {
    for (int b = 0; b < 2; ++b) {
        if (bank >= 0 && b != bank) continue;
        for (size_t i = 0; i < model_name.size(); ++i)
            banks_[b][version_stamp_at + i] = i < five.size() ? uint8_t(five[i]) : ' ';
        fix_trailer(b);
    }
}

// The trailer is not rebuilt, so the bank's sum no longer matches it. An out-of-range bank throws
// from at().
void SimulatedProgrammer::corrupt_sum(int bank) { banks_.at(bank)[0x100] ^= 0x01; }

void SimulatedProgrammer::corrupt_trailer(int bank) { banks_.at(bank)[trailer_start + 2] ^= 0x01; }

// Each listed pair flips bit 0 on every read. Listing the same pair twice flips it back.
void SimulatedProgrammer::differ_on_read(int bank, int offset) {
    differing_.emplace_back(bank, offset);
}

// The erase delay applies only when paced; unpaced, an erase is answered at once.
void SimulatedProgrammer::set_paced(bool paced, int erase_ms) {
    paced_ = paced;
    erase_ms_ = paced ? erase_ms : 0;
}

// --- The box's side of the line ----------------------------------------------

void SimulatedProgrammer::receive(std::span<const uint8_t> bytes) {
    // Paced, one byte takes about 0.52 ms. Three bytes received at t0 = 10 on an idle line arrive
    // at 10.52, 11.04 and 11.56, and a next batch queues behind 11.56.
    const double t0 = now();
    for (uint8_t b : bytes) {
        // Paced, each byte is in the box only once the line has carried it.
        double arrived = t0;
        if (paced_) {
            arrived = std::max(t0, in_busy_until_) + byte_ms;
            in_busy_until_ = arrived;
        }
        if (!in_frame_) {
            // Anything before a start byte (the preamble, noise) is ignored.
            if (b == STX) {
                // frame_ holds the STX but never the ETX. A second STX inside a frame is kept as
                // data.
                in_frame_ = true;
                frame_.assign(1, b);
            }
            continue;
        }
        if (b != ETX) {
            frame_.push_back(b);
            continue;
        }
        in_frame_ = false;
        // A request's arrival time is that of its ETX, so the answer's timing starts once the
        // whole frame is in.
        process(std::move(frame_), arrived);
        frame_.clear();
    }
}

void SimulatedProgrammer::process(std::vector<uint8_t> frame, double arrived) {
    // Every frame is recorded in requests_ in order, even one that does not parse; such a frame
    // gets a NAK.
    unstuff_reply(frame, int(frame.size()));
    const std::optional<FrameRequest> r = parse_request(frame);
    requests_.push_back({r.has_value(), r.value_or(FrameRequest{})});
    const SimAnswer how = r ? answer_for(*r) : SimAnswer::WrongAck;
    double work_ms = 0;
    std::vector<uint8_t> answer = answer_bytes(r, how, work_ms);
    send(answer, arrived + work_ms);
}

SimAnswer SimulatedProgrammer::answer_for(const FrameRequest& r) {
    // Faults are tried in list order and the first one that applies wins. seen counts every
    // matching request, even one skipped or past its times. Faults after the applied one do not
    // count that request. With skip 2 and times 1, only the third matching request gets the fault.
    for (ActiveFault& f : faults_) {
        if (f.fault.command >= 0 && f.fault.command != r.kind.command) continue;
        const int n = f.seen++;
        if (n < f.fault.skip) continue;
        if (f.fault.times >= 0 && f.applied >= f.fault.times) continue;
        ++f.applied;
        return f.fault.answer;
    }
    return SimAnswer::Normal;
}

std::vector<uint8_t> SimulatedProgrammer::answer_bytes(const std::optional<FrameRequest>& r,
                                                       SimAnswer how, double& work_ms) {
    const uint8_t seq = r ? r->seq : 0;
    const std::vector<uint8_t> nak = {STX, NAK, seq, ETX};
    // Silent returns before any operation, so an erase or write answered silently changes nothing.
    // HalfReply does the operation and then cuts the answer: a 4-byte ACK becomes STX ACK.
    if (how == SimAnswer::Silent) return {};
    if (how == SimAnswer::WrongAck || !r) return nak;

    const RequestKind k = r->kind;
    std::vector<uint8_t> out;
    if (k.command == read_block.command && k.subcommand == read_block.subcommand) {
        std::vector<uint8_t> data(r->count);
        for (int i = 0; i < r->count; ++i) data[i] = read_byte(r->address + i);
        // Noise goes only in front of read replies, outside the stuffed frame.
        out = noise_;
        std::vector<uint8_t> reply = build_reply(*r, data);
        stuff_frame(reply);
        reply.push_back(ETX);
        out.insert(out.end(), reply.begin(), reply.end());
    } else if (k.command == erase_bank.command && k.subcommand == erase_bank.subcommand) {
        const int b = bank_of(r->address);
        // An erase is accepted only at a bank's exact base; any other address gets a NAK and
        // leaves the bank as it was.
        if (b < 0 || r->address != bank_base(b)) return nak;
        banks_[b].fill(0xFF);
        work_ms = erase_ms_;
        out = {STX, ACK, seq, ETX};
    } else if (k.command == write_block.command && k.subcommand == write_block.subcommand) {
        // A write is acknowledged even when its address lies in neither bank and nothing is
        // stored.
        write_bytes(r->address, r->data);
        out = {STX, ACK, seq, ETX};
    } else if (k.command == link_test.command && k.subcommand == link_test.subcommand) {
        out = {STX, ACK, seq, ETX};
    } else {
        return nak;
    }
    if (how == SimAnswer::HalfReply) out.resize(out.size() / 2);
    return out;
}

int SimulatedProgrammer::bank_of(int32_t address) const {
    for (int b = 0; b < 2; ++b)
        if (address >= bank_base(b) && address < bank_base(b) + bank_size) return b;
    return -1;
}

// Banks are looked up first, then the type text and the firmware text. Any other address reads
// 0xFF.
uint8_t SimulatedProgrammer::read_byte(int32_t address) const {
    const int b = bank_of(address);
    if (b >= 0) {
        const int offset = address - bank_base(b);
        uint8_t v = banks_[b][offset];
        for (const auto& [db, doff] : differing_)
            if (db == b && doff == offset) v ^= 0x01;
        return v;
    }
    if (address >= type_text_at && address < type_text_at + device_text_size)
        return type_text_[address - type_text_at];
    if (address >= firmware_text_at && address < firmware_text_at + device_text_size)
        return firmware_text_[address - firmware_text_at];
    return 0xFF;
}

void SimulatedProgrammer::write_bytes(int32_t address, std::span<const uint8_t> data) {
    const int b = bank_of(address);
    if (b < 0) return;
    // Only what falls inside the bank is stored. Flash programming can only
    // clear bits: a cell not erased before keeps its zeros.
    const int first = address - bank_base(b);
    // Data that crosses the bank's end is cut, not carried into the next bank. A cell holding 0xF0
    // written with 0x3C becomes 0x30.
    for (size_t i = 0; i < data.size() && first + int(i) < bank_size; ++i)
        banks_[b][first + i] &= data[i];
}

void SimulatedProgrammer::send(std::span<const uint8_t> bytes, double from) {
    double t = from;
    // Starting no earlier than out_busy_until_ keeps out_ sorted by due time, which
    // bytes_waiting() relies on. Unpaced, all bytes fall due at from.
    if (paced_) t = std::max(from, out_busy_until_);
    for (uint8_t b : bytes) {
        if (paced_) t += byte_ms;
        out_.push_back({t, b});
    }
    if (paced_) out_busy_until_ = t;
}

void SimulatedProgrammer::take_due(std::vector<uint8_t>& out) {
    const double t = now();
    while (!out_.empty() && out_.front().due <= t) {
        out.push_back(out_.front().byte);
        out_.pop_front();
    }
}

std::optional<double> SimulatedProgrammer::next_due() const {
    if (out_.empty()) return std::nullopt;
    return out_.front().due;
}

// --- The box as the program's port -------------------------------------------

int SimulatedProgrammer::open() {
    // A set open_error_text_ makes every open fail, and it is checked before the already-open
    // case.
    if (!open_error_text_.isEmpty()) {
        last_open_error_ = open_error_text_;
        return -1;
    }
    if (open_) {
        last_open_error_ = "The port is already open.";
        return -1;
    }
    last_open_error_.clear();
    open_ = true;
    ++opens_;
    // Answers queued before the open are discarded, so a previous session's bytes never reach the
    // new one.
    out_.clear();
    return 0;
}

void SimulatedProgrammer::close() {
    open_ = false;
    out_.clear();
}

void SimulatedProgrammer::flush() {
    // What has reached the port is thrown away; bytes still on the line
    // arrive afterwards.
    std::vector<uint8_t> dropped;
    // Only bytes already due are dropped. Those still paced on the line stay queued.
    take_due(dropped);
}

void SimulatedProgrammer::write(std::span<const uint8_t> bytes) {
    // On a closed port the bytes are dropped. On an open one they go straight into the box, as if
    // carried by the line.
    if (open_) receive(bytes);
}

int SimulatedProgrammer::bytes_waiting() {
    if (!open_) return 0;
    // Answers are queued in the order they fall due.
    const double t = now();
    // With 10 bytes queued and the first 3 due by now, the count is 3.
    const auto end = std::partition_point(out_.begin(), out_.end(),
                                          [t](const Pending& p) { return p.due <= t; });
    return int(end - out_.begin());
}

int SimulatedProgrammer::next_byte() {
    // This is the same due test as in bytes_waiting(), so only counted bytes are handed out.
    if (!open_ || out_.empty() || out_.front().due > now()) return -1;
    const uint8_t b = out_.front().byte;
    out_.pop_front();
    return b;
}

}  // namespace vx
