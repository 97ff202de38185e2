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

// --- At the bench: what each box's tile and the plan's table say ----------

/// "1st", "2nd", "3rd", "4th", "11th", "22nd".
QString ordinal(int n);
/// A box as the window numbers them: "box 2" (a port of no box of this run
/// by its name).
QString box_called(const PlanRun& run, const QString& port);
/// What a failed pager was failed for: the last thing the user was told
/// ("Verify Error" of "Transmit Success! | Verify Error").
QString failure_words(const QString& result);
/// A row's attempts, for its line in the plan: "done on the 2nd attempt;
/// 1st: Transmit Error! on box 2"; nothing before its first.
QString attempts_note(const PlanRun& run, int row);
/// "Row 5, Ward 5 nurse".
QString row_title(const PlanRun& run, int row);
/// What the pager the box ended last came to, to be read off the box until
/// the next pager starts: "Row 5, Ward 5 nurse: written and verified, take
/// it off and label it", "Row 6, Ward 6 doctor: set this pager aside —
/// Verify Error"; a box that did not answer says to see to its power and
/// cable. Nothing when the box has not ended a pager since its last start.
QString pager_outcome_note(const PlanRun& run, int box);
/// A box's own counts: "passed 3, failed 1, 42 pagers per hour" (the rate
/// once three pagers passed on it).
QString box_counts_note(const PlanRun& run, int box);
/// The run's totals at the bench: "Done 10 of 12, failed 1, left 2 in 4 min
/// 05 s · first-attempt yield 90%, final yield 100% · 147 pagers per hour"
/// (the yields once a pager ended, the rate once three passed).
QString totals_line(const PlanRun& run);
/// The end: how the run ended, then every pager that failed, its box and
/// why.
QStringList summary_lines(const PlanRun& run);
/// "resumed: 10 of 12 done, from /plans/ward4.results.csv".
QString resumed_note(int done_before, int rows, const QString& results_path);
/// While the run stops after the pagers on the boxes: "Stopping: waiting
/// for the pagers on box 1 (SIM1) and box 3 (SIM3)".
QString stopping_note(const PlanRun& run);

}  // namespace vx
