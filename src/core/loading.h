// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program makes of an image it takes in: a table file that is
// opened, or a pager's bank that is read.
//
// The window shows such an image by setting every control from it, from the
// state the controls are in right after start-up, and a control whose state
// changes stores what it now shows. Most fields store back what they hold;
// a few do not (a history switch holding 0xFF stores 0x01, a rechargeable-
// battery byte below 150 stores 0, a contrast outside 1..8 is held to it),
// and opening a table then applies the frequency again. These functions give
// the same image without a window, so that the command line opens and reads
// exactly as the window does.

#include <span>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/messages.h"

namespace vx {

/// The document right after start-up (without default.tbl): the factory
/// image with the power-up logo centred and stored, the range "400-499MHz"
/// with its defaults, bandwidth mode and the version stamp.
Document start_document();

/// A message the user is shown while an image is taken in.
struct Notice {
    std::string text;
    MsgIcon icon = MsgIcon::None;
};

struct Loaded {
    Document doc;
    /// What the user is told on the way, in order (a battery-level warning,
    /// the frequency's refusal).
    std::vector<Notice> notices;
    /// The frequency did not fit its range or spacing when applied again.
    bool frequency_refused = false;
};

/// Opening a table file's image (4106 bytes, already checked for its model).
/// The range comes from the base frequency, or stays shown's when it names
/// none; the synthesiser mode from the file's channel-mode marker.
Loaded open_table_image(const ConfigImage& file, const Document& shown);

/// A pager's bank as a table file keeps it: its bytes as they are, the
/// prompt texts in PC characters, and file_only's file-only bytes (0x1000
/// on). A backup of what a pager held, and the command line's read.
ConfigImage table_of_bank(std::span<const uint8_t> bank, const ConfigImage& file_only);

/// Taking in a pager's bank after a read: it replaces bytes 0..4095 of
/// shown's image (the file-only bytes stay), with the prompts converted to
/// PC characters. The range comes from the base frequency or stays; the mode
/// stays.
Loaded take_pager_bank(std::span<const uint8_t> bank, const Document& shown);

}  // namespace vx
