// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document.h"

#include "core/codings/bank_trailer.h"

namespace vx {

EntryResult reapply_frequency(Document& doc) {
    // No range chosen yet: there is nothing to check against.
    if (doc.range < 0) return {EntryVerdict::Empty, {}};
    const std::string text = stored_frequency_text(doc.image);
    const FrequencyEntry entry{text, doc.range, doc.mode == BandMode::Bandwidth, doc.channel};
    return apply_frequency_entry(doc.image, entry);
}

PreparedWrite prepare_for_pager(Document doc, FirmwareVersion version) {
    ConfigImage& image = doc.image;
    // The contrast is the user's, whatever the firmware block holds there.
    const uint8_t contrast = image[contrast_at];
    image.copy_in(firmware_block_at, firmware_block(version.major));
    image[contrast_at] = contrast;
    doc.mode = bandwidth_firmware(version) ? BandMode::Bandwidth : BandMode::Channel;
    apply_mode_bytes(image, doc.mode == BandMode::Bandwidth, true);
    EntryResult frequency = reapply_frequency(doc);
    set_bank_trailer(image);
    return {std::move(doc), std::move(frequency)};
}

}  // namespace vx
