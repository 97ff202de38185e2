// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Alert && Status": alert tone, battery gauge, contrast, relay time, the
// pager password, lockout and out-of-service, the pager menu boxes, and the
// message status panel with its alert-length dialog.

#include <QObject>

#include "ui/pages/page_controls.h"

class QLineEdit;

namespace vx {

class Form1;

class AlertsPanel : public QObject {
    Q_OBJECT
public:
    AlertsPanel(Form1& form, const AlertsControls& controls);

    void read_pass();
    void read_BatLev();
    void read_Alert();
    void read_SetAlarm();
    void read_RlyTM();
    /// The level lists and their labels follow the rechargeable battery.
    void enable_battery_levels(bool on);
    /// Draws the word "Screen" in the grey that previews the contrast.
    void show_contrast_grey(int grey);

    /// "Alert Length Select": the alert-length dialog Form6, modal.
    void open_alert_lengths();

private:
    void connect_battery();
    void connect_contrast();
    void connect_relay_time();
    void connect_password();
    void connect_lists();
    void connect_menu();

    /// A refused entry: the message, the stored value again, the focus back.
    void refuse(QLineEdit* box, const char* message, void (AlertsPanel::*reload)());
    void menu_clicked();

    Form1& form_;
    const AlertsControls c_;
};

}  // namespace vx
