// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/config_image.h"

namespace vx {

namespace {
// 2^width - 1, computed the pager tool's way: the complement of 0xFF shifted
// up by width, cut to a byte. Width 8 gives 0xFF.
unsigned field_mask(int width) {
    // Width 3: 0xFF << 3 is 0x7F8, and its complement cut to a byte is 0x07.
    if (width < 1 || width > 8) throw ImageOverflow("bit-field width out of 1..8");
    return (~(0xFFu << width)) & 0xFFu;
}
}  // namespace

int ConfigImage::checked(int address) {
    // Every indexed access passes through here, so any read or store outside 0..0x1009 throws
    // out_of_range.
    if (address < 0 || address >= image_size)
        throw std::out_of_range("image address " + std::to_string(address) + " outside 0..0x1009");
    return address;
}

uint8_t ConfigImage::get_bits(int address, int bit, int width) const {
    const unsigned mask = field_mask(width);
    if (bit < 0 || bit > 7) throw ImageOverflow("bit outside 0..7");
    return static_cast<uint8_t>(((*this)[address] >> bit) & mask);
}

void ConfigImage::set_bits(int address, int bit, uint8_t value, int width) {
    const unsigned mask = field_mask(width);
    if (bit < 0 || bit > 7) throw ImageOverflow("bit outside 0..7");
    // Bit 6 with width 2 gives 0xC0 and passes; bit 7 with width 2 gives 0x180 and throws.
    const unsigned shifted = mask << bit;
    if (shifted > 0xFF) throw ImageOverflow("bit-field crosses bit 7");
    const unsigned v = static_cast<unsigned>(value) << bit;
    // Value 5 at bit 6 shifts to 0x140 and throws; value 3 at bit 6 with width 1 passes as 0xC0
    // and also sets bit 7.
    if (v > 0xFF) throw ImageOverflow("value does not fit the byte");
    uint8_t& byte = (*this)[address];
    // All checks come before this line, so a throw leaves the byte as it was; the field's bits are
    // cleared, then the shifted value is ORed in.
    byte = static_cast<uint8_t>((byte & (shifted ^ 0xFFu)) | v);
}

uint32_t ConfigImage::be32(int address) const {
    // Bytes 12 34 56 78 give 0x12345678; each byte goes through the checked operator, so a read
    // past 0x1009 throws.
    return (uint32_t{(*this)[address]} << 24) | (uint32_t{(*this)[address + 1]} << 16) |
           (uint32_t{(*this)[address + 2]} << 8) | (*this)[address + 3];
}

uint32_t ConfigImage::be24(int address) const {
    return (uint32_t{(*this)[address]} << 16) | (uint32_t{(*this)[address + 1]} << 8) |
           (*this)[address + 2];
}

uint16_t ConfigImage::be16(int address) const {
    return static_cast<uint16_t>(((*this)[address] << 8) | (*this)[address + 1]);
}

void ConfigImage::set_be32(int address, uint32_t value) {
    // The last byte is checked before the loop, so a number that would run past the end throws
    // with nothing written.
    checked(address + 3);
    for (int i = 0; i < 4; ++i) (*this)[address + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void ConfigImage::set_be16(int address, uint16_t value) {
    checked(address + 1);
    (*this)[address] = static_cast<uint8_t>(value >> 8);
    (*this)[address + 1] = static_cast<uint8_t>(value);
}

void ConfigImage::copy_in(int address, std::span<const uint8_t> source) {
    // An empty source is accepted at any address, even one outside the image.
    if (source.empty()) return;
    checked(address);
    // Both ends are checked before copying, so a source too long for the space left throws with
    // the image untouched.
    checked(address + static_cast<int>(source.size()) - 1);
    std::copy(source.begin(), source.end(), bytes_.begin() + address);
}

std::span<const uint8_t> ConfigImage::slice(int address, int count) const {
    checked(address);
    // A count of 0 gives an empty span, but its address must still lie in the image.
    if (count > 0) checked(address + count - 1);
    return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(address),
                                                    static_cast<size_t>(count));
}

std::string ConfigImage::text(int address, int count) const {
    auto s = slice(address, count);
    return std::string(s.begin(), s.end());
}

}  // namespace vx
