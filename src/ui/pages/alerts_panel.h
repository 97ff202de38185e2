// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Alert && Status": alert tone, battery gauge, contrast, relay time, the
// pager password, lockout and out-of-service, the pager menu boxes, and the
// message status panel with its alert-length dialog.

#include <QObject>

#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/loading_flag.h"

class QLineEdit;

namespace vx {

class AlertsPanel : public QObject {
    Q_OBJECT
public:
    /// events lets the contrast preview repaint while the slider is dragged.
    AlertsPanel(LiveDocument& doc, Messages& messages, FocusParking& focus, WindowEvents& events,
                const AlertsControls& controls, QObject* parent);

    void read_pass();
    void read_BatLev();
    void read_Alert();
    void read_SetAlarm();
    void read_RlyTM();
    /// The level lists and their labels follow the rechargeable battery.
    void enable_battery_levels(bool on);
    /// Draws the word "Screen" in the grey that previews the contrast.
    void show_contrast_grey(int grey);

    // What init_ctl shows of this page beside the bound controls, each
    // from the document.
    /// The RD key switches show only with the push-key lamp on.
    void show_rd_key_switches();
    /// "Direct Show Lamp On" shows unless "Paging Display" is "Page Count".
    void show_direct_lamp_switch();
    void show_sequential_lockout();
    void show_out_of_service();
    /// The contrast byte on the slider (whose handler stores it back, held
    /// to the slider's range), in the grey of the preview and as a number.
    void show_contrast();
    /// The pager-menu boxes: all ticked, then the items the pager offers
    /// unticked, their handler quiet meanwhile.
    void show_pager_menu();
    /// The rechargeable-battery box, and the level lists it enables.
    void show_rechargeable();

    /// "Push Key Lamp ON" changed (its field is stored): the RD key switches
    /// follow it, and so does the pager's lamp marker in the CHIRP OFF record.
    void push_key_lamp_switched(bool on);

    /// "Alert Length Select": the alert-length dialog is asked for.
    void open_alert_lengths();

    /// Raised while code sets the pager-menu boxes: their handler is quiet.
    LoadingFlag& loading_controls() { return loading_controls_; }

signals:
    /// The alert-length dialog Form6 is to be shown, modal.
    void alert_lengths_asked();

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

    LiveDocument& doc_;
    Messages& messages_;
    FocusParking& focus_;
    WindowEvents& events_;
    const AlertsControls c_;
    LoadingFlag loading_controls_;
    /// The slider is being set from the image. No window event may run in
    /// between (a mouse move that parks the focus would make a field store
    /// the text it showed before the load into the new image), so its
    /// handler lets none run meanwhile.
    bool showing_contrast_ = false;
};

}  // namespace vx
