// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting of the configuration image, declared once: a stable dotted
// name, where its bits lie, how they stand for the setting and the texts of
// its values. The window binds its controls to it by name, and the command
// line prints, compares, exports and imports by it.
//
// Names are lower case, dotted and stable (they are what exported files and
// scripts use): "capcode.1.address", "alerts.volume", "serial_out.baud_rate",
// "prompt.message_area".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/config_image.h"

namespace vx {

/// How a field's bits stand for its setting.
enum class Coding {
    /// A value from a list of named entries (switches are lists of "on" and
    /// "off"); a value no entry names is kept as a number.
    List,
    /// An unsigned number of the field's bits (several bytes: big-endian).
    Number,
    /// A number shown in hexadecimal (synthesiser registers).
    Hex,
    /// 32 bits in units of 100 Hz, shown in MHz ("454.0000 MHz").
    Frequency,
    /// The 21-bit POCSAG capcode: frame in bits 2..4 of the first byte,
    /// address bits 17..16 in its bits 0..1, then the two address bytes.
    Capcode,
    /// Four decimal digits, one per byte, the first digit at the highest
    /// address.
    Password,
    /// The codes of the pager's menu items, one per byte (32: empty slot).
    MenuItems,
    /// A prompt record: blanks in bits 0..3 of the attribute byte, the
    /// length byte, then the characters (PC characters, Windows-1252).
    PromptText,
    /// Bytes after a length byte (the serial header and trailer).
    Bytes,
    /// Fixed text, one character a byte.
    Text,
};

struct Choice {
    int value;
    std::string text;
};

/// What taking an image in (a table opened, a pager read) makes of the
/// field's value. Most fields keep what they hold. A switch settles on or
/// off: a value that is neither counts as off, and the switch stores its
/// value again when it comes to stand otherwise than at start-up. A list by
/// position settles on its entry (a value past its last entry names none
/// and stays as it is).
enum class Settles { AsHeld, AsSwitch, AsPosition };

struct Field {
    std::string name;
    int address = 0;
    /// Lowest bit and width in bits inside the first byte; multi-byte
    /// fields start at bit 0 and span size bytes.
    int bit = 0;
    int width = 8;
    int size = 1;
    Coding coding = Coding::Number;
    /// List: the named values, in the order a list control shows them.
    std::vector<Choice> choices;
    /// Number: the unit, and what one step of the number is in it (0: the
    /// number is in the unit itself): 0.25 KB of memory, 0.7 s of relay time.
    std::string unit;
    double step = 0;
    /// A switch's choices are "on" then "off"; a list by position has its
    /// entries' positions for values.
    Settles settles = Settles::AsHeld;

    /// The field's bits as a number (fields of at most 32 bits).
    uint32_t value(const ConfigImage& image) const;
    /// Stores a number into the field's bits (the caller checks that it fits).
    void store(ConfigImage& image, uint32_t v) const;
    /// The largest number the field's bits hold.
    uint64_t capacity() const;
    /// The choice that names a value, if any.
    const Choice* choice(int value) const;
};

/// The whole catalogue, in address order.
const std::vector<Field>& field_catalogue();
/// A field by its name, or nullptr.
const Field* find_field(std::string_view name);
/// Names in the order a person counts: "mail_drop.2" before "mail_drop.10".
bool name_order(std::string_view a, std::string_view b);
/// Which bits of each image byte the field covers in this image. A prompt
/// record covers its attribute's blanks, its length byte and the characters
/// its length names; the serial header and trailer the bytes their length
/// names.
void mark_covered(const Field& f, const ConfigImage& image, std::vector<uint8_t>& masks);
/// The bits of each byte that no field covers in this image.
std::vector<uint8_t> uncovered_bits(const ConfigImage& image);

}  // namespace vx
