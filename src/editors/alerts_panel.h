#pragma once
// "Alert && Status": alert tone, battery gauge, contrast, relay time, the
// pager password, lockout and out-of-service, the pager menu boxes, and the
// message status panel with its alert-length dialog.

#include <QObject>

namespace vx {

class Form1;

class AlertsPanel : public QObject {
    Q_OBJECT
public:
    explicit AlertsPanel(Form1& form);

    void read_pass();
    void read_BatLev();
    void read_Alert();
    void read_SetAlarm();
    void read_RlyTM();

private:
    Form1& form_;
};

}  // namespace vx
