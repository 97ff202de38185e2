// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/changes_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/catalogue/field_diff.h"

namespace vx {

namespace {
/// How often the list looks at the image while it is shown.
constexpr int follow_ms = 300;
}  // namespace

// Qt::Window makes the dialog a top-level window of its own. The table starts with no rows and
// three columns that cannot be edited.
ChangesWindow::ChangesWindow(QWidget* parent, std::function<const ConfigImage&()> current)
    : QDialog(parent, Qt::Window), current_(std::move(current)) {
    setObjectName("frmChanges");
    setWindowTitle("Changes");
    resize(620, 420);
    lblHeading_ = new QLabel(this);
    lblHeading_->setObjectName("lblChangesHeading");
    tblChanges_ = new QTableWidget(0, 3, this);
    tblChanges_->setObjectName("tblChanges");
    tblChanges_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblChanges_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblChanges_->verticalHeader()->hide();
    tblChanges_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading_);
    layout->addWidget(tblChanges_);
    follow_.setInterval(follow_ms);
    // While the timer runs, the list checks the image every follow_ms and rebuilds only when it
    // has changed.
    connect(&follow_, &QTimer::timeout, this, [this] { refresh(); });
}

void ChangesWindow::compare_with(const ConfigImage& reference, const QString& heading,
                                 const QString& before, const QString& now) {
    reference_ = reference;
    lblHeading_->setText(heading);
    tblChanges_->setHorizontalHeaderLabels({"Setting", before, now});
    // Marking the list stale forces a rebuild against the new reference even when the image itself
    // has not changed since it was last shown.
    stale_ = true;
    refresh();
}

void ChangesWindow::refresh() {
    const ConfigImage& image = current_();
    // An unchanged image costs one comparison per tick, and the table is left alone.
    if (!stale_ && image == shown_) return;
    stale_ = false;
    shown_ = image;
    const ImageDiff d = diff_images(reference_, image);
    // Field changes come first, then byte changes; every row is refilled, so rows left over from a
    // longer list are dropped.
    tblChanges_->setRowCount(int(d.fields.size() + d.bytes.size()));
    int row = 0;
    auto put = [&](const QString& name, const QString& a, const QString& b) {
        tblChanges_->setItem(row, 0, new QTableWidgetItem(name));
        tblChanges_->setItem(row, 1, new QTableWidgetItem(a));
        tblChanges_->setItem(row, 2, new QTableWidgetItem(b));
        ++row;
    };
    for (const FieldChange& c : d.fields)
        put(QString::fromStdString(c.field->name), QString::fromStdString(c.before),
            QString::fromStdString(c.after));
    // Upper-case hex padded to the width: address 0x45 gives "0x045", and byte 10 gives "0A".
    auto hex = [](int v, int digits) { return QString::number(v, 16).toUpper().rightJustified(digits, '0'); };
    for (const ByteChange& c : d.bytes) put("0x" + hex(c.address, 3), hex(c.before, 2), hex(c.after, 2));
}

QStringList ChangesWindow::rows() const {
    QStringList out;
    // Each row reads "Setting: before -> now".
    for (int r = 0; r < tblChanges_->rowCount(); ++r)
        out << tblChanges_->item(r, 0)->text() + ": " + tblChanges_->item(r, 1)->text() + " -> " +
                   tblChanges_->item(r, 2)->text();
    return out;
}

void ChangesWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Brings the list up to date before the timer's first tick, so it is current as soon as it is
    // shown.
    refresh();
    follow_.start();
}

void ChangesWindow::hideEvent(QHideEvent* e) {
    // Stopped while hidden, so the image is not compared in the background.
    follow_.stop();
    QDialog::hideEvent(e);
}

}  // namespace vx
