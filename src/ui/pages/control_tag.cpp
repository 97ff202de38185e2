// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/control_tag.h"

#include <cctype>
#include <stdexcept>

namespace vx {

// Splits at every comma and keeps empty fields: an empty tag gives one empty field, "276,0" gives
// two, "&H39,0,1,chk" gives four.
std::vector<std::string> split_tag(std::string_view tag) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = tag.find(',', start);
        fields.emplace_back(tag.substr(start, comma == std::string_view::npos ? tag.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// Spaces are trimmed, tabs are not; "&H" needs a digit after it, so "&H" alone falls to decimal
// and throws on '&'. Example "&H39": base 16, then 3, then 3 * 16 + 9 = 57.
int tag_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) throw std::invalid_argument("empty tag number");
    int value = 0;
    for (char c : text) {
        int digit;
        if (std::isdigit(static_cast<unsigned char>(c))) digit = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        else throw std::invalid_argument("bad tag number");
        value = value * base + digit;
        // Checked after every digit, so before the next multiply the value is at most 0xFFFFFF and
        // value * 16 + 15 still fits an int.
        if (value > 0xFFFFFF) throw std::invalid_argument("tag number too large");
    }
    return value;
}

namespace {
// Exact, case-sensitive match on the untrimmed field, so " chk" or "CHK" is Other.
TagKind kind_of(const std::string& word) {
    if (word == "chk") return TagKind::Chk;
    if (word == "chkN") return TagKind::ChkN;
    if (word == "chkSource") return TagKind::ChkSource;
    if (word == "cbo") return TagKind::Cbo;
    if (word == "cboBaud") return TagKind::CboBaud;
    if (word == "Lng") return TagKind::Lng;
    return TagKind::Other;
}
}  // namespace

const char* tag_kind_word(TagKind kind) {
    switch (kind) {
        case TagKind::Chk: return "chk";
        case TagKind::ChkN: return "chkN";
        case TagKind::ChkSource: return "chkSource";
        case TagKind::Cbo: return "cbo";
        case TagKind::CboBaud: return "cboBaud";
        case TagKind::Lng: return "Lng";
        case TagKind::Other: break;
    }
    return "";
}

std::optional<ControlTag> parse_tag(std::string_view tag) {
    auto fields = split_tag(tag);
    // A tag with four fields but a bad number throws from tag_number instead of returning nothing;
    // fields past the fourth are ignored.
    if (fields.size() < 4) return std::nullopt;
    ControlTag t;
    t.address = tag_number(fields[0]);
    t.bit = tag_number(fields[1]);
    t.width = tag_number(fields[2]);
    t.kind_word = fields[3];
    t.kind = kind_of(fields[3]);
    return t;
}

uint8_t tag_value(const ConfigImage& image, const ControlTag& tag) {
    return image.get_bits(tag.address, tag.bit, tag.width);
}

uint8_t tag_value(const ConfigImage& image, std::string_view tag) {
    auto t = parse_tag(tag);
    if (!t) throw std::invalid_argument("tag binds no field");
    return tag_value(image, *t);
}

// Only chkN inverts; every other kind, the combo kinds included, stores 1 for checked.
uint8_t check_value_to_store(TagKind kind, bool checked) {
    if (kind == TagKind::ChkN) return checked ? 0 : 1;
    return checked ? 1 : 0;
}

uint8_t check_value_to_store(const ControlTag& tag, bool checked) {
    return check_value_to_store(tag.kind, checked);
}

bool check_shows_checked(const ControlTag& tag, uint8_t value) {
    return check_shows_checked(tag.kind, value);
}

// The inverse of check_value_to_store for the check kinds: chkN shows checked only on 0, chk and
// chkSource only on exactly 1, so a value of 2 shows unchecked for both; combo and other kinds
// never show checked.
bool check_shows_checked(TagKind kind, uint8_t value) {
    switch (kind) {
        case TagKind::ChkN: return value == 0;
        case TagKind::Chk:
        case TagKind::ChkSource: return value == 1;
        default: return false;
    }
}

}  // namespace vx
