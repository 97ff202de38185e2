// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plan's run says, the same on the terminal and in the window: a
// box's line for each phase, what each pager came to, the rows in doubt
// and the totals. The faces differ only in how a box is started and how a
// row in doubt is given up (a key or a button, an option or a button).

#include <QString>
#include <QStringList>
#include <functional>

#include "link/plan_run.h"

namespace vx {

struct NoteWords {
    /// How the technician starts box b ("press 1", "press Start").
    std::function<QString(int box)> start;
    /// How the technician sets the pager of a row in doubt aside
    /// ("--give-up 3").
    std::function<QString(int plan_row)> give_up;
};

/// "row 3 (Ward 4 nurse)".
QString row_name(const PlanRun& run, int row);
/// What box b says now (without its port): "next row 1 (Pager 1:
/// capcode.1.address 1200301): place the pager and press 1".
QString box_note(const PlanRun& run, int box, const NoteWords& words);
/// What a pager's attempt at a row came to: "row 1 (Pager 1): written and
/// verified"; nothing where the box's note says it.
QString attempt_note(const PlanRun& run, int row, AttemptEnd ending);
/// Each row in doubt as the run starts, and what settles it.
QStringList in_doubt_notes(const PlanRun& run, const NoteWords& words);
/// "Done 10, failed 0, left 0 in 1 min 05 s (480 pagers per hour)"; on a
/// plan shared by several stations, "Done 30 (16 at this station), ...".
QString totals_note(const PlanRun& run);

}  // namespace vx
