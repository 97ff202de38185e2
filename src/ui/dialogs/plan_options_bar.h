// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plan's check may let through, as Program From List offers it: the
// capcodes meant for every pager (a group or all-call capcode: one check
// box per capcode, "#1" ... "#8" as the page numbers them), capcodes the
// programming log shows given before (a pager reprogrammed on purpose),
// and the old switch that lifts every capcode check. Every other capcode
// stays checked, as on the command line.

#include <QWidget>
#include <vector>

#include "core/files/batch_plan.h"

class QCheckBox;

namespace vx {

class PlanOptionsBar : public QWidget {
    Q_OBJECT
public:
    explicit PlanOptionsBar(QWidget* parent);

    /// The plan's check with the boxes as ticked; its refusals name these
    /// boxes as the way out.
    PlanCheck check() const;
    /// Capcodes given to pagers before may be given again.
    bool reuse_capcodes() const;
    /// How a refusal of a capcode given before names the way out here.
    static QString reuse_hint();

private:
    QCheckBox* chkAllowRepeats_;
    QCheckBox* chkReuseCapcodes_;
    std::vector<QCheckBox*> shared_;
};

}  // namespace vx
