// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's Open, Save and Save As.

#include <QObject>

#include "ui/context/app_state.h"
#include "ui/context/window_context.h"

class QWidget;

namespace vx {

class FrequencyPanel;
class SafetyNet;

class TableFiles : public QObject {
    Q_OBJECT
  public:
    /// window is the main window, whose caption names the file.
    TableFiles(AppState& state, const WindowContext& context, QWidget& window,
               FrequencyPanel& frequency, SafetyNet& net, QObject* parent);

    /// Open: the file dialog, then the chosen table file is loaded; true
    /// when the image was replaced.
    bool Open();
    /// Loads the table file at path (default.tbl at start, a recent file)
    /// as Open does once a file is chosen.
    bool open_path(const QString& path);
    /// Save: to the current table file.
    void Save();
    /// Save As: to a file chosen in the save dialog, which becomes the
    /// current table file.
    void SaveAs();

  private:
    void save_to(const QString& path);
    /// Shows the loaded image: range from 0x065, synthesiser mode from
    /// 0xD8B bit 0, the controls and the synthesiser registers again.
    void show_loaded_image();
    void name_file_in_caption(const QString& path);

    AppState& state_;
    LiveDocument& doc_;
    Messages& messages_;
    FileDialogs& file_dialogs_;
    FocusParking& focus_;
    WindowRefresh& refresh_;
    QWidget& window_;
    FrequencyPanel& frequency_;
    SafetyNet& net_;
};

}  // namespace vx
