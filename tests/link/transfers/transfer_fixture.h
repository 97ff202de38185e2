#pragma once
// The pager transfers against the simulated programmer on the virtual
// clock, with the dialog and the main window replaced by recorders.

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "core/image/config_image.h"
#include "core/codings/bank_trailer.h"
#include "link/programmer_link.h"
#include "link/simulated_programmer.h"
#include "link/transfers.h"
#include "link/link_state.h"
#include "support/recorders.h"

namespace vx::test {

/// Form2's display as a record: the phases (Label1 text and maximum each
/// time a maximum is set) and the bar's fill at that moment.
class RecordingDisplay : public TransferDisplay {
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
    void show_capcode_label(bool visible) override { capcode_label_shown = visible; }
    void set_capcode_labels(const QString& first, const QString& second) override {
        capcode_labels = {first, second};
    }
    void show_write_buttons() override { write_buttons_shown = true; }
    void set_write_buttons_enabled(bool enabled) override { buttons_enabled.push_back(enabled); }

    QString label;
    int maximum = 76;
    BarFill fill = BarFill::Purple;
    std::vector<Phase> phases;
    bool capcode_label_shown = false;
    std::pair<QString, QString> capcode_labels;
    bool write_buttons_shown = false;
    std::vector<bool> buttons_enabled;

private:
    int value_ = 0;
};

/// The main window as a record of what the transfers asked of it.
class RecordingWindow : public TransferWindow {
public:
    bool modify_mode() const override { return modify; }
    int contrast() const override { return contrast_value; }
    void apply_bandwidth_mode(int value) override { modes.push_back(value); }
    void ResetFreq() override { calls.push_back("ResetFreq"); }
    void select_range_from_image() override { calls.push_back("select_range_from_image"); }
    void reload_controls() override { calls.push_back("reload_controls"); }
    QString capcode_text(int index) const override { return capcodes[index]; }
    bool auto_increase(int index) const override { return autos[index]; }
    void increase_capcode(int index) override {
        capcodes[index] = QString::number(capcodes[index].toLongLong() + 1);
        increased.push_back(index);
    }

    bool modify = false;
    int contrast_value = 6;
    std::vector<int> modes;
    std::vector<std::string> calls;
    QString capcodes[2] = {"1234567", "0000123"};
    bool autos[2] = {false, false};
    std::vector<int> increased;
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

/// What the transfers work on and keep between operations.
struct TransferState {
    ConfigImage image;
    bool pager_rejected = false;
    LinkState link;
};

struct TransferRig {
    TransferRig() {
        box.set_clock([this] { return double(pump.now_ms()); });
        state.image = marked_image(0x40);
    }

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

    TransferState state;
    SimulatedProgrammer box;
    VirtualPump pump;
    RecordingMessages messages;
    RecordingDisplay display;
    RecordingWindow window;
    PagerTransfers transfers{ProgrammerLink(box, state.link, pump, messages, state.image),
                             state.image, state.pager_rejected, messages, pump, display, window};
};

}  // namespace vx::test
