#include "ui/dialogs/form2_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/window/form1.h"
#include "ui/widgets/dialog_look.h"
#include "ui/widgets/ncommand.h"

namespace vx {

namespace {

/// The bar's maximum before the first operation sets its own.
constexpr int design_maximum = 76;

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->hide();
    return b;
}

}  // namespace

Form2::Form2(Form1& form, ProgrammerLink link, TransferWindow& window)
    : QDialog(&form, Qt::Dialog | Qt::FramelessWindowHint), form_(form) {
    setObjectName("Form2");
    setWindowTitle("Pager Program");
    setModal(true);
    setFixedSize(440, 216);

    Label2_ = dialog_label(this, "Label2", "Pager Program", {14, 8, 300, 24}, 11, true);
    Label1_ = dialog_label(this, "Label1", "", {24, 44, 392, 36}, 16, true);

    PB1_ = new QProgressBar(this);
    PB1_->setObjectName("PB1");
    PB1_->setGeometry(24, 90, 392, 22);
    PB1_->setTextVisible(false);
    PB1_->setRange(0, design_maximum);
    PB1_->setValue(0);
    set_fill(BarFill::Purple);

    lblAuto1_ = dialog_label(this, "lblAuto1", " 1st capcode : ", {24, 124, 260, 22}, 10, false);
    lblAuto2_ = dialog_label(this, "lblAuto2", " 2nd capcode : ", {24, 148, 260, 22}, 10, false);
    lblAuto1_->hide();
    lblAuto2_->hide();

    cmdWrite_ = button(this, "cmdWrite", "Write", {232, 174, 88, 30});
    cmdWrite_->setDefault(true);
    cmdExit_ = button(this, "cmdExit", "Exit", {328, 174, 88, 30});
    cmdExit_->setAutoDefault(false);

    Close1_ = new Close(this);
    Close1_->setObjectName("Close1");
    Close1_->move(width() - Close::width_px - 8, 8);

    connect(cmdWrite_, &QPushButton::clicked, this, [this] { cmdWrite_click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { unload(); });
    connect(Close1_, &Close::Click, this, [this] { reject(); });

    transfers_ = std::make_unique<PagerTransfers>(std::move(link), form.image(),
                                                  form.state().pager_rejected, form.messages(),
                                                  form.pump(), *this, window);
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

void Form2::show_value() {
    // Requests carry more bytes than a short phase counts: beyond its
    // maximum the bar simply stays full.
    PB1_->setValue(std::clamp(value_, PB1_->minimum(), PB1_->maximum()));
}

void Form2::show_capcode_label(bool visible) {
    lblAuto1_->setVisible(visible);
}

void Form2::set_capcode_labels(const QString& first, const QString& second) {
    lblAuto1_->setText(first);
    lblAuto2_->setText(second);
}

void Form2::show_write_buttons() {
    cmdWrite_->show();
    cmdExit_->show();
    cmdWrite_->setFocus(Qt::OtherFocusReason);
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
    const AfterActivation after = transfers_->activate(form_.state().transfer_kind);
    busy_ = false;
    if (after == AfterActivation::Unload || close_requested_) unload();
}

void Form2::cmdWrite_click() {
    if (busy_) return;
    busy_ = true;
    transfers_->repeated_write();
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
