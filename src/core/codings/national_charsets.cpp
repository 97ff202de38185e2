// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/national_charsets.h"

#include "core/codings/languages.h"

#include "core/image/prompt_record.h"

namespace vx {

namespace {

// PC character (Windows-1252) and the pager code in its place. The Swedish
// set puts È (not É) at 0x40, and the French and Danish sets the macron
// (not the diaeresis) at 0x7E: that is what the pager's fonts hold.
constexpr CharPair spanish[] = {{0xA1, 0x23}, {0xC7, 0x5B}, {0xD1, 0x5C}, {0xBA, 0x5D},
                                {0xAA, 0x5E}, {0xBF, 0x60}, {0xE7, 0x7B}, {0xF1, 0x7C},
                                {0xDC, 0x7D}, {0xFC, 0x7E}};
constexpr CharPair french[] = {{0xA3, 0x23}, {0xE0, 0x40}, {0xB0, 0x5B}, {0xE7, 0x5C}, {0xA7, 0x5D},
                               {0xE9, 0x7B}, {0xF9, 0x7C}, {0xE8, 0x7D}, {0xAF, 0x7E}};
constexpr CharPair german[] = {{0xA7, 0x40}, {0xC4, 0x5B}, {0xD6, 0x5C}, {0xDC, 0x5D},
                               {0xE4, 0x7B}, {0xF6, 0x7C}, {0xFC, 0x7D}, {0xDF, 0x7E}};
constexpr CharPair danish[] = {{0xA7, 0x40}, {0xC6, 0x5B}, {0xD8, 0x5C}, {0xC5, 0x5D},
                               {0xE6, 0x7B}, {0xF8, 0x7C}, {0xE5, 0x7D}, {0xAF, 0x7E}};
constexpr CharPair swedish[] = {{0xA3, 0x23}, {0xC8, 0x40}, {0xC4, 0x5B}, {0xD6, 0x5C},
                                {0xC5, 0x5D}, {0xDC, 0x5E}, {0xE9, 0x60}, {0xE4, 0x7B},
                                {0xF6, 0x7C}, {0xE5, 0x7D}, {0xFC, 0x7E}};

struct Range {
    int first, last;
};
// The prompt records that travel in the pager's codes: the logo and the 30
// menu prompts, the history pair, the 32 source prompts. FLASH ONLY (0x0A0)
// and CHARGING (0x428) stay in PC characters.
constexpr Range converted_ranges[] = {{0x100, 0x36B}, {0x3B8, 0x3DF}, {0x540, 0x7BF}};

int charset_code_of(const ConfigImage& image) { return charset_code_field.get(image); }

// Only the character bytes of each record are converted. The attribute and
// length bytes are numbers: an attribute such as 0x23 or 0x40 is also a map
// code, and passing it through the map after a read would turn it into a
// letter whose low bits the field then shows as blanks.
template <class Visit>
void for_each_character_byte(Visit visit) {
    for (const Range& r : converted_ranges)
        for (int record = r.first; record + prompt_record_size - 1 <= r.last;
             record += prompt_record_size)
            for (int a = record + 2; a < record + prompt_record_size; ++a) visit(a);
}

template <class Map>
void convert_records(ConfigImage& image, Map map) {
    const int code = charset_code_of(image);
    if (national_pairs(code).empty()) return;
    for_each_character_byte([&](int a) { image[a] = map(code, image[a]); });
}

}  // namespace

std::span<const CharPair> national_pairs(int charset_code) {
    switch (charset_code) {
        case 5: return spanish;
        case 6: return french;
        case 8: return german;
        case 11: return danish;
        case 15: return swedish;
        default: return {};
    }
}

uint8_t to_pager_char(int charset_code, uint8_t code) {
    for (const CharPair& p : national_pairs(charset_code))
        if (p.pc == code) return p.pager;
    return code;
}

uint8_t to_pc_char(int charset_code, uint8_t code) {
    for (const CharPair& p : national_pairs(charset_code))
        if (p.pager == code) return p.pc;
    return code;
}

uint8_t to_pager_char(const ConfigImage& image, uint8_t code) {
    return to_pager_char(charset_code_of(image), code);
}

uint8_t to_pc_char(const ConfigImage& image, uint8_t code) {
    return to_pc_char(charset_code_of(image), code);
}

void to_pager_charset(ConfigImage& image) {
    convert_records(image, [](int m, uint8_t c) { return to_pager_char(m, c); });
}

void to_pc_charset(ConfigImage& image) {
    convert_records(image, [](int m, uint8_t c) { return to_pc_char(m, c); });
}

void restore_prompt_characters(ConfigImage& image, const ConfigImage& original) {
    for_each_character_byte([&](int a) { image[a] = original[a]; });
}

}  // namespace vx
