// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide state of the window: the document being edited, and the
// values that last for the whole run (where table files go, the current
// table file, the user's data folder, the chosen port). One instance lives
// for the run, made by main(); each test makes its own.

#include <QString>
#include <optional>

#include "core/live_document.h"
#include "link/link_state.h"
#include "link/outcome.h"

namespace vx {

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
    /// Folder for table files and default.tbl.
    QString app_path;
    /// Target of Save.
    QString current_table_path;
    /// The user's data folder: backups and the programming log (none when
    /// empty).
    QString data_path;

    LinkState link;
    LinkOptions link_options;
};

}  // namespace vx
