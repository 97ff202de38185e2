// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmChanges, "Changes": the settings that differ between the image and a
// reference, by name, with both values in the words a person reads. It
// follows the image live while it is shown. The reference is the image as
// last opened, saved, read or written, or a table file chosen with
// "Compare With File...", or after a "Verify Error" the pager's bank.

#include <QDialog>
#include <QTimer>
#include <functional>

#include "core/image/config_image.h"

class QLabel;
class QTableWidget;

namespace vx {

class ChangesWindow : public QDialog {
    Q_OBJECT
public:
    /// current gives the image as it stands now.
    ChangesWindow(QWidget* parent, std::function<const ConfigImage&()> current);

    /// Compares with a reference; heading says what it is ("Since last
    /// opened, saved, read or written", "Against the table file ...").
    /// before and now name the two columns of values.
    void compare_with(const ConfigImage& reference, const QString& heading,
                      const QString& before = "Before", const QString& now = "Now");
    /// The settings listed: name, before, now (for tests and the log).
    QStringList rows() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void refresh();

    std::function<const ConfigImage&()> current_;
    ConfigImage reference_;
    ConfigImage shown_;  // the image the list was made from
    bool stale_ = true;
    QLabel* lblHeading_;
    QTableWidget* tblChanges_;
    QTimer follow_;
};

}  // namespace vx
