// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's configuration memory as the program holds it: the 4096-byte
// bank that travels to and from the pager, plus ten spare bytes that live
// only in memory and in table files.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace vx {

/// Highest index exchanged with the pager (a bank is image_last + 1 bytes).
inline constexpr int image_last = 0xFFF;
/// First byte of the six-byte bank check trailer 0xFFA..0xFFF.
inline constexpr int trailer_start = 0xFFA;
/// Bytes in the image: the bank plus the ten file-only bytes 0x1000..0x1009.
inline constexpr int image_size = image_last + 1 + 10;
/// Bytes of one configuration bank in the pager.
inline constexpr int bank_size = image_last + 1;

/// A bit-field store that would not fit its byte (a field crossing bit 7,
/// or a value whose shifted form exceeds 0xFF). The byte is left unchanged.
class ImageOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

class ConfigImage {
public:
    /// A fresh image is erased memory: 0xFF throughout.
    ConfigImage() { bytes_.fill(0xFF); }

    uint8_t& operator[](int address) { return bytes_.at(checked(address)); }
    uint8_t operator[](int address) const { return bytes_.at(checked(address)); }

    /// The field (address, lowest bit, width) as an unsigned value.
    uint8_t get_bits(int address, int bit, int width) const;
    /// Stores value into the field; the other bits of the byte are kept.
    /// The value is not cut to the width: excess bits land above the field.
    /// Throws ImageOverflow (byte untouched) when the field crosses bit 7
    /// or the shifted value exceeds 0xFF.
    void set_bits(int address, int bit, uint8_t value, int width);

    /// Big-endian numbers, most significant byte at the lower address.
    uint32_t be32(int address) const;
    uint32_t be24(int address) const;
    uint16_t be16(int address) const;
    void set_be32(int address, uint32_t value);
    void set_be16(int address, uint16_t value);

    /// Copies bytes into the image starting at address.
    void copy_in(int address, std::span<const uint8_t> source);
    /// The bytes address..address+count-1.
    std::span<const uint8_t> slice(int address, int count) const;
    /// count bytes from address as text (each byte one Latin-1 character).
    std::string text(int address, int count) const;

    std::span<uint8_t> bytes() { return bytes_; }
    std::span<const uint8_t> bytes() const { return bytes_; }

    friend bool operator==(const ConfigImage&, const ConfigImage&) = default;

private:
    static int checked(int address);
    std::array<uint8_t, image_size> bytes_{};
};

/// A bit-field of one image byte: its address, lowest bit and width.
struct BitField {
    int address;
    int bit;
    int width;

    uint8_t get(const ConfigImage& image) const { return image.get_bits(address, bit, width); }
    void set(ConfigImage& image, uint8_t value) const { image.set_bits(address, bit, value, width); }
};

}  // namespace vx
