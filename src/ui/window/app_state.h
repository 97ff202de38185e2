#pragma once
// The program-wide state: the configuration image and the flags and values
// that the windows and the link share. One instance lives for the run; each
// test makes its own.

#include <QString>

#include "core/image/config_image.h"
#include "link/link_state.h"

namespace vx {

struct AppState {
    ConfigImage image;

    /// What the transfer dialog does: 0 read, 1 write, 2 verify.
    int transfer_kind = 0;
    /// The frequency entry was just refused; the Pager commands test it.
    bool entry_rejected = false;
    /// Controls are being loaded from the image: list handlers stay quiet.
    bool loading_controls = false;
    /// A table file or a pager read is being shown.
    bool loading_image = false;
    /// The main window has finished loading.
    bool window_ready = false;
    /// Open and Save As take current_table_path without a dialog.
    bool use_current_file = false;
    /// Folder for table files and default.tbl.
    QString app_path;
    /// Target of Save.
    QString current_table_path;
    /// Synthesiser mode: 1 bandwidth mode (bandwidth list offered), 0 channel mode.
    int bandwidth_selectable = 0;
    /// The last transfer refused the pager's identity.
    bool pager_rejected = false;

    LinkState link;
    LinkOptions link_options;
};

}  // namespace vx
