// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/form2_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/codings/capcode.h"
#include "link/programmer.h"
#include "link/repeated_write.h"
#include "ui/widgets/dialog_look.h"
#include "ui/widgets/overall_words.h"
#include "ui/widgets/ncommand.h"

namespace vx {

namespace {

// Shown by activate instead of writing when the window is in modify mode.
const char* const modify_mode_refused = "Modify Mode can not write! Please check!";

/// The bar's maximum before the first operation sets its own.
constexpr int design_maximum = 76;

// Hidden at creation. Only the repeated-write mode shows these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->hide();
    return b;
}

}  // namespace

Form2::Form2(QWidget* parent, TransferKind kind, Programmer& box, Messages& messages,
             TransferWindow& window)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      kind_(kind),
      box_(box),
      messages_(messages),
      over_(messages, this),
      window_(window) {
    setObjectName("Form2");
    setWindowTitle("Pager Program");
    setModal(true);
    // Frameless and fixed in size: the Close1 control in the corner and paintEvent replace the
    // window frame.
    setFixedSize(440, 232);

    Label2_ = dialog_label(this, "Label2", "Pager Program", {14, 8, 300, 24}, 11, true);
    Label1_ = dialog_label(this, "Label1", "", {24, 44, 392, 36}, 16, true);

    PB1_ = new QProgressBar(this);
    PB1_->setObjectName("PB1");
    PB1_->setGeometry(24, 90, 392, 22);
    PB1_->setTextVisible(false);
    // This range holds until the box's first maximum_changed.
    PB1_->setRange(0, design_maximum);
    PB1_->setValue(0);
    set_fill(BarFill::Purple);

    // The whole operation, beside the bar's phases: which bank, how far and
    // how long still.
    lblOverall_ = dialog_label(this, "lblOverall", "", {24, 114, 392, 18}, 9, false);

    lblAuto1_ = dialog_label(this, "lblAuto1", " 1st capcode : ", {24, 140, 260, 22}, 10, false);
    lblAuto2_ = dialog_label(this, "lblAuto2", " 2nd capcode : ", {24, 164, 260, 22}, 10, false);
    lblAuto1_->hide();
    lblAuto2_->hide();
    // How many pagers the repeated-write mode has written, and how many failed.
    lblBatch_ = dialog_label(this, "lblBatch", "", {232, 140, 190, 22}, 10, false);
    lblBatch_->hide();

    cmdWrite_ = button(this, "cmdWrite", "Write", {232, 190, 88, 30});
    cmdWrite_->setDefault(true);
    cmdExit_ = button(this, "cmdExit", "Exit", {328, 190, 88, 30});
    cmdExit_->setAutoDefault(false);

    Close1_ = new Close(this);
    Close1_->setObjectName("Close1");
    // Top-right corner, 8 px in from both edges.
    Close1_->move(width() - Close::width_px - 8, 8);

    // What the operation says and asks opens over this dialog.
    box_.set_face(&over_);
    // The operation's display, as it comes from the box's thread.
    connect(&box_, &Programmer::phase_changed, this, &Form2::set_phase);
    connect(&box_, &Programmer::fill_changed, this, &Form2::set_fill);
    connect(&box_, &Programmer::maximum_changed, this, &Form2::set_maximum);
    connect(&box_, &Programmer::value_changed, this, &Form2::set_value);
    connect(&box_, &Programmer::overall_changed, this, &Form2::set_overall);

    connect(cmdWrite_, &QPushButton::clicked, this, [this] { cmdWrite_click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { unload(); });
    // The close box rejects through done(), which is held off while an operation runs.
    connect(Close1_, &Close::Click, this, [this] { reject(); });
}

Form2::~Form2() {
    // The box speaks to the window again.
    box_.set_face(&messages_);
}

// --- The display -------------------------------------------------------------

void Form2::set_phase(const QString& text) {
    Label1_->setText(text);
}

void Form2::set_fill(BarFill fill) {
    const QColor c = fill == BarFill::Purple
                         ? purple_fill
                         : QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QPalette p = PB1_->palette();
    // Set for all three groups, so the fill keeps its colour when the dialog is inactive or
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Highlight, c);
    PB1_->setPalette(p);
}

void Form2::set_maximum(int maximum) {
    PB1_->setMaximum(maximum);
    // Re-clamps the last value against the new maximum.
    show_value();
}

void Form2::set_value(int value) {
    // Kept unclamped, so a later, larger maximum shows the true value.
    value_ = value;
    show_value();
}

void Form2::set_overall(const OverallProgress& overall) {
    const QString text = overall_words(operation_name(operation_of(kind_)), overall);
    // Set only on a change, which spares a repaint for every identical progress report.
    if (text != lblOverall_->text()) lblOverall_->setText(text);
}

void Form2::show_value() {
    // Requests carry more bytes than a short phase counts: beyond its
    // maximum the bar simply stays full.
    PB1_->setValue(std::clamp(value_, PB1_->minimum(), PB1_->maximum()));
}

void Form2::set_write_buttons_enabled(bool enabled) {
    cmdWrite_->setEnabled(enabled);
    cmdExit_->setEnabled(enabled);
    // Focus goes back to Write, so Enter writes the next pager.
    if (enabled) cmdWrite_->setFocus(Qt::OtherFocusReason);
}

