// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/connection_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui/window/programmer_panel.h"
#include "link/serial_link.h"
#include "ui/window/form1.h"

namespace vx {

namespace {
const char* const select_port_text = "Please Select COM Port";
}

Form3::Form3(Form1& form, ProgrammerPanel& programmer, Messages& messages)
    : QDialog(&form, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      form_(form),
      programmer_(programmer),
      messages_(messages) {
    setObjectName("Form3");
    setWindowTitle("Connection");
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
    Command2_->setDefault(true);

    // The system's reason when the chosen port would not open.
    lblReason_ = new QLabel(this);
    lblReason_->setObjectName("lblReason");
    lblReason_->setGeometry(24, 68, 312, 48);
    lblReason_->setWordWrap(true);
    lblReason_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblReason_->setStyleSheet("color: #a00000;");
    lblReason_->hide();

    Label1_ = new QLabel("Connection ......", this);
    Label1_->setObjectName("Label1");
    Label1_->setGeometry(24, 118, 312, 32);
    QFont big = Label1_->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1_->setFont(big);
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
    const PortList list = programmer_.ports().list_com_ports();
    cboCOM_->clear();
    for (const PortEntry& e : list.entries) cboCOM_->addItem(e.label, e.name);
    cboCOM_->setCurrentIndex(list.selected);
}

bool Form3::Link1(ProgrammerLink& link) {
    if (link.test_link()) return true;
    link.wait_ms(failed_attempt_wait_ms);
    return false;
}

void Form3::Command2_click() {
    if (running_) return;
    if (cboCOM_->count() == 0 || cboCOM_->currentIndex() < 0) {
        Label2_->setText(select_port_text);
        return;
    }
    attempts_ = 0;
    dots_ = 0;
    cancel_ = false;
    connected_ = false;
    LinkState& state = form_.state().link;
    state.com_port = cboCOM_->currentData().toString();
    ProgrammerLink link = programmer_.link();
    // A port that does not open makes every attempt fail; the technician
    // sees why at once instead of only after the last attempt.
    if (link.open_port()) {
        lblReason_->hide();
    } else {
        lblReason_->setText(link.port().open_error());
        lblReason_->setVisible(!lblReason_->text().isEmpty());
    }
    Label1_->show();
    Command1_->show();
    Command2_->setEnabled(false);

    running_ = true;
    while (!cancel_) {
        dots_ = (dots_ + 1) % 7;
        Label1_->setText("Connection" + QString(dots_, '.'));
        if (Link1(link)) {
            attempts_ = 0;
            connected_ = true;
            messages_.show("Connection Success !", MsgIcon::None);
            form_.set_pager_menu_enabled(true);
            break;
        }
        if (++attempts_ >= connection_attempts) {
            attempts_ = 0;
            messages_.show("Connection Fail !", MsgIcon::None);
            break;
        }
    }
    running_ = false;
    accept();
}

void Form3::done(int result) {
    if (running_) {
        cancel_ = true;
        return;
    }
    unload();
    QDialog::done(result);
}

void Form3::unload() {
    Label1_->hide();
    Command1_->hide();
    Command2_->setEnabled(true);
    programmer_.ports().port(form_.state().link.com_port).close();
}

}  // namespace vx
