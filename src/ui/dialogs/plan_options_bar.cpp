// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/plan_options_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/codings/capcode.h"

namespace vx {

namespace {

// Slot numbers count from 1 in the setting's name: slot 0 gives "capcode.1.address", which is also
// the shared box's object-name suffix and what check() lists.
QString address_setting(int slot) { return QString("capcode.%1.address").arg(slot + 1); }

QCheckBox* check_box(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setToolTip(tip);
    return c;
}

}  // namespace

PlanOptionsBar::PlanOptionsBar(QWidget* parent) : QWidget(parent) {
    setObjectName("wgtPlanOptions");
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);

    auto* first = new QHBoxLayout;
    chkAllowRepeats_ = check_box(this, "chkAllowRepeats", "Allow repeated values",
                                 "Lift every capcode check (a capcode meant to be shared); "
                                 "ticking the shared capcodes below keeps the others checked");
    chkReuseCapcodes_ = check_box(this, "chkReuseCapcodes", "Give capcodes again",
                                  "Capcodes the programming log shows given to a pager before may be "
                                  "given again (a pager reprogrammed on purpose)");
    first->addWidget(chkAllowRepeats_);
    first->addWidget(chkReuseCapcodes_);
    first->addStretch(1);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    auto* label = new QLabel("Shared capcodes:", this);
    label->setObjectName("lblSharedCapcodes");
    label->setToolTip("A capcode meant for every pager (a group or all-call capcode) may be the same in every row");
    second->addWidget(label);
    // One shared box per capcode slot, pushed in slot order, so shared_[slot] is the box for that
    // slot, as check() relies on.
    for (int slot = 0; slot < capcode_slots; ++slot) {
        const QString setting = address_setting(slot);
        shared_.push_back(check_box(this, "chkShared(" + setting + ")", QString("#%1").arg(slot + 1),
                                    QString("Cap #%1 (%2) is meant for every pager: its repeats are accepted")
                                        .arg(slot + 1)
                                        .arg(setting)));
        second->addWidget(shared_.back());
    }
    second->addStretch(1);
    rows->addLayout(second);
}

// Built afresh from the boxes on each call, so it reflects the ticks at the moment it is asked
// for, such as when Begin is pressed.
PlanCheck PlanOptionsBar::check() const {
    PlanCheck check;
    check.allow_repeats = chkAllowRepeats_->isChecked();
    for (int slot = 0; slot < capcode_slots; ++slot)
        if (shared_[size_t(slot)]->isChecked()) check.shared << address_setting(slot);
    // The %1 is left unfilled here, kept for a setting's name.
    check.share_hint = "ticking %1 under Shared capcodes";
    check.unknown_hint = "the settings' names are those of Help in the command line's fields list; "
                         "remove a column that is no setting from the plan";
    return check;
}

// Read at Begin; unlike the other choices it goes into the opening itself, not into the plan
// check.
bool PlanOptionsBar::reuse_capcodes() const { return chkReuseCapcodes_->isChecked(); }

QString PlanOptionsBar::reuse_hint() { return "ticking Give capcodes again to give it again on purpose"; }

}  // namespace vx