// --- The dialog --------------------------------------------------------------

void Form2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs once. A later show event, for example after the window is restored, does not start a
    // second operation.
    if (activated_) return;
    activated_ = true;
    // The operation starts once the dialog is up and its loop runs.
    QTimer::singleShot(0, this, [this] { activate(); });
}

void Form2::activate() {
    // busy_ makes done() defer closing until end or after_write clears it.
    busy_ = true;
    TransferWindow& w = window_;
    // end(stay) clears busy_, then closes unless the dialog stays. A close asked for meanwhile
    // closes it anyway.
    const auto end = [this](bool stay) {
        busy_ = false;
        if (!stay || close_requested_) unload();
    };
    switch (kind_) {
        case TransferKind::Read:
            return run([&w](Programmer& p) { return p.read({w.document(), {}}); }, [end](const Outcome&) { end(false); });
        case TransferKind::Write: {
            // In modify mode the warning is shown and the dialog closes. The box is never started.
            if (w.modify_mode()) {
                over_.show(modify_mode_refused, MsgIcon::Warning);
                return end(false);
            }
            // The repeated-write mode waits for its button, pager after pager.
            const bool stay = w.auto_increase(0);
            lblAuto1_->setVisible(stay);
            if (stay) {
                batch_.emplace(std::array<bool, 2>{true, w.auto_increase(1)}, w.pager_rejected());
                cmdWrite_->show();
                cmdExit_->show();
                cmdWrite_->setFocus(Qt::OtherFocusReason);
                // Nothing is written yet. The dialog stays, no longer busy, until Write is
                // pressed.
                return end(true);
            }
            return run(
                [&w](Programmer& p) {
                    return p.write({w.document(), w.table_file(), w.backup_pager_before_write(), {}});
                },
                [end](const Outcome&) { end(false); });
        }
        case TransferKind::Verify:
            return run([&w](Programmer& p) { return p.verify({w.document().image, w.table_file(), {}, {}}); },
                       [end](const Outcome&) { end(false); });
    }
}

void Form2::run(const std::function<bool(Programmer&)>& start, std::function<void(const Outcome&)> then) {
    // The dialog's own loop runs while the box works; the window takes the
    // outcome when it is in.
    const auto taken = [this, then](const Outcome& o) {
        window_.take(o);
        then(o);
    };
    if (start_then(box_, start, this, taken)) return;
    // Another operation holds the box.
    Outcome declined;
    declined.port = box_.port_name();
    declined.status = TransferStatus::Declined;
    // A declined start still goes through taken, so the window hears of it and end closes the
    // dialog.
    taken(declined);
}

void Form2::show_batch() {
    // The first figure subtracts failures from batch_->written(): 10 and 2 give "Written: 8
    // Failed: 2".
    lblBatch_->setText(QString("Written: %1   Failed: %2")
                           .arg(batch_->written() - batch_->failed())
                           .arg(batch_->failed()));
    lblBatch_->show();
}

void Form2::cmdWrite_click() {
    // A click during a write is ignored, and busy_ also holds off closing until after_write.
    if (busy_) return;
    busy_ = true;
    set_write_buttons_enabled(false);
    TransferWindow& w = window_;
    // The labels show the document's capcodes in slots 0 and 1 as they stand before this write.
    auto label = [&w](const char* ordinal, int slot) {
        return QString(" %1 capcode : ").arg(ordinal) +
               QString::fromStdString(capcode_text(capcode_in_slot(w.document().image, slot)));
    };
    lblAuto1_->setText(label("1st", 0));
    lblAuto2_->setText(label("2nd", 1));
    run([&w](Programmer& p) { return p.write({w.document(), w.table_file(), w.backup_pager_before_write(), {}}); },
        [this](const Outcome& o) { after_write(o); });
}

void Form2::after_write(const Outcome& o) {
    TransferWindow& w = window_;
    QStringList refused;
    // The batch changes the document inside change_document and returns warning texts. Each one is
    // shown over the dialog after the counts.
    w.change_document([&](Document& doc) { refused = batch_->after_write(o, doc); });
    show_batch();
    for (const QString& text : refused) over_.show(text, MsgIcon::Warning);
    // The window's capcodes are refreshed only when the batch reports no rejection.
    if (!batch_->rejected()) w.show_capcodes();
    set_write_buttons_enabled(true);
    // The bar, the phase and the overall line are cleared for the next pager.
    set_value(0);
    set_phase("");
    lblOverall_->clear();
    busy_ = false;
    // A close asked for during the write takes effect now.
    if (close_requested_) unload();
}

void Form2::unload() {
    // Calls QDialog::done directly, past the busy check in Form2::done.
    close_requested_ = false;
    QDialog::done(QDialog::Accepted);
}

void Form2::done(int result) {
    // While busy, closing is only recorded. end or after_write completes it.
    if (busy_) {
        close_requested_ = true;
        return;
    }
    QDialog::done(result);
}

void Form2::keyPressEvent(QKeyEvent* e) {
    // Only Exit and the close box end the dialog, not a stray Escape in
    // the middle of a batch.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

// The frameless dialog paints its own background.
void Form2::paintEvent(QPaintEvent*) { paint_dialog_background(this); }

}  // namespace vx
