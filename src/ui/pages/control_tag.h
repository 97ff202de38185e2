// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Control tags: the text a main-window control carries in its "tag"
// property to name the image field it shows, "address,bit,width,kind"
// (address "&H39" or decimal), optionally followed by the window's layout
// record ("#..."). The window binds its controls by the field catalogue and
// writes the tag for whoever reads the controls (acceptance tests,
// automation); the kind word also names how a bound control stores. Tags
// with fewer than four fields (prompt tags "276,0", the header/trailer tags
// "0" and "1", empty tags) bind nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/config_image.h"

namespace vx {

/// The kind word of a binding. "Lng" (the logo font list) binds a field
/// that its own handler stores, not the generic one.
enum class TagKind { Chk, ChkN, ChkSource, Cbo, CboBaud, Lng, Other };

/// The kind word as a tag writes it ("chkN").
const char* tag_kind_word(TagKind kind);

struct ControlTag {
    int address = 0;
    int bit = 0;
    int width = 8;
    TagKind kind = TagKind::Other;
    std::string kind_word;  // field 3 as written
};

/// The comma fields of a tag, as written.
std::vector<std::string> split_tag(std::string_view tag);
/// A tag number: "&H" prefix for hexadecimal, else decimal. Throws
/// std::invalid_argument for text that is neither.
int tag_number(std::string_view text);
/// The binding of a tag with at least four fields, else nothing.
std::optional<ControlTag> parse_tag(std::string_view tag);
/// get_bits of the tag's address, bit and width.
uint8_t tag_value(const ConfigImage& image, const ControlTag& tag);
uint8_t tag_value(const ConfigImage& image, std::string_view tag);

/// The value a check box stores into its field: the state itself, or for
/// "chkN" 0 when checked and 1 when not.
uint8_t check_value_to_store(TagKind kind, bool checked);
uint8_t check_value_to_store(const ControlTag& tag, bool checked);
/// Whether a check box of this kind shows a field value as checked.
bool check_shows_checked(TagKind kind, uint8_t value);
bool check_shows_checked(const ControlTag& tag, uint8_t value);

}  // namespace vx
