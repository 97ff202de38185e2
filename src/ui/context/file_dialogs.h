// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's open and save dialogs for table files; tests put scripted
// stand-ins in their place.

#include <QString>

namespace vx {

/// The file dialogs' filter for table files.
inline constexpr const char* table_file_filter = "Table files (*.tbl)|*.tbl";

/// Open and save dialogs for table files; an empty result means cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    /// title says what the file is chosen for ("Open", "Compare With Table File").
    virtual QString open_file(const QString& folder, const QString& filter,
                              const QString& title = QStringLiteral("Open")) = 0;
    /// The save dialog does not ask about overwriting: the program asks itself.
    virtual QString save_file(const QString& folder, const QString& filter) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString open_file(const QString& folder, const QString& filter,
                      const QString& title = QStringLiteral("Open")) override;
    QString save_file(const QString& folder, const QString& filter) override;
};

}  // namespace vx
