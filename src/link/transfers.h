#pragma once
// Reading, writing and verifying the pager's configuration through the
// programmer box, and the repeated write that programs a batch of pagers.
//
// The pager keeps its configuration twice, in bank 0 (0x80000) and bank 1
// (0x90000), each closed by a check trailer. A read takes bank 0 and falls
// back to bank 1 (rewriting bank 0 from it) when bank 0 fails its sum. A
// write rewrites the banks one after the other, erasing, writing and reading
// back each, and starts with the bank whose loss the pager can bear: while
// one bank is rewritten the other still holds a valid configuration.
//
// The operations run inline on the window's thread; they tell the user in
// message boxes, show their phase and progress through TransferDisplay, and
// reach the main window's editors through TransferWindow. Every way out of
// an operation closes the port.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/codings/firmware_version.h"
#include "link/programmer_link.h"

namespace vx {

class ConfigImage;
class Messages;
class Pump;

/// The progress bar's fill.
enum class BarFill {
    /// Reading and verifying: purple (128, 0, 128).
    Purple,
    /// Writing: the system's highlight colour.
    Highlight,
};

/// What the operations show in the "Pager Program" dialog.
class TransferDisplay {
public:
    virtual ~TransferDisplay() = default;
    /// Label1, the phase text.
    virtual void set_phase(const QString& text) = 0;
    virtual void set_fill(BarFill fill) = 0;
    virtual void set_maximum(int maximum) = 0;
    /// The count of steps; a value above the maximum shows a full bar.
    virtual void set_value(int value) = 0;
    virtual int value() const = 0;
    /// lblAuto1 shown or hidden.
    virtual void show_capcode_label(bool visible) = 0;
    /// lblAuto1 and lblAuto2.
    virtual void set_capcode_labels(const QString& first, const QString& second) = 0;
    /// The repeated-write mode: cmdWrite and cmdExit shown.
    virtual void show_write_buttons() = 0;
    virtual void set_write_buttons_enabled(bool enabled) = 0;
};

/// What the operations need of the main window and its editors.
class TransferWindow {
public:
    virtual ~TransferWindow() = default;
    /// ModifyOpt is selected (a write is refused).
    virtual bool modify_mode() const = 0;
    /// The contrast slider Slider1.
    virtual int contrast() const = 0;
    /// The synthesiser mode for the pager's firmware (1 bandwidth, 0
    /// channel), as switched during a write.
    virtual void apply_bandwidth_mode(int value) = 0;
    /// The frequency box's entry applied again.
    virtual void ResetFreq() = 0;
    /// The band list chosen from byte 0x065 without loading its defaults.
    virtual void select_range_from_image() = 0;
    /// Every control refreshed from a freshly read image.
    virtual void reload_controls() = 0;
    /// The text of capcode box txtAddr(index).
    virtual QString capcode_text(int index) const = 0;
    /// "1st/2nd Capcode Auto Increase" (index 0/1) ticked.
    virtual bool auto_increase(int index) const = 0;
    /// Raises capcode index + 1 by one through its entry box.
    virtual void increase_capcode(int index) = 0;
};

/// What the dialog does after its operation.
enum class AfterActivation { Unload, StayOpen };

/// The highest capcode a pager takes (21 bits).
inline constexpr int64_t capcode_limit = 2097151;

class PagerTransfers {
public:
    /// pager_rejected is set when an operation refuses the pager's identity.
    PagerTransfers(ProgrammerLink link, ConfigImage& image, bool& pager_rejected,
                   Messages& messages, Pump& pump, TransferDisplay& display,
                   TransferWindow& window);

    /// The dialog's activation: the operation transfer_kind names (0 read,
    /// 1 write, 2 verify).
    AfterActivation activate(int transfer_kind);

    /// Pager to image: bank 0, or bank 1 when bank 0 fails its sum.
    void lrcm_read();
    /// Image to both banks, each read back and compared.
    void lrcm_write();
    /// Bank 0 compared with the image.
    void lrcm_verify();
    void tbl_readall() { lrcm_read(); }
    void tbl_writeall() { lrcm_write(); }

    /// cmdWrite: one write of the repeated-write mode, then the ticked
    /// capcodes raised unless the pager was refused.
    void repeated_write();
    /// Raises capcode index + 1 by one, up to 2097151.
    void set_capcode(int index);

    /// Whether bank b's trailer is consistent (false when its reply is lost).
    bool check_bank(int b);
    /// Bit 0: bank 0 has a valid trailer; bit 1: bank 1.
    int valid_banks();
    /// Erases bank b and writes the image into it in two frames. On a
    /// failure link_error is set and the port is closed.
    void write_bank(int b);

    ProgrammerLink& link() { return link_; }

private:
    using Bytes = std::vector<uint8_t>;

    int& link_error();
    /// Label1, maximum and value 0: the start of a phase.
    void begin_phase(const QString& label, int maximum);
    /// Raises the progress value by one, times times, letting the window run.
    void raise(int times);
    /// The link test, and once more after 100 ms.
    bool link_twice();
    /// Ends an operation: message (if any) and the port closed.
    void stop(const QString& message = {});
    /// Reads the type text; false (told, port closed) unless it says POCSAG.
    bool pager_is_pocsag();
    /// Whether a bank's model field names the VX420; otherwise tells the
    /// user, marks the pager refused and closes the port.
    bool model_accepted(std::span<const uint8_t> model);
    /// Rewrites bank 0 with bank 1's bytes (which passed their sum).
    bool repair_bank0(const Bytes& bank1);
    /// The firmware block, contrast, synthesiser mode, frequency and trailer.
    void adapt_image(FirmwareVersion version);
    /// One half of a write's read-back: count bytes at offset compared with
    /// the image; false (told, port closed) when they differ or were lost.
    bool read_back(int bank, int offset, int steps);

    ProgrammerLink link_;
    ConfigImage& image_;
    bool& pager_rejected_;
    Messages& messages_;
    Pump& pump_;
    TransferDisplay& display_;
    TransferWindow& window_;
    /// While set, write_bank shows " Waiting ......" for both of its phases.
    bool waiting_labels_ = false;
};

/// The first index at which received differs from image[offset + i],
/// ignoring image index 0x3E0; -1 when they agree over received's length.
int first_difference(std::span<const uint8_t> received, const ConfigImage& image, int offset);

}  // namespace vx
