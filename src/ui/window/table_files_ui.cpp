// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/table_files_ui.h"

#include <QFile>
#include <QWidget>

#include "core/codings/frequency.h"
#include "core/codings/serial_out.h"
#include "core/files/table_file.h"
#include "ui/pages/frequency_panel.h"
#include "ui/widgets/control_events.h"
#include "ui/window/safety_net.h"

namespace vx {

TableFiles::TableFiles(AppState& state, const WindowContext& context, QWidget& window,
                       FrequencyPanel& frequency, SafetyNet& net, QObject* parent)
    : QObject(parent),
      state_(state),
      doc_(context.document),
      messages_(context.messages),
      file_dialogs_(context.file_dialogs),
      focus_(context.focus),
      refresh_(context.refresh),
      window_(window),
      frequency_(frequency),
      net_(net) {}

bool TableFiles::Open() {
    const QString path = file_dialogs_.open_file(state_.app_path, table_file_filter);
    if (path.isEmpty()) return false;  // cancelled
    if (!QFile::exists(path)) {
        messages_.show("This file is not exit!", MsgIcon::None);
        return false;
    }
    return open_path(path);
}

bool TableFiles::open_path(const QString& path) {
    const auto read = read_table_file(path);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        messages_.show(failure->message, MsgIcon::Error);
        return false;
    }
    ConfigImage loaded = image_from_table_bytes(std::get<QByteArray>(read));
    if (!has_table_model(loaded)) {
        messages_.show(wrong_model_message(path), MsgIcon::None);
        return false;
    }
    // The focus leaves the field it is in before the image is replaced, and
    // without a word: the opening dialog took the focus from the window, so
    // an entry left pending there was never stored and is now discarded. A
    // focus change that came only during or after the load would store what
    // the field showed before it into the new image.
    events::without_lost_focus([this] { focus_.park_focus(); });
    net_.keep_replaced_edits();
    // Replaced and shown as one change: the views hear of it once.
    const auto step = doc_.batch();
    doc_.set_image(loaded);
    state_.current_table_path = path;
    show_loaded_image();
    name_file_in_caption(path);
    net_.mark_reference(SafetyNet::ImageFrom::File);
    net_.remember_file(path);
    return true;
}

void TableFiles::show_loaded_image() {
    refresh_.show_start_state_quietly();
    // Erased serial-output parameters: 9600 bps, 8 data bits, no parity, one stop bit.
    doc_.change([](ConfigImage& image) { apply_serial_output_defaults(image); });
    frequency_.select_range_from_image();
    // Tables from pagers with older firmware carry the channel-mode marker.
    frequency_.apply_bandwidth_mode(
        channel_mode_marker_field.get(doc_.image()) ? BandMode::Channel : BandMode::Bandwidth);
    const auto showing = frequency_.loading_image().raise();
    refresh_.init_ctl();
    frequency_.ResetFreq();  // the registers again, for the mode just chosen
}

void TableFiles::Save() { save_to(state_.current_table_path); }

void TableFiles::SaveAs() {
    QString path = file_dialogs_.save_file(state_.app_path, table_file_filter);
    if (path.isEmpty()) return;  // cancelled
    path = with_table_extension(path);
    if (QFile::exists(path) &&
        !messages_.ask_yes_no("This file is arealy exist ! \r\nAre you sure overwrite this file?",
                              MsgIcon::None))
        return;
    state_.current_table_path = path;
    save_to(path);
}

void TableFiles::save_to(const QString& path) {
    if (const auto failure = write_table_file(path, doc_.image())) {
        messages_.show(*failure, MsgIcon::Error);
        return;
    }
    name_file_in_caption(path);
    net_.mark_reference(SafetyNet::ImageFrom::File);
    net_.remember_file(path);
}

void TableFiles::name_file_in_caption(const QString& path) {
    window_.setWindowTitle(caption_with_path(window_.windowTitle(), path));
}

}  // namespace vx
