// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfers.h"

#include <algorithm>
#include <string_view>

#include "core/codings/bank_trailer.h"
#include "core/codings/firmware_version.h"
#include "core/image/default_tables.h"
#include "core/messages.h"
#include "link/pump.h"

namespace vx {

namespace {

const char* const board_not_found = "The target board is not found !";
const char* const board_no_response = "The target board no response !";
const char* const read_error = "Read Error!";
const char* const not_pocsag = "This pager is not POCSAG !";
const char* const read_success = "Read Sucess!";
const char* const cannot_confirm = "Data Can not be confirmed ! Are you sure to copy it ?";
// The two lines of the question are joined by CR LF, as the question has
// always read; the message box shows them as two lines.
const char* const overwrite_question =
    "The programmed data is error !\r\nAre you sure overwrite it?";
// Without the blank: the receive routines' own text is "Transmit Error !".
const char* const write_failed = "Transmit Error!";
const char* const write_success = "Transmit Success!";
const char* const verify_error = "Verify Error";
const char* const verify_success = "Verify Success!";

/// The type text of a pager this program may program.
constexpr std::string_view pocsag = "POCSAG";
/// Bank offset of the model field (the first five characters of the
/// version stamp).
constexpr int model_at = version_stamp_at;

/// Progress maxima of the phases: a short request, and a bank's 4096 bytes.
constexpr int short_phase = 27;
constexpr int bank_phase = 4095;
/// The link test is tried a second time this much later.
constexpr int relink_wait_ms = 100;
/// A write's read-back comes in two halves of a bank.
constexpr int half_bank = 2048;

/// What the steps of an operation take, in milliseconds, for the whole
/// operation's progress: the link test waits a second after its preamble; a
/// short request and its answer take a few bytes each way and a poll of
/// 50 ms; the box erases a bank in a few hundred milliseconds; a bank's 4096
/// bytes take about 2.2 s on the line (1920 bytes a second) with their
/// requests and acknowledgements. The bar cannot tell this: it fills at
/// once while the bytes go into the port's buffer, and the time goes into
/// waiting for the answer.
constexpr int short_request_ms = 90;
constexpr int link_test_ms = preamble_wait_ms + short_request_ms;
constexpr int erase_ms = 250;
constexpr int bank_ms = 2250;

using Bytes = std::vector<uint8_t>;

std::string_view as_text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool names_model(std::span<const uint8_t> model) {
    return model.size() >= model_name.size() &&
           as_text(model).substr(0, model_name.size()) == model_name;
}

QString not_model_message() {
    return "This pager is not " +
           QString::fromLatin1(model_name.data(), qsizetype(model_name.size())) + " !";
}

/// A bank that passes its sum: the sum of its bytes equals its stored word.
bool sum_matches(std::span<const uint8_t> bank) { return image_sum(bank) == stored_sum(bank); }

/// One operation's exchanges with the box. A failed exchange stays noted
/// until the next successful link test: a later step that looks finds it,
/// even when its own exchange went well.
class Session {
public:
    /// plan_ms: what the whole operation takes when all goes to plan; banks:
    /// how many banks it works on.
    Session(ProgrammerLink& link, ProgressSink& progress, int plan_ms, int banks)
        : link(link), progress(progress), start_ms_(link.pump().now_ms()), plan_ms_(plan_ms) {
        overall_.banks = banks;
        // Every byte sent moves the bar on by one.
        link.set_progress([this] { step(); });
    }
    ~Session() { link.set_progress({}); }

