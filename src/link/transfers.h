// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading, writing and verifying the pager's configuration through the
// programmer box.
//
// The pager keeps its configuration twice, in bank 0 (0x80000) and bank 1
// (0x90000), each closed by a check trailer. A read takes bank 0 and falls
// back to bank 1 (rewriting bank 0 from it) when bank 0 fails its sum. A
// write rewrites the banks one after the other, erasing, writing and reading
// back each, and starts with the bank whose loss the pager can bear: while
// one bank is rewritten the other still holds a valid configuration.
//
// Each operation runs inline, shows its phase and progress through a
// ProgressSink, asks its questions and tells what happens on the way (a lost
// reply) through the link's Messages, shows its closing message there while
// the port is still open, closes the port on every way out, and returns its
// outcome with that message.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/document.h"
#include "link/programmer_link.h"

namespace vx {

/// The progress bar's fill.
enum class BarFill {
    /// Reading and verifying: purple (128, 0, 128).
    Purple,
    /// Writing: the system's highlight colour.
    Highlight,
};

/// Where a whole operation stands. The bar's phases start again from
/// nothing four to five times in a write; this counts the operation as one.
struct OverallProgress {
    /// The bank being worked on (0 or 1), or -1 before the banks.
    int bank = -1;
    /// Which of how many banks the operation works on (the write: 1 and 2
    /// of 2; 0 while it reads bank 0 to back it up first).
    int bank_number = 0;
    int banks = 0;
    /// How far the operation is, 0..1, and the milliseconds it still takes,
    /// by the time its steps take on the line at 19200 baud (the link
    /// test's second, the erases, the banks).
    double done = 0;
    int64_t left_ms = 0;
    /// Milliseconds since the operation started, by the link's clock.
    int64_t elapsed_ms = 0;
    /// The operation has ended as planned: only now is it whole (done 1).
    /// Until then a box slower than planned (a long erase, a noisy line)
    /// keeps done below 1, however late it is.
    bool finished = false;
};

/// What an operation shows while it runs.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    /// The phase text.
    virtual void set_phase(const QString& text) = 0;
    virtual void set_fill(BarFill fill) = 0;
    virtual void set_maximum(int maximum) = 0;
    /// The count of steps; a value above the maximum shows a full bar.
    virtual void set_value(int value) = 0;
    virtual int value() const = 0;
    /// The whole operation's progress, told with every step (optional).
    virtual void set_overall(const OverallProgress&) {}
};

/// How an operation ended.
enum class TransferStatus {
    Success,
    /// The programmer did not answer its link test.
    BoardNotFound,
    /// The pager's type text does not say POCSAG.
    NotPocsag,
    /// The pager's image is not a VX420's.
    NotModel,
    /// A reply did not arrive (or made no sense) where the operation
    /// needed it.
    ReadError,
    /// The user answered No to the operation's question.
    Declined,
    /// An erase or block write was not acknowledged.
    TransmitError,
    /// The pager holds something else than what was sent or compared.
    VerifyError,
    /// A stop was asked for (an interrupt): the operation ended at the next
    /// safe point, with the port closed and nothing more said.
    Interrupted,
};

struct TransferEnd {
    TransferStatus status = TransferStatus::Success;
    /// What the user was told at the end ("Read Sucess!", "Verify Error"),
    /// through the link's Messages, or nothing when all there was to say
    /// was said on the way.
    QString message;
    /// Whether the operation read the pager's identity: then true when it
    /// refused it. Nothing when it stopped before.
    std::optional<bool> pager_rejected;
    /// The pager's type text (0xEFFE0) and firmware text (0xF0000) as far as
    /// the operation read them, and the firmware version they hold.
    std::vector<uint8_t> type_text, firmware_text;
    std::optional<FirmwareVersion> version;

    bool ok() const { return status == TransferStatus::Success; }
};

struct ReadResult : TransferEnd {
    /// The pager's configuration (4096 bytes) on success.
    std::vector<uint8_t> bank;
};

struct WriteResult : TransferEnd {
    /// The document as the write left it: marked as written (0x3E0) from
    /// the start, and adapted to the pager's firmware once that was read.
    /// It stays so whatever happened after.
    Document doc;
    /// The frequency entry, checked again for the pager's synthesiser mode,
    /// was refused (its warning has been shown).
    bool frequency_refused = false;
};

struct VerifyResult : TransferEnd {
    /// What bank 0 held, as far as it arrived.
    std::vector<uint8_t> bank;
    /// The image the bank was found to hold: the one given, or the one a
    /// write would have sent to this pager (see VerifyAlternative).
    enum class Held { Given, Adapted };
    std::optional<Held> held;
    /// The image a write would have sent to this pager's firmware, when the
    /// verify was asked to consider it and the firmware could be read.
    std::optional<ConfigImage> adapted;
};

/// What a verify of a table file also accepts: the image a write would have
/// sent to a pager of the firmware found, for a file that went through a
/// write (which adapts it to the pager) before it was verified. The verify
/// then reads the pager's firmware text too, before the port closes.
struct VerifyAlternative {
    /// The image writing would send to this firmware (pager characters).
    std::function<ConfigImage(FirmwareVersion)> adapted;
};

/// What a write does beside sending the image.
struct WriteHooks {
    /// Sees the image about to be written, once it is prepared for the
    /// pager's firmware, before the first bank is erased (to keep a backup).
    std::function<void(const ConfigImage&)> before_erase;
    /// When set, bank 0 is read before the first erase and handed over: what
    /// the pager held before the write. A bank 0 that cannot be read stops
    /// the write before anything is erased.
    std::function<void(std::span<const uint8_t>)> pager_before;
};

struct FirmwareResult : TransferEnd {};

struct BanksResult : TransferEnd {
    /// Both banks as they arrived (4096 bytes each on success).
    std::array<std::vector<uint8_t>, 2> banks;
};

/// Pager to image: bank 0, or bank 1 when bank 0 fails its sum (bank 0 is
/// then rewritten from it). shown is the image the program holds: a repair
/// sends its file-only bytes past the bank's end, as every bank write does.
ReadResult read_pager(ProgrammerLink& link, ProgressSink& progress, const ConfigImage& shown);

/// The document to both banks, each read back and compared. doc holds the
/// prompt texts in the pager's own characters.
WriteResult write_pager(ProgrammerLink& link, const Document& doc, ProgressSink& progress,
                        const WriteHooks& hooks = {});

/// Bank 0 compared with the image (the trailer and 0x3E0 left out), or,
/// given an alternative, with either image.
VerifyResult verify_pager(ProgrammerLink& link, const ConfigImage& image, ProgressSink& progress,
                          const VerifyAlternative* alternative = nullptr);

/// Both banks as the pager holds them, neither checked nor repaired: a
/// pager whose write was cut off may hold part of it in either. Nothing is
/// said on success.
BanksResult read_banks(ProgrammerLink& link, ProgressSink& progress);

/// The pager's firmware and type texts; the message shows them as Check
/// Firmware does, or says why they could not be read.
FirmwareResult query_firmware(ProgrammerLink& link);

/// The first index at which received differs from image[offset + i],
/// ignoring image index 0x3E0; -1 when they agree over received's length.
int first_difference(std::span<const uint8_t> received, const ConfigImage& image, int offset);

}  // namespace vx
