// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmChanges, "Changes": the settings that differ between the image and a
// reference, by name and by the caption the page shows them under, with
// both values in the words a person reads. It follows the document's
// changes while it is shown. The reference is the image as last opened, saved, read or
// written, or a table file chosen with "Compare With File...", or after a
// "Verify Error" the pager's bank; the heading says which.
//
// Below the list, once after a write that had to change settings to fit
// the pager's firmware (the synthesiser mode, the firmware block), those
// settings under a heading of their own: they changed on screen without
// the user's doing.

#include <QDialog>

#include "core/catalogue/field_diff.h"
#include "core/image/config_image.h"
#include "core/live_document.h"

class QLabel;
class QTableWidget;

namespace vx {

class ChangesWindow : public QDialog {
    Q_OBJECT
public:
    /// doc is the document whose image it compares, as it stands now.
    ChangesWindow(QWidget* parent, const LiveDocument& doc);

    /// Compares with a reference; what names it ("The table file ...");
    /// the heading compares it with the image now. before and now name the
    /// two columns of values.
    void compare_with(const ConfigImage& reference, const QString& what,
                      const QString& before = "Before", const QString& now = "Now");
    /// The settings a write changed to fit the pager's firmware, from the
    /// image as it was to the image as written, under a heading of their
    /// own (hidden when there are none). The write's own marks (the write
    /// mark and the check trailer) are left out: they are no setting.
    /// Returns how many settings are listed.
    int show_adapted(const ConfigImage& before, const ConfigImage& written,
                     const QString& heading);
    void clear_adapted();

    /// Makes the list again if the image changed since it was made.
    void refresh();

    /// The settings listed: name, before, now (for tests and the log).
    QStringList rows() const;
    /// The settings under the write's own heading, in the same form.
    QStringList adapted_rows() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const LiveDocument& doc_;
    ConfigImage reference_;
    ConfigImage shown_;  // the image the list was made from
    bool stale_ = true;
    QLabel* lblHeading_;
    QTableWidget* tblChanges_;
    QLabel* lblNoChanges_;
    QLabel* lblAdaptedHeading_;
    QTableWidget* tblAdapted_;
};

}  // namespace vx