    /// One part of the whole operation, its time and the bank it works on
    /// (its number among the operation's banks), starts.
    struct Part {
        int ms;
        int bank = -1;
        int bank_number = 0;
    };
    void begin_part(Part p) {
        done_ms_ += part_ms_;
        part_ms_ = p.ms;
        part_start_ms_ = link.pump().now_ms();
        // A way that was not planned (a read falling back on bank 1) makes
        // the operation longer than planned.
        plan_ms_ = std::max(plan_ms_, done_ms_ + part_ms_);
        overall_.bank = p.bank;
        overall_.bank_number = p.bank_number;
        tell_overall();
    }
    /// The phase text, its maximum and a value of 0, as a part of the whole.
    void begin_phase(const QString& label, int maximum, Part part) {
        progress.set_phase(label);
        progress.set_maximum(maximum);
        progress.set_value(0);
        begin_part(part);
    }
    /// Raises the progress value by one, times times.
    void raise(int times) {
        for (int i = 0; i < times; ++i) {
            step();
            link.pump().checkpoint();
        }
    }
    void step() {
        progress.set_value(progress.value() + 1);
        tell_overall();
    }
    /// How far the operation is by its plan: the parts done, and the time
    /// spent in this one as far as it was planned to take.
    void tell_overall() {
        const int64_t now = link.pump().now_ms();
        const double in_part = std::clamp(double(now - part_start_ms_), 0.0, part_ms_);
        const double done = finished_ ? plan_ms_ : done_ms_ + in_part;
        overall_.done = std::min(1.0, done / plan_ms_);
        overall_.left_ms = int64_t(plan_ms_ - std::min(done, plan_ms_));
        overall_.elapsed_ms = now - start_ms_;
        progress.set_overall(overall_);
    }

    bool link_programmer() {
        const bool ok = link.link_programmer();
        if (ok) failed = false;
        return ok;
    }
    /// The link test, and once more after 100 ms.
    bool link_twice() {
        if (link_programmer()) return true;
        link.wait_ms(relink_wait_ms);
        return link_programmer();
    }
    Bytes read(int32_t address, uint16_t count) {
        ProgrammerLink::Reply r = link.read_block(address, count);
        if (r.lost) failed = true;
        return std::move(r.data);
    }
    void send(RequestKind kind, int32_t address, uint16_t count, int bank,
              const ConfigImage* image = nullptr) {
        if (!link.send_frame(kind, address, count, uint8_t(bank), image)) failed = true;
    }

    /// Whether bank b's trailer is consistent (false when a reply was lost).
    bool check_bank(int b) {
        const Bytes t = read(bank_base(b) + trailer_start, 6);
        return !failed && trailer_valid(t);
    }
    /// Bit 0: bank 0 has a valid trailer; bit 1: bank 1.
    int valid_banks() {
        const bool bank0 = check_bank(0);
        const bool bank1 = check_bank(1);
        return (bank0 ? 1 : 0) | (bank1 ? 2 : 0);
    }
    /// Erases bank b and writes image into it in two frames; the port is
    /// closed on a failure. With waiting labels both phases read
    /// " Waiting ......".
    void write_bank(int b, const ConfigImage& image, bool waiting, int bank_number) {
        begin_phase(waiting ? " Waiting ......" : " Erase ......", short_phase,
                    {erase_ms, b, bank_number});
        send(erase_bank, bank_base(b), 0, b);
        if (failed) return link.close_port();
        begin_phase(waiting ? " Waiting ......" : " Write ......", bank_phase,
                    {bank_ms, b, bank_number});
        // Two frames of 2050 bytes: image 0..2049 and 2048..4097. The box
        // takes the overlap twice and expects the two bytes past the end.
        for (int offset : {0, half_bank}) {
            send(write_block, bank_base(b) + offset, write_block_count, b, &image);
            if (failed) return link.close_port();
        }
    }

    /// Ends the operation: its closing message shown while the port is
    /// still open, then the port closed, and the outcome.
    template <class Result>
    Result& stop(Result& r, TransferStatus status, QString message = {}) {
        // Whatever failed after a stop request failed because of it: the
        // operation ends as interrupted, without a word of its own.
        if (link.stopped()) {
            status = TransferStatus::Interrupted;
            message.clear();
        }
        if (status == TransferStatus::Success) {
            finished_ = true;
            tell_overall();
        }
        if (!message.isEmpty()) link.messages().show(message, MsgIcon::None);
        link.close_port();
        r.status = status;
        r.message = message;
        return r;
    }

