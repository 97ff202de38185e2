// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form6, "Personal and Mail Drop Status Control": how long the pager alerts
// for personal and group messages and for each mail drop, and whether a
// mail drop alerts at all. Every choice goes into the image at once and
// refreshes the status panel; "Ok" only closes the dialog.

#include <QDialog>

namespace vx {

class LiveDocument;
class AlertsPanel;

class Form6 : public QDialog {
    Q_OBJECT
public:
    /// alerts shows each change in its status panel.
    Form6(QWidget* parent, LiveDocument& doc, AlertsPanel& alerts);

private:
    void build();
    void connect_handlers();
    void load();

    LiveDocument& doc_;
    AlertsPanel& alerts_;
};

}  // namespace vx
