// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder for table files and default.tbl (app_path). A portable install
// keeps them beside the program; an installed program (under /usr, say)
// may not write there, so it keeps them in the user's data folder instead.

#include <QString>

namespace vx {

/// program_dir when a file can be created in it, else data_dir (created
/// when missing).
QString choose_app_path(const QString& program_dir, const QString& data_dir);

/// choose_app_path for this program: its own folder, or its data folder
/// (QStandardPaths::AppDataLocation).
QString default_app_path();

}  // namespace vx
