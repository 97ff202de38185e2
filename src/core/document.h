// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration being edited: the image, and the three choices that
// decide how its frequency turns into synthesiser registers but that the
// image itself does not record: the frequency range the entry is checked
// against, the channel spacing asked for on the lowest range, and the
// synthesiser mode of the pager it is meant for.

#include <optional>
#include <string>

#include "core/codings/firmware_version.h"
#include "core/codings/frequency.h"
#include "core/image/config_image.h"

namespace vx {

/// The pager's synthesiser mode. Newer firmware (3.10 and later) takes
/// bandwidth mode, in which the bandwidth list is offered; older firmware
/// takes channel mode.
enum class BandMode { Channel, Bandwidth };

struct Document {
    ConfigImage image;
    /// Index of the frequency range ("130-180MHz", "400-499MHz",
    /// "929-932MHz"); -1 before one is chosen.
    int range = -1;
    ChannelChoice channel = ChannelChoice::FiveKHz;
    BandMode mode = BandMode::Bandwidth;
};

/// The frequency entry check applied again to the stored frequency, in the
/// document's range, mode and channel choice: the registers are recomputed
/// for them, or the entry is refused (nothing written) with its warning.
EntryResult reapply_frequency(Document& doc);

/// A write's document once the pager's firmware is known.
struct PreparedWrite {
    Document doc;
    /// The frequency entry check for the pager's synthesiser mode; a
    /// refusal carries the warning the user is shown and leaves the
    /// registers as they were.
    EntryResult frequency;
};

/// What a write sends: the firmware block with the screen contrast kept in
/// it, the synthesiser mode of the firmware (recorded in 0xD8B bit 1), the
/// registers recomputed for that mode, and the bank check trailer.
PreparedWrite prepare_for_pager(Document doc, FirmwareVersion version);

}  // namespace vx
