// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's Open, Save and Save As.

#include <QObject>

namespace vx {

class Form1;
class FrequencyPanel;

class TableFiles : public QObject {
    Q_OBJECT
  public:
    TableFiles(Form1& form, FrequencyPanel& frequency);

    /// Loads a table file; true when the image was replaced.
    bool Open();
    /// Loads the table file at path (a recent file) as Open does once chosen.
    bool open_path(const QString& path);
    void Save();
    void SaveAs();

    /// The file dialogs' filter.
    static constexpr const char* filter = "Table files (*.tbl)|*.tbl";

  private:
    /// Shows the loaded image: range from 0x065, synthesiser mode from
    /// 0xD8B bit 0, the controls and the synthesiser registers again.
    void show_loaded_image();
    void name_file_in_caption(const QString& path);

    Form1& form_;
    FrequencyPanel& frequency_;
};

}  // namespace vx
