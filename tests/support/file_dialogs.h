// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test stand-in for the window's open and save dialogs.

#include <QString>
#include <deque>

#include "ui/context/file_dialogs.h"

namespace vx::test {

/// File dialogs that return queued paths ("" = cancelled).
class ScriptedFileDialogs : public FileDialogs {
public:
    QString open_file(const QString& folder, const QString& filter,
                      const QString& title = QStringLiteral("Open")) override {
        last_folder = folder;
        last_filter = filter;
        last_title = title;
        return take();
    }
    QString save_file(const QString& folder, const QString& filter) override {
        last_folder = folder;
        last_filter = filter;
        return take();
    }
    std::deque<QString> paths;
    QString last_folder, last_filter, last_title;

private:
    QString take() {
        if (paths.empty()) return {};
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

}  // namespace vx::test
