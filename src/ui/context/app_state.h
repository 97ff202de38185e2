// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide state: the document being edited and the flags and
// values that the windows share. One instance lives for the run; each test
// makes its own.

#include <QString>
#include <optional>

#include "core/live_document.h"
#include "link/link_state.h"
#include "link/outcome.h"

namespace vx {


/// Raises a flag for the length of a scope: loading_controls while code
/// sets a list that must not run its handler's side effects, loading_image
/// while an image is shown. The flags are plain, shared ones: a handler
/// that finds loading_controls raised may also lower it, as the range list's
/// does, and a scope may nest in another.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

struct AppState {
    AppState() = default;
    /// The state of a run: how the program was started, and the user's data
    /// folder.
    AppState(LinkOptions options, QString data_folder)
        : data_path(std::move(data_folder)), link_options(std::move(options)) {}

    /// The image with its frequency range, channel choice and synthesiser
    /// mode. The window starts in channel mode: the factory image's first
    /// range is laid in before the program switches to bandwidth mode.
    LiveDocument doc{Document{{}, -1, ChannelChoice::FiveKHz, BandMode::Channel}};

    /// The last Pager command (nothing before the first).
    std::optional<TransferKind> transfer_kind;
    /// The frequency entry was just refused; the Pager commands test it.
    bool entry_rejected = false;
    /// Controls are being loaded from the image: list handlers stay quiet.
    bool loading_controls = false;
    /// A table file or a pager read is being shown.
    bool loading_image = false;
    /// init_ctl is setting the controls from the image. No window event may
    /// run in between (a mouse move that parks the focus would make a field
    /// store the text it showed before the load into the new image), so the
    /// handlers that otherwise let pending events run stay still.
    bool refreshing_controls = false;
    /// The main window has finished loading.
    bool window_ready = false;
    /// Open and Save As take current_table_path without a dialog.
    bool use_current_file = false;
    /// Folder for table files and default.tbl.
    QString app_path;
    /// Target of Save.
    QString current_table_path;
    /// The user's data folder: backups and the programming log (none when
    /// empty).
    QString data_path;
    /// The last transfer refused the pager's identity.
    bool pager_rejected = false;

    LinkState link;
    LinkOptions link_options;
};

}  // namespace vx
