// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form5, "Capcode Function Bit Setting": what each function bit (A, B, C, D)
// of one capcode means. Every change goes into the image at once and
// refreshes its summary row on the main window; OK and the close box only
// close the dialog.

#include <QDialog>

namespace vx {

class LiveDocument;
class CapcodePanel;

class Form5 : public QDialog {
    Q_OBJECT
public:
    /// capcodes shows each change in its summary rows.
    Form5(QWidget* parent, LiveDocument& doc, CapcodePanel& capcodes, int slot);

private:
    void build();
    void connect_handlers();
    void load();

    LiveDocument& doc_;
    CapcodePanel& capcodes_;
    int slot_;
    bool loading_dialog_ = false;
};

}  // namespace vx
