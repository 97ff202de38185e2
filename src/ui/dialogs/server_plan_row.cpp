// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/server_plan_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "store/pg_connection.h"

namespace vx {

namespace {

// The settings key under which the server's connection string is kept between sessions; the
// constructor reads it and choose() writes it.
constexpr auto server_key = "ProgramFromList/server";

}  // namespace

ServerPlanRow::ServerPlanRow(QWidget* parent) : QWidget(parent) {
    setObjectName("wgtServerPlan");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Or a plan on a server:", this);
    label->setObjectName("lblServerPlan");
    // The server box starts with the string kept by the last accepted choice, or empty when none
    // was kept.
    txtServer_ = new QLineEdit(QSettings().value(server_key).toString(), this);
    txtServer_->setObjectName("txtServer");
    txtServer_->setPlaceholderText("service=vx420 or postgresql://host/database");
    txtServer_->setToolTip("The plan server's connection string; its password belongs in ~/.pgpass");
    txtServerPlan_ = new QLineEdit(this);
    txtServerPlan_->setObjectName("txtServerPlan");
    txtServerPlan_->setPlaceholderText("plan name");
    cmdServerPlan_ = new QPushButton("Use Server Plan", this);
    cmdServerPlan_->setObjectName("cmdServerPlan");
    // Not auto-default, so Enter pressed elsewhere in the dialog never chooses the server plan.
    cmdServerPlan_->setAutoDefault(false);
    cmdServerPlan_->setEnabled(false);
    row->addWidget(label);
    row->addWidget(txtServer_, 2);
    row->addWidget(txtServerPlan_, 1);
    row->addWidget(cmdServerPlan_);

    // The button works only while both boxes hold more than spaces: a name of "  " keeps it
    // disabled.
    auto filled = [this] {
        cmdServerPlan_->setEnabled(!txtServer_->text().trimmed().isEmpty() &&
                                   !txtServerPlan_->text().trimmed().isEmpty());
    };
    connect(txtServer_, &QLineEdit::textChanged, this, filled);
    connect(txtServerPlan_, &QLineEdit::textChanged, this, filled);
    connect(cmdServerPlan_, &QPushButton::clicked, this, &ServerPlanRow::choose);
}

// Both fields are trimmed, as in the button's check, so spaces around either never reach the plan.
ServerPlan ServerPlanRow::plan() const { return {txtServer_->text().trimmed(), txtServerPlan_->text().trimmed()}; }

void ServerPlanRow::choose() {
    // Kept for the next time only when it can be used: one with a password
    // in it is refused when the plan opens, and never written down.
    if (!pg::refused_conninfo(txtServer_->text().trimmed())) QSettings().setValue(server_key, txtServer_->text().trimmed());
    // Emitted also when the string was not remembered; opening the plan then refuses it.
    emit chosen();
}

}  // namespace vx
