// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/table_files_ui.h"
#include "core/codings/frequency.h"

#include <QFile>

#include "ui/pages/frequency_panel.h"
#include "core/codings/serial_out.h"
#include "core/files/table_file.h"
#include "ui/widgets/control_events.h"
#include "ui/window/form1.h"
#include "ui/window/safety_net.h"

namespace vx {

TableFiles::TableFiles(Form1& form, FrequencyPanel& frequency)
    : QObject(&form), form_(form), frequency_(frequency) {}

bool TableFiles::Open() {
    AppState& s = form_.state();
    QString path = s.current_table_path;
    if (!s.use_current_file) {
        path = form_.file_dialogs().open_file(s.app_path, filter);
        if (path.isEmpty()) return false;  // cancelled
        if (!QFile::exists(path)) {
            form_.messages().show("This file is not exit!", MsgIcon::None);
            return false;
        }
    }
    return open_path(path);
}

bool TableFiles::open_path(const QString& path) {
    AppState& s = form_.state();
    const auto read = read_table_file(path);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        form_.messages().show(failure->message, MsgIcon::Error);
        return false;
    }
    ConfigImage loaded = image_from_table_bytes(std::get<QByteArray>(read));
    if (!has_table_model(loaded)) {
        form_.messages().show(wrong_model_message(path), MsgIcon::None);
        return false;
    }
    // The focus leaves the field it is in before the image is replaced, and
    // without a word: the opening dialog took the focus from the window, so
    // an entry left pending there was never stored and is now discarded. A
    // focus change that came only during or after the load would store what
    // the field showed before it into the new image.
    events::without_lost_focus([this] { form_.park_focus(); });
    form_.safety_net().keep_replaced_edits();
    // Replaced and shown as one change: the views hear of it once.
    const auto step = form_.document().batch();
    form_.document().set_image(loaded);
    s.current_table_path = path;
    show_loaded_image();
    name_file_in_caption(path);
    form_.safety_net().mark_reference(SafetyNet::ImageFrom::File);
    form_.safety_net().remember_file(path);
    return true;
}

void TableFiles::show_loaded_image() {
    AppState& s = form_.state();
    LiveDocument& doc = form_.document();
    form_.show_start_state_quietly();
    // Erased serial-output parameters: 9600 bps, 8 data bits, no parity, one stop bit.
    doc.change([](ConfigImage& image) { apply_serial_output_defaults(image); });
    frequency_.select_range_from_image();
    // Tables from pagers with older firmware carry the channel-mode marker.
    frequency_.apply_bandwidth_mode(
        channel_mode_marker_field.get(doc.image()) ? BandMode::Channel : BandMode::Bandwidth);
    FlagScope showing(s.loading_image);
    form_.init_ctl();
    frequency_.ResetFreq();  // the registers again, for the mode just chosen
}

void TableFiles::Save() {
    AppState& s = form_.state();
    s.use_current_file = true;
    SaveAs();
    s.use_current_file = false;
}

void TableFiles::SaveAs() {
    AppState& s = form_.state();
    QString path = s.current_table_path;
    if (!s.use_current_file) {
        path = form_.file_dialogs().save_file(s.app_path, filter);
        if (path.isEmpty()) return;  // cancelled
        path = with_table_extension(path);
        if (QFile::exists(path) &&
            !form_.messages().ask_yes_no(
                "This file is arealy exist ! \r\nAre you sure overwrite this file?", MsgIcon::None))
            return;
        s.current_table_path = path;
    }
    if (const auto failure = write_table_file(path, form_.image())) {
        form_.messages().show(*failure, MsgIcon::Error);
        return;
    }
    name_file_in_caption(path);
    form_.safety_net().mark_reference(SafetyNet::ImageFrom::File);
    form_.safety_net().remember_file(path);
}

void TableFiles::name_file_in_caption(const QString& path) {
    form_.setWindowTitle(caption_with_path(form_.windowTitle(), path));
}

}  // namespace vx
