#include "link/transfers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/codings/national_charsets.h"
#include "core/image/config_image.h"
#include "core/image/default_tables.h"
#include "core/codings/bank_trailer.h"
#include "link/pump.h"
#include "core/messages.h"

namespace vx {

namespace {

const char* const board_not_found = "The target board is not found !";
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
const char* const modify_mode_refused = "Modify Mode can not write! Please check!";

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
bool sum_matches(std::span<const uint8_t> bank) {
    return image_sum(bank) == stored_sum(bank);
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

PagerTransfers::PagerTransfers(ProgrammerLink link, ConfigImage& image, bool& pager_rejected,
                               Messages& messages, Pump& pump, TransferDisplay& display,
                               TransferWindow& window)
    : link_(std::move(link)),
      image_(image),
      pager_rejected_(pager_rejected),
      messages_(messages),
      pump_(pump),
      display_(display),
      window_(window) {
    // Every byte sent moves the bar on by one.
    link_.set_progress([this] { display_.set_value(display_.value() + 1); });
}

int& PagerTransfers::link_error() {
    return link_.state().link_error;
}

void PagerTransfers::begin_phase(const QString& label, int maximum) {
    display_.set_phase(label);
    display_.set_maximum(maximum);
    display_.set_value(0);
}

void PagerTransfers::raise(int times) {
    for (int i = 0; i < times; ++i) {
        display_.set_value(display_.value() + 1);
        pump_.process_events();
    }
}

bool PagerTransfers::link_twice() {
    if (link_.link_programmer()) return true;
    link_.wait_ms(relink_wait_ms);
    return link_.link_programmer();
}

void PagerTransfers::stop(const QString& message) {
    if (!message.isEmpty()) messages_.show(message, MsgIcon::None);
    link_.close_port();
}

AfterActivation PagerTransfers::activate(int transfer_kind) {
    switch (transfer_kind) {
        case 0:
            tbl_readall();
            return AfterActivation::Unload;
        case 1: {
            if (window_.modify_mode()) {
                messages_.show(modify_mode_refused, MsgIcon::Warning);
                return AfterActivation::Unload;
            }
            const bool repeated = window_.auto_increase(0);
            display_.show_capcode_label(repeated);
            if (repeated) {
                display_.show_write_buttons();
                return AfterActivation::StayOpen;
            }
            tbl_writeall();
            return AfterActivation::Unload;
        }
        case 2:
            lrcm_verify();
            return AfterActivation::Unload;
        default:
            return AfterActivation::Unload;
    }
}

// --- Banks ---------------------------------------------------------------------

bool PagerTransfers::check_bank(int b) {
    const Bytes t = link_.read_block(bank_base(b) + trailer_start, 6);
    if (link_error() != 0) return false;
    return trailer_valid(t);
}

int PagerTransfers::valid_banks() {
    const bool bank0 = check_bank(0);
    const bool bank1 = check_bank(1);
    return (bank0 ? 1 : 0) | (bank1 ? 2 : 0);
}

void PagerTransfers::write_bank(int b) {
    begin_phase(waiting_labels_ ? " Waiting ......" : " Erase ......", short_phase);
    link_.send_frame(erase_bank, bank_base(b), 0, uint8_t(b));
    if (link_error() != 0) {
        link_.close_port();
        return;
    }
    begin_phase(waiting_labels_ ? " Waiting ......" : " Write ......", bank_phase);
    // Two frames of 2050 bytes: image 0..2049 and 2048..4097. The box takes
    // the overlap twice and expects the two bytes past the bank's end.
    for (int offset : {0, half_bank}) {
        link_.send_frame(write_block, bank_base(b) + offset, write_block_count, uint8_t(b));
        if (link_error() != 0) {
            link_.close_port();
            return;
        }
    }
}

// --- Identity --------------------------------------------------------------------

bool PagerTransfers::pager_is_pocsag() {
    pager_rejected_ = false;
    const Bytes type = link_.read_block(type_text_at, device_text_size);
    if (link_error() != 0) {
        stop(read_error);
        return false;
    }
    if (as_text(type).find(pocsag) == std::string_view::npos) {
        pager_rejected_ = true;
        stop(not_pocsag);
        return false;
    }
    return true;
}

bool PagerTransfers::model_accepted(std::span<const uint8_t> model) {
    if (names_model(model)) return true;
    pager_rejected_ = true;
    stop(not_model_message());
    return false;
}

// --- Read ------------------------------------------------------------------------

void PagerTransfers::lrcm_read() {
    display_.set_fill(BarFill::Purple);
    begin_phase("Read ......", short_phase);
    link_error() = 0;
    if (!link_twice()) {
        stop(board_not_found);
        display_.set_value(0);
        return;
    }
    if (!pager_is_pocsag()) return;

    begin_phase(" Read ......", bank_phase);
    Bytes bank = link_.read_block(bank_base(0), bank_size);
    // A lost reply has told the user "Transmit Error !" already. A reply
    // that ended early without that is no bank either.
    if (link_error() != 0) return stop();
    if (int(bank.size()) < bank_size) return stop(read_error);
    raise(bank_phase);
    const Bytes bank0 = bank;

    link_error() = 0;
    if (!sum_matches(bank)) {
        if (check_bank(1)) {
            display_.set_maximum(bank_phase);
            display_.set_value(0);
            bank = link_.read_block(bank_base(1), bank_size);
            // Bank 1 lost or cut short ends the read like bank 0 would: the
            // image is not touched by a partial bank.
            if (link_error() != 0) return stop();
            if (int(bank.size()) < bank_size) return stop(read_error);
            display_.set_maximum(bank_phase);
            if (sum_matches(bank)) {
                if (!repair_bank0(bank)) return;
            } else if (!messages_.ask_yes_no(cannot_confirm, MsgIcon::Warning)) {
                // Neither bank passes its sum: nothing is loaded unasked.
                display_.set_value(0);
                return stop();
            }
        } else {
            if (!messages_.ask_yes_no(cannot_confirm, MsgIcon::Warning)) {
                display_.set_value(0);
                return stop();
            }
            bank = bank0;
        }
    }

    if (!model_accepted(std::span(bank).subspan(model_at, model_name.size()))) return;
    stop(read_success);
    image_.copy_in(0, bank);
    window_.select_range_from_image();
    to_pc_charset(image_);
    window_.reload_controls();
}

bool PagerTransfers::repair_bank0(const Bytes& bank1) {
    pager_rejected_ = false;
    const Bytes model = link_.read_block(bank_base(1) + model_at, 6);
    if (link_error() != 0) {
        stop(read_error);
        return false;
    }
    if (!model_accepted(model)) return false;

    // Bank 1's bytes go out through the image, which gets its own back after.
    waiting_labels_ = true;
    const Bytes saved(image_.bytes().begin(), image_.bytes().begin() + bank_size);
    image_.copy_in(0, bank1);
    set_bank_trailer(image_);
    write_bank(0);
    waiting_labels_ = false;
    image_.copy_in(0, saved);

    if (link_error() != 0) {
        stop(read_error);
        display_.set_value(0);
        return false;
    }
    return true;
}

// --- Write -----------------------------------------------------------------------

void PagerTransfers::lrcm_write() {
    image_[write_mark_at] = 1;
    link_error() = 0;
    display_.set_fill(BarFill::Highlight);
    begin_phase(" Write ......", short_phase);
    if (!link_twice()) {
        stop(board_not_found);
        display_.set_value(0);
        return;
    }

    const int valid = valid_banks();
    if (valid == 0 && !messages_.ask_yes_no(overwrite_question, MsgIcon::Warning)) {
        display_.set_value(0);
        return stop();
    }
    if (!pager_is_pocsag()) return;

    const Bytes firmware = link_.read_block(firmware_text_at, device_text_size);
    if (link_error() != 0) return stop(read_error);
    // A firmware text without a readable version leaves the pager as it
    // is: its block and synthesiser mode would be guesses.
    const auto version = parse_firmware_version(as_text(firmware));
    if (!version) return stop(read_error);
    adapt_image(*version);

    // The bank that still holds the pager's configuration is rewritten
    // last. Only when bank 1 alone is valid does bank 0 go first.
    const int order[2] = {valid == 2 ? 0 : 1, valid == 2 ? 1 : 0};
    for (int n = 0; n < 2 && link_error() == 0; ++n) {
        const int b = order[n];
        waiting_labels_ = n == 1;
        write_bank(b);
        waiting_labels_ = false;
        if (link_error() != 0) return stop(write_failed);
        begin_phase(n == 0 ? " Read ......" : " Waiting ......", bank_phase);
        if (!read_back(b, 0, half_bank)) return;
        if (!read_back(b, half_bank, half_bank - 1)) return;
    }
    stop(link_error() != 0 ? write_failed : write_success);
}

void PagerTransfers::adapt_image(FirmwareVersion version) {
    image_.copy_in(firmware_block_at, firmware_block(version.major));
    image_[contrast_at] = uint8_t(window_.contrast());
    window_.apply_bandwidth_mode(bandwidth_firmware(version) ? 1 : 0);
    window_.ResetFreq();
    set_bank_trailer(image_);
}

bool PagerTransfers::read_back(int bank, int offset, int steps) {
    const Bytes got = link_.read_block(bank_base(bank) + offset, half_bank);
    raise(steps);
    // A reply that did not arrive whole proves nothing about the bank.
    const bool whole = link_error() == 0 && int(got.size()) == half_bank;
    if (whole && first_difference(got, image_, offset) < 0) return true;
    stop(verify_error);
    return false;
}

// --- Verify ----------------------------------------------------------------------

void PagerTransfers::lrcm_verify() {
    display_.set_fill(BarFill::Purple);
    link_error() = 0;
    begin_phase(" Verify ......", short_phase);
    if (!link_.link_programmer()) {
        stop(board_not_found);
        display_.set_value(0);
        return;
    }
    begin_phase(" Read ......", bank_phase);
    const Bytes got = link_.read_block(bank_base(0), bank_size);
    display_.set_value(bank_phase);
    // The trailer is not compared: the image's may not be computed yet.
    const bool whole = link_error() == 0 && int(got.size()) == bank_size;
    const bool same = whole && first_difference(std::span(got).first(trailer_start), image_, 0) < 0;
    stop(same ? verify_success : verify_error);
}

// --- Repeated write ----------------------------------------------------------------

void PagerTransfers::repeated_write() {
    display_.set_write_buttons_enabled(false);
    display_.set_capcode_labels(" 1st capcode : " + window_.capcode_text(0),
                                " 2nd capcode : " + window_.capcode_text(1));
    tbl_writeall();
    // A pager refused for its type text keeps the batch's capcodes; any
    // other failure still uses them up, as the pager may hold them now.
    if (!pager_rejected_) {
        if (window_.auto_increase(0)) set_capcode(0);
        if (window_.auto_increase(1)) set_capcode(1);
    }
    display_.set_write_buttons_enabled(true);
    display_.set_value(0);
    display_.set_phase("");
}

void PagerTransfers::set_capcode(int index) {
    // The box's number as far as it reads as one (an empty box is 0).
    const std::string text = window_.capcode_text(index).toStdString();
    int64_t value = 0;
    for (size_t i = text.find_first_not_of(' ');
         i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
         value <= capcode_limit;
         ++i)
        value = value * 10 + (text[i] - '0');
    if (value >= capcode_limit) {
        messages_.show(QString("Capcode %1 > 2097151 so can not be increase!").arg(index + 1),
                       MsgIcon::Warning);
        return;
    }
    window_.increase_capcode(index);
}

}  // namespace vx
