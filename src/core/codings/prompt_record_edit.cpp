// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/prompt_record_edit.h"

#include <algorithm>
#include <stdexcept>

#include "core/codings/languages.h"
#include "core/codings/prompt_tables.h"
#include "core/image/default_tables.h"
#include "core/image/prompt_record.h"

namespace vx {

namespace {

// The pager shows at most 15 blanks from the attribute byte.
constexpr int max_attribute_blanks = 15;
// The language tables cover the records of 0x100 up to here.
constexpr int language_records_end = 0x36B;

// Counts the leading blanks; a text of blanks only counts in full.
size_t leading_blanks(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? s.size() : first;
}

// A text of blanks only trims to an empty view.
std::string_view trimmed(std::string_view s) {
    s.remove_prefix(leading_blanks(s));
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// Views the 20 bytes at offset in a default table. It throws when they would start before the
// table or run past its end.
template <size_t N>
std::span<const uint8_t, 20> record_in(std::span<const uint8_t, N> table, int offset) {
    if (offset < 0 || size_t(offset) + prompt_record_size > N)
        throw std::out_of_range("no default prompt record there");
    return table.subspan(size_t(offset)).template first<prompt_record_size>();
}

}  // namespace

std::string visible_text(const ConfigImage& image, int address) {
    // The attribute's low nibble gives the number of leading blanks and byte address + 1 gives the
    // character count. The read stops at image_size.
    std::string text(image[address] & 0x0F, ' ');
    const int n = image[address + 1];
    const int end = std::min(address + 2 + n, image_size);
    for (int a = address + 2; a < end; ++a) text += static_cast<char>(image[a]);
    return text;
}

StoreResult store_prompt_text(ConfigImage& image, int address, std::string_view text,
                              bool logo) {
    // A record that does not lie whole inside the image is no record: refuse
    // it before a single byte is touched.
    if (address < 0 || address + prompt_record_size > image_size)
        throw std::out_of_range("a prompt record must lie inside the image");
    const size_t lead = leading_blanks(text);
    // This first limit also counts trailing blanks, so "  ABC  " counts as 5.
    if (text.size() - lead > prompt_text_max) return StoreResult::TooLong;

    // Up to 15 leading blanks go to the attribute and the rest stay in the text. Example: 20
    // blanks then "AB" put 15 in the attribute and store 5 blanks plus "AB", 7 characters.
    const size_t shown = std::min(lead, size_t(max_attribute_blanks));
    std::string t(lead - shown, ' ');
    t += trimmed(text);
    // The field limits keep this within the record; a longer field (one
    // showing an over-long record) must not spill into the next record.
    if (t.size() > prompt_text_max) return StoreResult::TooLong;

    const bool empty = t.empty();
    // An empty text is stored as one blank with length 1. The logo flag below still treats it as
    // empty.
    if (empty) t = " ";
    // Keeps the attribute's high nibble and replaces its low nibble with the blank count.
    image[address] = static_cast<uint8_t>((image[address] & 0xF0) | shown);
    if (logo) logo_shown_field.set(image, empty ? 0 : 2);
    image[address + 1] = static_cast<uint8_t>(t.size());
    // Only the first t.size() character bytes are written; the bytes after them in the record keep
    // their old values.
    for (size_t i = 0; i < t.size(); ++i)
        image[address + 2 + int(i)] = static_cast<uint8_t>(t[i]);
    return StoreResult::Stored;
}

std::string align_text(std::string_view text, Align how, int limit) {
    const std::string_view t = trimmed(text);
    // room is clamped at 0, so a text longer than limit gets no blanks. Centring rounds down:
    // "ABC" in a field of 18 gets 7 blanks.
    const int room = std::max(0, limit - int(t.size()));
    int blanks = 0;
    if (how == Align::Center) blanks = room / 2;
    if (how == Align::Right) blanks = room;
    return std::string(size_t(blanks), ' ') + std::string(t);
}

std::span<const uint8_t, 20> default_record(int address, int list_index) {
    const LanguageTables lang = language_tables(list_index);
    // FLASH ONLY is tested first because it lies below the prompt records and comes from the
    // language tables, not from a table offset.
    if (address == flash_only_at) return lang.flash;
    // The remaining addresses choose a table by range, and each offset is taken from that table's
    // start address. record_in throws for an address outside its table.
    if (address < language_records_end)
        return record_in(lang.prompts, address - default_prompts_at);
    if (address < default_ext_at) return record_in(default_misc(), address - default_misc_at);
    if (address < default_source_prompts_at)
        return record_in(default_ext(), address - default_ext_at);
    return record_in(default_source_prompts(), address - default_source_prompts_at);
}

void load_default_record(ConfigImage& image, int address, int list_index) {
    image.copy_in(address, default_record(address, list_index));
    // The history pair is laid in whichever record was reset, whenever the language has one.
    if (auto history = language_tables(list_index).history)
        image.copy_in(history_pair_at, *history);
}

void select_language(ConfigImage& image, int list_index) {
    const LanguageTables lang = language_tables(list_index);
    // Turns the logo on and writes the same code to both the character set field and the prompt
    // language field, then lays in the texts.
    logo_shown_field.set(image, 2);
    charset_code_field.set(image, static_cast<uint8_t>(lang.code));
    language_code_field.set(image, static_cast<uint8_t>(lang.code));
    image.copy_in(default_prompts_at, lang.prompts);
    image.copy_in(flash_only_at, lang.flash);
    if (lang.history) image.copy_in(history_pair_at, *lang.history);
}

}  // namespace vx
