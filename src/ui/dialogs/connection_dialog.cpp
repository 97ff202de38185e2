// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/connection_dialog.h"

#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "link/programmer.h"

namespace vx {

namespace {
// Label2's text at the start, and again when OK is pressed with no port chosen.
const char* const select_port_text = "Please Select COM Port";
}

Form3::Form3(QWidget* parent, ConnectionWindow& window)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      window_(window) {
    setObjectName("Form3");
    setWindowTitle("Connection");
    // Fixed size: every widget is placed at absolute coordinates.
    setFixedSize(360, 200);

    Label2_ = new QLabel(select_port_text, this);
    Label2_->setObjectName("Label2");
    Label2_->setGeometry(24, 14, 312, 20);

    cboCOM_ = new QComboBox(this);
    cboCOM_->setObjectName("cboCOM");
    cboCOM_->setEditable(false);
    cboCOM_->setGeometry(24, 38, 200, 26);

    Command2_ = new QPushButton("OK", this);
    Command2_->setObjectName("Command2");
    Command2_->setGeometry(240, 37, 96, 28);
    // The default button, so Enter starts the loop.
    Command2_->setDefault(true);

    // The system's reason when the chosen port would not open.
    lblReason_ = new QLabel(this);
    lblReason_->setObjectName("lblReason");
    lblReason_->setGeometry(24, 68, 312, 48);
    lblReason_->setWordWrap(true);
    lblReason_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblReason_->setStyleSheet("color: #a00000;");
    // Hidden until port_opened reports a failed open with a reason.
    lblReason_->hide();

    Label1_ = new QLabel("Connection ......", this);
    Label1_->setObjectName("Label1");
    Label1_->setGeometry(24, 118, 312, 32);
    QFont big = Label1_->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1_->setFont(big);
    // Label1 and Cancel show only while the loop runs, and unload hides them again.
    Label1_->hide();

    Command1_ = new QPushButton("Cancel", this);
    Command1_->setObjectName("Command1");
    Command1_->setGeometry(240, 158, 96, 28);
    Command1_->setAutoDefault(false);
    Command1_->hide();

    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_click(); });
}

void Form3::list_com_ports() {
    const PortList list = window_.list_com_ports();
    cboCOM_->clear();
    // Each item shows the port's label and carries the port name as its data, which Command2_click
    // passes to choose_port.
    for (const PortEntry& e : list.entries) cboCOM_->addItem(e.label, e.name);
    // The window's preselection. An index of -1 leaves nothing chosen, and OK then refuses.
    cboCOM_->setCurrentIndex(list.selected);
}

void Form3::Command2_click() {
    // A second OK while the loop runs is ignored.
    if (running_) return;
    if (cboCOM_->count() == 0 || cboCOM_->currentIndex() < 0) {
        Label2_->setText(select_port_text);
        return;
    }
    Programmer& box = window_.choose_port(cboCOM_->currentData().toString());
    // A port that does not open makes every attempt fail; the technician
    // sees why at once instead of only after the last attempt.
    auto here = std::make_shared<QObject>();
    connect(&box, &Programmer::port_opened, here.get(), [this](bool opened, const QString& reason) {
        lblReason_->setText(reason);
        // The reason shows only for a failed open that gave one. A later successful open hides it
        // again.
        lblReason_->setVisible(!opened && !reason.isEmpty());
    });
    connect(&box, &Programmer::attempt_started, here.get(),
            [this](int dots) { Label1_->setText("Connection" + QString(dots, '.')); });
    Label1_->show();
    Command1_->show();
    Command2_->setEnabled(false);
    // Set before the start, so Cancel and done can reach the box during the loop.
    running_ = &box;
    // The dialog's own loop runs while the box tries.
    const auto ended = [this, here](const Outcome& o) {
        // Cleared before accept(). Otherwise done() would take the dialog for still running and
        // cancel instead of closing.
        running_ = nullptr;
        window_.connection_ended(o);
        accept();
    };
    // start_then returns false when the operation could not start. The dialog then reports a
    // Declined outcome itself.
    if (start_then(box, [](Programmer& p) { return p.connect_box(); }, this, ended)) return;
    Outcome declined;  // another operation holds the box
    declined.port = box.port_name();
    declined.status = TransferStatus::Declined;
    // The declined outcome goes the same way as a real one: the window gets it, and the dialog
    // closes.
    ended(declined);
}

void Form3::Command1_click() {
    // Without a running loop, Cancel does nothing.
    if (running_) running_->cancel_connection();
}

void Form3::done(int result) {
    // While the loop runs, closing only cancels it. The loop's end calls accept(), which comes
    // back here with running_ cleared.
    if (running_) {
        running_->cancel_connection();
        return;
    }
    // Restores the first look before closing, so the next showing starts clean.
    unload();
    QDialog::done(result);
}

void Form3::unload() {
    // The loop closed the port when it ended.
    Label1_->hide();
    Command1_->hide();
    Command2_->setEnabled(true);
}

}  // namespace vx
