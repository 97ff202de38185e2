// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/changes_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/pages/setting_controls.h"

namespace vx {

namespace {

/// What a write sets on every pager by itself: no setting the user changed.
bool write_mark_or_trailer(const Field& f) {
    // Exact field names, matched only through show_adapted. The Changes list keeps them.
    return f.name == "bank.write_mark" || f.name == "bank.check_trailer";
}

QTableWidget* changes_table(QWidget* parent, const char* name) {
    // Four read-only columns: name, caption, before, after. A click selects the whole row.
    auto* t = new QTableWidget(0, 4, parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->setWordWrap(true);
    // Names and captions whole; the values share what is left.
    QHeaderView* h = t->horizontalHeader();
    // Every column stretches first. Then the two text columns are switched to fit their contents,
    // so only the value columns share the rest.
    h->setSectionResizeMode(QHeaderView::Stretch);
    h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Row heights follow the wrapped text.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

QString hex(int v, int digits) {
    // Upper case, zero-padded to at least digits places, never cut: hex(42, 3) gives "02A".
    return QString::number(v, 16).toUpper().rightJustified(digits, '0');
}

/// One row a setting: its name, its caption on the page, both values; then
/// the bytes no setting covers, by address.
void fill(QTableWidget* t, const ImageDiff& d, bool (*leave_out)(const Field&) = nullptr) {
    // Emptied first, so each call replaces the rows instead of appending to them.
    t->setRowCount(0);
    auto put = [t](const QString& name, const QString& caption, const QString& a,
                   const QString& b) {
        const int row = t->rowCount();
        t->insertRow(row);
        int column = 0;
        for (const QString& text : {name, caption, a, b})
            t->setItem(row, column++, new QTableWidgetItem(text));
    };
    for (const FieldChange& c : d.fields) {
        // A null leave_out keeps every field.
        if (leave_out && leave_out(*c.field)) continue;
        put(QString::fromStdString(c.field->name), page_caption(*c.field),
            QString::fromStdString(c.before), QString::fromStdString(c.after));
    }
    // Byte rows have no caption. A change at 0x1F0 from 0 to 255 gives "0x1F0", "", "00", "FF".
    for (const ByteChange& c : d.bytes)
        put("0x" + hex(c.address, 3), "", hex(c.before, 2), hex(c.after, 2));
}

// Makes "name: before -> after" from columns 0, 2 and 3, leaving out the caption. The byte row
// above gives "0x1F0: 00 -> FF".
QStringList rows_of(const QTableWidget* t) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text() + ": " + t->item(r, 2)->text() + " -> " +
                   t->item(r, 3)->text();
    return out;
}

}  // namespace

ChangesWindow::ChangesWindow(QWidget* parent, const LiveDocument& doc)
    : QDialog(parent, Qt::Window), doc_(doc) {
    setObjectName("frmChanges");
    setWindowTitle("Changes");
    resize(720, 460);
    lblHeading_ = new QLabel(this);
    lblHeading_->setObjectName("lblChangesHeading");
    lblHeading_->setWordWrap(true);
    tblChanges_ = changes_table(this, "tblChanges");
    lblNoChanges_ = new QLabel("No changes", this);
    lblNoChanges_->setObjectName("lblNoChanges");
    lblNoChanges_->setAlignment(Qt::AlignCenter);
    lblNoChanges_->hide();
    lblAdaptedHeading_ = new QLabel(this);
    lblAdaptedHeading_->setObjectName("lblAdaptedHeading");
    lblAdaptedHeading_->setWordWrap(true);
    tblAdapted_ = changes_table(this, "tblAdapted");
    // The adapted table's headers are fixed. The change table's headers come with each
    // compare_with, which names its value columns.
    tblAdapted_->setHorizontalHeaderLabels({"Setting", "On the page", "Before", "As written"});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading_);
    layout->addWidget(tblChanges_, 3);
    layout->addWidget(lblNoChanges_, 1);
    layout->addWidget(lblAdaptedHeading_);
    layout->addWidget(tblAdapted_, 3);
    // The adapted section starts hidden and empty, until show_adapted finds something.
    clear_adapted();
    // The list follows the image while it is shown; a hidden list is made
    // again when it shows.
    connect(&doc_, &LiveDocument::bytes_changed, this, [this] {
        if (isVisible()) refresh();
    });
}

void ChangesWindow::compare_with(const ConfigImage& reference, const QString& what,
                                 const QString& before, const QString& now) {
    reference_ = reference;
    lblHeading_->setText(what + ", compared with the image as it stands now:");
    tblChanges_->setHorizontalHeaderLabels({"Setting", "On the page", before, now});
    // A new reference forces a rebuild even when the image equals shown_.
    stale_ = true;
    refresh();
}

int ChangesWindow::show_adapted(const ConfigImage& before, const ConfigImage& written,
                                const QString& heading) {
    // Diffs the image before the write against the image as written. The write's own marks are
    // filtered out.
    fill(tblAdapted_, diff_images(before, written), write_mark_or_trailer);
    const int n = tblAdapted_->rowCount();
    lblAdaptedHeading_->setText(heading);
    // The heading and the table show only when at least one setting is listed.
    lblAdaptedHeading_->setVisible(n > 0);
    tblAdapted_->setVisible(n > 0);
    return n;
}

void ChangesWindow::clear_adapted() {
    tblAdapted_->setRowCount(0);
    lblAdaptedHeading_->clear();
    lblAdaptedHeading_->hide();
    tblAdapted_->hide();
}

void ChangesWindow::refresh() {
    const ConfigImage& image = doc_.image();
    // Skips the rebuild when the reference has not changed and the whole image equals the one the
    // list was made from.
    if (!stale_ && image == shown_) return;
    stale_ = false;
    shown_ = image;
    fill(tblChanges_, diff_images(reference_, image));
    const bool none = tblChanges_->rowCount() == 0;
    // An empty diff swaps the table for the centred "No changes" label.
    tblChanges_->setVisible(!none);
    lblNoChanges_->setVisible(none);
}

QStringList ChangesWindow::rows() const { return rows_of(tblChanges_); }

QStringList ChangesWindow::adapted_rows() const { return rows_of(tblAdapted_); }

void ChangesWindow::showEvent(QShowEvent* e) {
    // Any edits made while the window was hidden reach the list here.
    QDialog::showEvent(e);
    refresh();
}

}  // namespace vx
