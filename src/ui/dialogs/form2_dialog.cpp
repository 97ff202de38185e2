// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/form2_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "core/catalogue/pager_comparison.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/codings/national_charsets.h"
#include "core/loading.h"
#include "ui/window/safety_net.h"
#include "ui/widgets/dialog_look.h"
#include "ui/widgets/ncommand.h"

namespace vx {

namespace {

const char* const modify_mode_refused = "Modify Mode can not write! Please check!";

/// The bar's maximum before the first operation sets its own.
constexpr int design_maximum = 76;

const char* operation_name(TransferKind kind) {
    switch (kind) {
        case TransferKind::Read: return "read";
        case TransferKind::Write: return "write";
        case TransferKind::Verify: return "verify";
    }
    return "";
}

/// "Bank 1 (1 of 2)  ·  37% of the write  ·  about 6 s left".
QString overall_text(TransferKind kind, const OverallProgress& o) {
    QString where = "Link test";
    if (o.bank >= 0) {
        where = QString("Bank %1").arg(o.bank);
        if (o.banks > 1 && o.bank_number > 0)
            where += QString(" (%1 of %2)").arg(o.bank_number).arg(o.banks);
        else if (o.banks > 1)
            where += " (backed up first)";  // read before the write erases it
    }
    const int percent = int(o.done * 100);
    QString text = QString("%1  \u00B7  %2% of the %3").arg(where).arg(percent).arg(operation_name(kind));
    if (o.left_ms > 0)
        text += QString("  \u00B7  about %1 s left").arg(int(std::ceil(double(o.left_ms) / 1000.0)));
    return text;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->hide();
    return b;
}

}  // namespace

Form2::Form2(QWidget* parent, TransferKind kind, Document& doc, LinkMaker make_link,
             Messages& messages, bool& pager_rejected, TransferWindow& window)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      kind_(kind),
      doc_(doc),
      make_link_(std::move(make_link)),
      messages_(messages),
      pager_rejected_(pager_rejected),
      window_(window) {
    setObjectName("Form2");
    setWindowTitle("Pager Program");
    setModal(true);
    setFixedSize(440, 232);

    Label2_ = dialog_label(this, "Label2", "Pager Program", {14, 8, 300, 24}, 11, true);
    Label1_ = dialog_label(this, "Label1", "", {24, 44, 392, 36}, 16, true);

    PB1_ = new QProgressBar(this);
    PB1_->setObjectName("PB1");
    PB1_->setGeometry(24, 90, 392, 22);
    PB1_->setTextVisible(false);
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
    Close1_->move(width() - Close::width_px - 8, 8);

    connect(cmdWrite_, &QPushButton::clicked, this, [this] { cmdWrite_click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { unload(); });
    connect(Close1_, &Close::Click, this, [this] { reject(); });
}

Form2::~Form2() = default;

// --- The display -------------------------------------------------------------

void Form2::set_phase(const QString& text) {
    Label1_->setText(text);
}

void Form2::set_fill(BarFill fill) {
    const QColor c = fill == BarFill::Purple
                         ? purple_fill
                         : QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QPalette p = PB1_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Highlight, c);
    PB1_->setPalette(p);
}

void Form2::set_maximum(int maximum) {
    PB1_->setMaximum(maximum);
    show_value();
}

void Form2::set_value(int value) {
    value_ = value;
    show_value();
}

void Form2::set_overall(const OverallProgress& overall) {
    const QString text = overall_text(kind_, overall);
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
    if (enabled) cmdWrite_->setFocus(Qt::OtherFocusReason);
}

// --- The dialog --------------------------------------------------------------

void Form2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // The operation starts once the dialog is up and its loop runs.
    QTimer::singleShot(0, this, [this] { activate(); });
}

void Form2::activate() {
    busy_ = true;
    bool stay = false;
    switch (kind_) {
        case TransferKind::Read: read_once(); break;
        case TransferKind::Write: {
            if (window_.modify_mode()) {
                messages_.show(modify_mode_refused, MsgIcon::Warning);
                break;
            }
            // The repeated-write mode waits for its button, pager after pager.
            stay = window_.auto_increase(0);
            lblAuto1_->setVisible(stay);
            if (stay) {
                cmdWrite_->show();
                cmdExit_->show();
                cmdWrite_->setFocus(Qt::OtherFocusReason);
                break;
            }
            write_once();
            break;
        }
        case TransferKind::Verify: verify_once(); break;
    }
    busy_ = false;
    if (!stay || close_requested_) unload();
}

