// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager transfers against the simulated programmer on the virtual
// clock, with the dialog and the main window replaced by recorders.

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/image/config_image.h"
#include "core/codings/bank_trailer.h"
#include "link/programmer_link.h"
#include "link/simulated_programmer.h"
#include "link/transfers.h"
#include "core/codings/firmware_version.h"
#include "core/document.h"
#include "link/link_state.h"
#include "support/recorders.h"

namespace vx::test {

/// The transfer dialog's display as a record: the phases (Label1 text and
/// maximum each time a maximum is set) and the bar's fill at that moment.
class RecordingDisplay : public ProgressSink {
public:
    struct Phase {
        QString label;
        int maximum;
        BarFill fill;
        bool operator==(const Phase&) const = default;
    };

    void set_phase(const QString& text) override { label = text; }
    void set_fill(BarFill f) override { fill = f; }
    void set_maximum(int m) override {
        maximum = m;
        phases.push_back({label, m, fill});
    }
    void set_value(int v) override { value_ = v; }
    int value() const override { return value_; }

    QString label;
    int maximum = 76;
    BarFill fill = BarFill::Purple;
    std::vector<Phase> phases;

private:
    int value_ = 0;
};

/// A pager's configuration unlike the program's start image: a run of
/// bytes outside the prompt texts (including the stuffed 0x03 and 0x1B)
/// marks whose it is.
inline ConfigImage marked_image(uint8_t mark) {
    ConfigImage image = default_pager_image();
    for (int i = 0; i < 256; ++i) image[0x900 + i] = uint8_t(mark + i);
    set_bank_trailer(image);
    return image;
}

/// Whether a bank would be read without falling back: consistent trailer
/// and the sum it states.
inline bool bank_readable(const SimulatedProgrammer::Bank& bank) {
    return trailer_valid(std::span(bank).subspan(trailer_start, 6)) &&
           image_sum(bank) == stored_sum(bank);
}

inline bool bank_holds(const SimulatedProgrammer::Bank& bank, const ConfigImage& image) {
    return std::equal(bank.begin(), bank.end(), image.bytes().begin());
}

/// The transfers against the simulated programmer, run as the transfer
/// dialog runs them: a pager's verdict kept, a read's bank taken into the
/// image and a write's document kept. The operations show their messages
/// themselves; each one shown is recorded with whether the box's port was
/// open at that moment.
struct TransferRig {
    TransferRig() {
        box.set_clock([this] { return double(pump.now_ms()); });
        messages.on_show = [this](const QString& text) { port_open_at[text] = box.is_open(); };
        doc.image = marked_image(0x40);
        doc.image[contrast_at] = 6;
        doc.range = range_index_for_base_byte(doc.image[0x065]);
    }

    ReadResult read() {
        ReadResult r = read_pager(link, display, doc.image);
        end(r);
        if (r.ok()) doc.image.copy_in(0, r.bank);
        return r;
    }
    WriteResult write() {
        WriteResult r = write_pager(link, doc, display);
        doc = r.doc;
        end(r);
        return r;
    }
    VerifyResult verify() {
        VerifyResult r = verify_pager(link, doc.image, display);
        end(r);
        return r;
    }
    void end(const TransferEnd& r) {
        if (r.pager_rejected) pager_rejected = *r.pager_rejected;
    }
    /// Per message text shown: whether the port was open as it showed.
    std::map<QString, bool> port_open_at;

    /// (command, address) of every request the box took, in order.
    std::vector<std::pair<int, int32_t>> exchanges() const {
        std::vector<std::pair<int, int32_t>> out;
        for (const SimRequest& r : box.requests())
            out.emplace_back(r.request.kind.command, r.request.address);
        return out;
    }
    /// The banks erased, in order.
    std::vector<int> erased() const {
        std::vector<int> out;
        for (const auto& [command, address] : exchanges())
            if (command == erase_bank.command) out.push_back((address - bank_base(0)) >> 16);
        return out;
    }
    int count(RequestKind kind) const {
        int n = 0;
        for (const auto& e : exchanges()) n += e.first == kind.command;
        return n;
    }

    Document doc;
    bool pager_rejected = false;
    LinkState link_state;
    SimulatedProgrammer box;
    VirtualPump pump;
    RecordingMessages messages;
    RecordingDisplay display;
    ProgrammerLink link{box, link_state, pump, messages};
};

}  // namespace vx::test
