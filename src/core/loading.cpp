// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loading.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/catalogue/field_catalogue.h"
#include "core/codings/languages.h"
#include "core/codings/national_charsets.h"
#include "core/codings/pager_options.h"
#include "core/codings/prompt_record_edit.h"
#include "core/codings/serial_out.h"
#include "core/codings/serial_out_caps.h"
#include "core/image/default_image.h"

namespace vx {

namespace {

/// The range a start without default.tbl shows: "400-499MHz".
constexpr int start_range = 1;
/// The logo field's length limit while the window loads.
constexpr int logo_design_limit = 14;

/// Where a switch or a list by position stands for its field's value: on
/// (1) or off (0), or the entry's position (-1: none).
int shown_by(const Field& f, const ConfigImage& image) {
    const int v = f.value(image);
    switch (f.settles) {
        case Settles::AsSwitch: return v == f.choices.front().value;  // "on"
        case Settles::AsPosition: return v < int(f.choices.size()) ? v : -1;
        case Settles::AsHeld: break;
    }
    return 0;
}

bool is_field(const Field& f, const BitField& at) {
    return f.address == at.address && f.bit == at.bit;
}

/// The states of the controls whose change stores something, as an image
/// leaves them.
struct ControlStates {
    std::vector<std::pair<const Field*, int>> bound;
    int lockout = 0, out_of_service = 0, logo = 0, data_bits = 0;
    bool rechargeable = false;
    std::array<std::optional<int>, 3> battery{};

    /// The states the controls take for image, starting from those of
    /// before where a value has no entry to select.
    static ControlStates of(const ConfigImage& image, const ControlStates* before) {
        ControlStates s;
        for (const Field& f : field_catalogue())
            if (f.settles != Settles::AsHeld) s.bound.emplace_back(&f, shown_by(f, image));
        s.lockout = sequential_lockout_index(image);
        s.out_of_service = out_of_service_index(image);
        const auto logo = logo_index_for_code(logo_font_field.get(image));
        s.logo = logo ? *logo : (before ? before->logo : 0);
        s.rechargeable = is_rechargeable(image);
        for (int i = 0; i < 3; ++i) {
            s.battery[size_t(i)] = battery_level_index(image[battery_level_address + i]);
            if (!s.battery[size_t(i)] && before) s.battery[size_t(i)] = before->battery[size_t(i)];
        }
        s.data_bits = data_bits_index(image[line_format_address]);
        return s;
    }
};

const ControlStates& start_states() {
    static const ControlStates states = ControlStates::of(start_document().image, nullptr);
    return states;
}

/// The controls set from the image, from the start-up state: every control
/// that changes stores what it now shows. Returns the battery warnings.
void show_controls(ConfigImage& image, Loaded& out) {
    const ControlStates& from = start_states();
    const ControlStates now = ControlStates::of(image, &from);
    for (size_t i = 0; i < now.bound.size(); ++i) {
        const auto [f, shown] = now.bound[i];
        if (shown == from.bound[i].second) continue;
        switch (f->settles) {
            case Settles::AsSwitch:
                f->store(image, uint32_t(f->choices[shown ? 0 : 1].value));  // "on" or "off"
                break;
            case Settles::AsPosition:
                if (shown < 0) break;  // no entry: nothing is stored
                f->store(image, uint32_t(shown));
                if (is_field(*f, pocsag_baud_field)) apply_pocsag_baud_bytes(image, shown);
                break;
            case Settles::AsHeld: break;
        }
        if (is_field(*f, push_key_lamp_field)) store_lamp_marker(image, shown);
    }
    if (now.lockout != from.lockout) apply_sequential_lockout(image, now.lockout);
    if (now.out_of_service != from.out_of_service) apply_out_of_service(image, now.out_of_service);
    // The logo font list stores its code whenever the prompt fields are sized.
    apply_logo_font(image, now.logo);
    image[contrast_address] = uint8_t(std::clamp<int>(image[contrast_address], 1, 8));
    if (now.rechargeable != from.rechargeable) store_rechargeable(image, now.rechargeable);
    for (int i = 0; i < 3; ++i) {
        const auto level = now.battery[size_t(i)];
        if (level == from.battery[size_t(i)] || !level) continue;
        image[battery_level_address + i] = battery_level_codes[size_t(*level)];
        if (!battery_levels_in_order(image)) out.notices.push_back({msg_battery_order, MsgIcon::Error});
    }
    apply_serial_output_defaults(image);
    if (now.data_bits != from.data_bits) apply_data_bits(image, now.data_bits);
    // A header or trailer length the box cannot show is no block at all.
    for (int b = 0; b < 2; ++b) {
        const int n = image[cap_length_address(b)];
        if (n < 1 || n > cap_block_bytes) image[cap_length_address(b)] = 0;
    }
}

}  // namespace

Document start_document() {
    Document doc;
    ConfigImage& image = doc.image;
    image = build_default_image_bytes();
    // The first range is laid in and shown while the window is built.
    apply_range_defaults(image, 0);
    store_lamp_marker(image, push_key_lamp_field.get(image) == 1);
    apply_serial_output_defaults(image);
    image[cap_length_address(0)] = 0;
    image[cap_length_address(1)] = 0;
    // The logo word, centred in the logo field as it is designed.
    store_prompt_text(image, 0x100, align_text("HARBOR", Align::Center, logo_design_limit), true);
    apply_range_defaults(image, start_range);
    write_version_stamp(image);
    doc.range = start_range;
    doc.mode = BandMode::Bandwidth;
    return doc;
}

Loaded open_table_image(const ConfigImage& file, const Document& shown) {
    Loaded out;
    Document& doc = out.doc;
    doc = shown;
    doc.image = file;
    apply_serial_output_defaults(doc.image);
    if (const int range = range_index_of_image(doc.image); range >= 0) doc.range = range;
    doc.mode = channel_mode_marker_field.get(doc.image) ? BandMode::Channel : BandMode::Bandwidth;
    apply_mode_bytes(doc.image, doc.mode == BandMode::Bandwidth, false);
    // On the lowest range in channel mode the channel list shows the entry
    // that made the stored spacing.
    if (doc.mode == BandMode::Channel && doc.range == 0)
        doc.channel = ChannelChoice(channel_index_for_spacing(stored_spacing_hz(doc.image)));
    show_controls(doc.image, out);
    const EntryResult frequency = reapply_frequency(doc);
    if (!frequency.message.empty()) {
        out.notices.push_back({frequency.message, MsgIcon::Warning});
        out.frequency_refused = true;
    }
    return out;
}

Loaded take_pager_bank(std::span<const uint8_t> bank, const Document& shown) {
    Loaded out;
    Document& doc = out.doc;
    doc = shown;
    doc.image.copy_in(0, bank);
    if (const int range = range_index_of_image(doc.image); range >= 0) doc.range = range;
    to_pc_charset(doc.image);
    if (doc.mode == BandMode::Channel && doc.range == 0)
        doc.channel = ChannelChoice(channel_index_for_spacing(stored_spacing_hz(doc.image)));
    show_controls(doc.image, out);
    return out;
}

ConfigImage table_of_bank(std::span<const uint8_t> bank, const ConfigImage& file_only) {
    ConfigImage table = file_only;
    table.copy_in(0, bank.first(std::min<size_t>(bank.size(), bank_size)));
    to_pc_charset(table);
    return table;
}

}  // namespace vx