std::unique_ptr<OperationRecord> Form2::begin(const QString& operation) {
    if (SafetyNet* net = window_.safety_net()) return net->begin(operation);
    return std::make_unique<OperationRecord>(nullptr, operation, QString(), messages_);
}

void Form2::finish(OperationRecord& record, const TransferEnd& end, const ConfigImage* image,
                   const QString& details) {
    if (end.pager_rejected) pager_rejected_ = *end.pager_rejected;
    if (SafetyNet* net = window_.safety_net()) net->finish(record, &end, image, details);
}

void Form2::read_once() {
    auto record = begin("read");
    ProgrammerLink link = make_link_(record->messages());
    const ReadResult r = read_pager(link, *this, doc_.image);
    if (r.pager_rejected) pager_rejected_ = *r.pager_rejected;
    if (r.ok()) {
        window_.load_pager_bank(r.bank);
        record->backup(doc_.image);  // the image read, as the window holds it
    }
    if (SafetyNet* net = window_.safety_net()) net->finish(*record, &r, r.ok() ? &doc_.image : nullptr);
}

void Form2::write_once() {
    auto record = begin("write");
    const ConfigImage before = window_.as_typed(doc_.image);
    ProgrammerLink link = make_link_(record->messages());
    WriteHooks hooks;
    hooks.before_erase = [&](const ConfigImage& image) { record->backup(window_.as_typed(image)); };
    if (window_.backup_pager_before_write())
        hooks.pager_before = [&](std::span<const uint8_t> bank) {
            record->backup(table_of_bank(bank, doc_.image), "before-write");
        };
    WriteResult r = write_pager(link, doc_, *this, hooks);
    doc_ = std::move(r.doc);
    if (r.frequency_refused) window_.frequency_refused();
    const ConfigImage written = window_.as_typed(doc_.image);
    finish(*record, r, &written);
    if (SafetyNet* net = window_.safety_net(); net && r.ok())
        net->written(before, written,
                     r.version ? QString("V%1.%2").arg(r.version->major).arg(r.version->minor, 2, 10,
                                                                               QChar('0'))
                               : QString());
    ++batch_written_;
    if (!r.ok()) ++batch_failed_;
}

void Form2::verify_once() {
    auto record = begin("verify");
    ProgrammerLink link = make_link_(record->messages());
    const VerifyResult r = verify_pager(link, doc_.image, *this);
    const ConfigImage image = window_.as_typed(doc_.image);
    QString details;
    SafetyNet* net = window_.safety_net();
    if (net && r.status == TransferStatus::VerifyError && int(r.bank.size()) == bank_size) {
        // What differs, by setting, beside the unchanged message.
        details = net->show_verify_differences(pager_image_for_comparison(image, r.bank)).join("; ");
    }
    finish(*record, r, &image, details);
}

void Form2::show_batch() {
    lblBatch_->setText(QString("Written: %1   Failed: %2").arg(batch_written_ - batch_failed_).arg(batch_failed_));
    lblBatch_->show();
}

void Form2::cmdWrite_click() {
    if (busy_) return;
    busy_ = true;
    set_write_buttons_enabled(false);
    auto label = [this](const char* ordinal, int slot) {
        return QString(" %1 capcode : ").arg(ordinal) +
               QString::fromStdString(capcode_text(capcode_in_slot(doc_.image, slot)));
    };
    lblAuto1_->setText(label("1st", 0));
    lblAuto2_->setText(label("2nd", 1));
    write_once();
    show_batch();
    // A pager refused for its type text keeps the batch's capcodes; any
    // other failure still uses them up, as the pager may hold them now.
    if (!pager_rejected_) {
        for (int slot : {0, 1}) {
            if (!window_.auto_increase(slot)) continue;
            if (auto refused = raise_capcode(doc_.image, slot))
                messages_.show(QString::fromStdString(*refused), MsgIcon::Warning);
            window_.show_capcodes();
        }
    }
    set_write_buttons_enabled(true);
    set_value(0);
    set_phase("");
    lblOverall_->clear();
    busy_ = false;
    if (close_requested_) unload();
}

void Form2::unload() {
    close_requested_ = false;
    QDialog::done(QDialog::Accepted);
}

void Form2::done(int result) {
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

void Form2::paintEvent(QPaintEvent*) { paint_dialog_background(this); }

}  // namespace vx