    ProgrammerLink& link;
    ProgressSink& progress;
    bool failed = false;

private:
    int64_t start_ms_;
    int64_t part_start_ms_ = 0;
    double plan_ms_;
    double done_ms_ = 0, part_ms_ = 0;
    bool finished_ = false;
    OverallProgress overall_;
};

/// Reads the type text; false (port closed) unless it says POCSAG.
bool pager_is_pocsag(Session& s, TransferEnd& r) {
    r.pager_rejected = false;
    const Bytes type = s.read(type_text_at, device_text_size);
    r.type_text = type;
    if (s.failed) {
        s.stop(r, TransferStatus::ReadError, read_error);
        return false;
    }
    if (as_text(type).find(pocsag) == std::string_view::npos) {
        r.pager_rejected = true;
        s.stop(r, TransferStatus::NotPocsag, not_pocsag);
        return false;
    }
    return true;
}

/// Whether a bank's model field names the VX420; otherwise the pager is
/// refused and the port closed.
bool model_accepted(Session& s, TransferEnd& r, std::span<const uint8_t> model) {
    if (names_model(model)) return true;
    r.pager_rejected = true;
    s.stop(r, TransferStatus::NotModel, not_model_message());
    return false;
}

/// Rewrites bank 0 with bank 1's bytes (which passed their sum).
bool repair_bank0(Session& s, ReadResult& r, const Bytes& bank1, const ConfigImage& shown) {
    r.pager_rejected = false;
    const Bytes model = s.read(bank_base(1) + model_at, 6);
    if (s.failed) {
        s.stop(r, TransferStatus::ReadError, read_error);
        return false;
    }
    if (!model_accepted(s, r, model)) return false;
    // Bank 1's bytes with their trailer, followed by the program's two
    // file-only bytes that every bank write sends past the end.
    ConfigImage repair = shown;
    repair.copy_in(0, bank1);
    set_bank_trailer(repair);
    s.write_bank(0, repair, true, 1);
    if (s.failed) {
        s.stop(r, TransferStatus::ReadError, read_error);
        s.progress.set_value(0);
        return false;
    }
    return true;
}

/// One half of a write's read-back: count bytes at offset compared with the
/// image; false (port closed) when they differ or did not arrive whole.
bool read_back(Session& s, WriteResult& r, int bank, int offset, int steps) {
    const Bytes got = s.read(bank_base(bank) + offset, half_bank);
    s.raise(steps);
    const bool whole = !s.failed && int(got.size()) == half_bank;
    if (whole && first_difference(got, r.doc.image, offset) < 0) return true;
    s.stop(r, TransferStatus::VerifyError, verify_error);
    return false;
}

}  // namespace

int first_difference(std::span<const uint8_t> received, const ConfigImage& image, int offset) {
    for (size_t i = 0; i < received.size(); ++i) {
        const int at = offset + int(i);
        if (at == write_mark_at) continue;
        if (received[i] != image[at]) return int(i);
    }
    return -1;
}

// --- Read ------------------------------------------------------------------------

namespace {

/// A read's opening: the box linked (twice), the pager's type read and
/// found POCSAG. False (the port closed, the outcome told) when not.
bool read_begins(Session& s, TransferEnd& r) {
    s.progress.set_fill(BarFill::Purple);
    s.begin_phase("Read ......", short_phase, {link_test_ms + short_request_ms});
    if (!s.link_twice()) {
        s.stop(r, TransferStatus::BoardNotFound, board_not_found);
        s.progress.set_value(0);
        return false;
    }
    return pager_is_pocsag(s, r);
}

}  // namespace

ReadResult read_pager(ProgrammerLink& link, ProgressSink& progress, const ConfigImage& shown) {
    Session s(link, progress, link_test_ms + short_request_ms + bank_ms, 1);
    ReadResult r;
    if (!read_begins(s, r)) return r;

    s.begin_phase(" Read ......", bank_phase, {bank_ms, 0, 1});
    Bytes bank = s.read(bank_base(0), bank_size);
    // A lost reply has told the user "Transmit Error !" already. A reply
    // that ended early without that is no bank either.
    if (s.failed) return s.stop(r, TransferStatus::ReadError);
    if (int(bank.size()) < bank_size) return s.stop(r, TransferStatus::ReadError, read_error);
    s.raise(bank_phase);
    const Bytes bank0 = bank;

    s.failed = false;
    if (!sum_matches(bank)) {
        if (s.check_bank(1)) {
            progress.set_maximum(bank_phase);
            progress.set_value(0);
            s.begin_part({bank_ms, 1, 1});
            bank = s.read(bank_base(1), bank_size);
            // Bank 1 lost or cut short ends the read like bank 0 would: the
            // image is not touched by a partial bank.
            if (s.failed) return s.stop(r, TransferStatus::ReadError);
            if (int(bank.size()) < bank_size)
                return s.stop(r, TransferStatus::ReadError, read_error);
            progress.set_maximum(bank_phase);
            if (sum_matches(bank)) {
                if (!repair_bank0(s, r, bank, shown)) return r;
            } else if (!link.messages().ask_yes_no(cannot_confirm, MsgIcon::Warning)) {
                // Neither bank passes its sum: nothing is loaded unasked.
                progress.set_value(0);
                return s.stop(r, TransferStatus::Declined);
            }
        } else {
            if (!link.messages().ask_yes_no(cannot_confirm, MsgIcon::Warning)) {
                progress.set_value(0);
                return s.stop(r, TransferStatus::Declined);
            }
            bank = bank0;
        }
    }

    if (!model_accepted(s, r, std::span(bank).subspan(model_at, model_name.size()))) return r;
    s.stop(r, TransferStatus::Success, read_success);
    r.bank = std::move(bank);
    return r;
}

// --- Both banks, as they are -------------------------------------------------------

BanksResult read_banks(ProgrammerLink& link, ProgressSink& progress) {
    Session s(link, progress, link_test_ms + short_request_ms + 2 * bank_ms, 2);
    BanksResult r;
    if (!read_begins(s, r)) return r;
    for (int b : {0, 1}) {
        s.begin_phase(" Read ......", bank_phase, {bank_ms, b, b + 1});
        r.banks[size_t(b)] = s.read(bank_base(b), bank_size);
        if (s.failed) return s.stop(r, TransferStatus::ReadError);
        if (int(r.banks[size_t(b)].size()) < bank_size) return s.stop(r, TransferStatus::ReadError, read_error);
        s.raise(bank_phase);
    }
    return s.stop(r, TransferStatus::Success);
}

// --- Write -----------------------------------------------------------------------

WriteResult write_pager(ProgrammerLink& link, const Document& doc, ProgressSink& progress,
                        const WriteHooks& hooks) {
    // The link test and four short requests (both trailers, the type and
    // the firmware texts), bank 0 read when the pager is backed up first,
    // then each bank erased, written and read back.
    const int checks_ms = link_test_ms + 4 * short_request_ms;
    const int backup_ms = hooks.pager_before ? bank_ms : 0;
    Session s(link, progress, checks_ms + backup_ms + 2 * (erase_ms + 2 * bank_ms), 2);
    WriteResult r;
    r.doc = doc;
    r.doc.image[write_mark_at] = 1;
    progress.set_fill(BarFill::Highlight);
    s.begin_phase(" Write ......", short_phase, {checks_ms});
    if (!s.link_twice()) {
        s.stop(r, TransferStatus::BoardNotFound, board_not_found);
        progress.set_value(0);
        return r;
    }

    const int valid = s.valid_banks();
    if (valid == 0 && !link.messages().ask_yes_no(overwrite_question, MsgIcon::Warning)) {
        progress.set_value(0);
        return s.stop(r, TransferStatus::Declined);
    }
    if (!pager_is_pocsag(s, r)) return r;

    r.firmware_text = s.read(firmware_text_at, device_text_size);
    if (s.failed) return s.stop(r, TransferStatus::ReadError, read_error);
    // A firmware text without a readable version leaves the pager as it
    // is: its block and synthesiser mode would be guesses.
    r.version = parse_firmware_version(as_text(r.firmware_text));
    if (!r.version) return s.stop(r, TransferStatus::ReadError, read_error);
    PreparedWrite prepared = prepare_for_pager(r.doc, *r.version);
    r.doc = std::move(prepared.doc);
    if (!prepared.frequency.message.empty()) {
        // The frequency does not fit the pager's synthesiser mode: the user
        // hears so now, and the registers stay as they were.
        link.messages().show(QString::fromStdString(prepared.frequency.message), MsgIcon::Warning);
        r.frequency_refused = true;
    }
    if (hooks.pager_before) {
        // What the pager holds now, kept before anything is erased: the
        // technician's way back when the wrong table went in.
        s.begin_phase(" Read ......", bank_phase, {bank_ms, 0, 0});
        const Bytes before = s.read(bank_base(0), bank_size);
        if (s.failed) return s.stop(r, TransferStatus::ReadError);
        if (int(before.size()) < bank_size) return s.stop(r, TransferStatus::ReadError, read_error);
        s.raise(bank_phase);
        hooks.pager_before(before);
    }
    if (hooks.before_erase) hooks.before_erase(r.doc.image);

    // The bank that still holds the pager's configuration is rewritten
    // last. Only when bank 1 alone is valid does bank 0 go first.
    const int order[2] = {valid == 2 ? 0 : 1, valid == 2 ? 1 : 0};
    for (int n = 0; n < 2 && !s.failed; ++n) {
        const int b = order[n];
        s.write_bank(b, r.doc.image, n == 1, n + 1);
        if (s.failed) return s.stop(r, TransferStatus::TransmitError, write_failed);
        s.begin_phase(n == 0 ? " Read ......" : " Waiting ......", bank_phase, {bank_ms, b, n + 1});
        if (!read_back(s, r, b, 0, half_bank)) return r;
        if (!read_back(s, r, b, half_bank, half_bank - 1)) return r;
    }
    if (s.failed) return s.stop(r, TransferStatus::TransmitError, write_failed);
    return s.stop(r, TransferStatus::Success, write_success);
}

// --- Verify ----------------------------------------------------------------------

VerifyResult verify_pager(ProgrammerLink& link, const ConfigImage& image, ProgressSink& progress,
                          const VerifyAlternative* alternative) {
    Session s(link, progress, link_test_ms + bank_ms, 1);
    VerifyResult r;
    progress.set_fill(BarFill::Purple);
    s.begin_phase(" Verify ......", short_phase, {link_test_ms});
    if (!s.link_programmer()) {
        s.stop(r, TransferStatus::BoardNotFound, board_not_found);
        progress.set_value(0);
        return r;
    }
    s.begin_phase(" Read ......", bank_phase, {bank_ms, 0, 1});
    r.bank = s.read(bank_base(0), bank_size);
    progress.set_value(bank_phase);
    // The trailer is not compared: the image's may not be computed yet.
    const bool whole = !s.failed && int(r.bank.size()) == bank_size;
    auto holds = [&](const ConfigImage& expected) {
        return whole && first_difference(std::span(r.bank).first(trailer_start), expected, 0) < 0;
    };
    if (holds(image)) r.held = VerifyResult::Held::Given;
    if (whole && alternative && !r.held) {
        // Which firmware the pager has decides what a write would have sent;
        // a pager that holds the file as given needs no more questions.
        r.firmware_text = s.read(firmware_text_at, device_text_size);
        if (!s.failed) r.version = parse_firmware_version(as_text(r.firmware_text));
        if (r.version) {
            r.adapted = alternative->adapted(*r.version);
            if (!r.held && holds(*r.adapted)) r.held = VerifyResult::Held::Adapted;
        }
    }
    return r.held ? s.stop(r, TransferStatus::Success, verify_success)
                  : s.stop(r, TransferStatus::VerifyError, verify_error);
}

// --- Firmware ----------------------------------------------------------------------

FirmwareResult query_firmware(ProgrammerLink& link) {
    FirmwareResult r;
    auto stop = [&](TransferStatus status, const QString& message) {
        r.status = link.stopped() ? TransferStatus::Interrupted : status;
        r.message = link.stopped() ? QString() : message;
        if (!r.message.isEmpty()) link.messages().show(r.message, MsgIcon::None);
        link.close_port();
        return r;
    };
    if (!link.link_programmer()) return stop(TransferStatus::BoardNotFound, board_no_response);
    r.pager_rejected = false;
    ProgrammerLink::Reply type = link.read_block(type_text_at, device_text_size);
    r.type_text = std::move(type.data);
    if (!type.lost) {
        r.pager_rejected = false;
        ProgrammerLink::Reply firmware = link.read_block(firmware_text_at, device_text_size);
        r.firmware_text = std::move(firmware.data);
        if (!firmware.lost) {
            r.version = parse_firmware_version(as_text(r.firmware_text));
            return stop(TransferStatus::Success, firmware_message(r.type_text, r.firmware_text));
        }
    }
    return stop(TransferStatus::ReadError, read_error);
}

}  // namespace vx
