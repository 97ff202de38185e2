// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_notes.h"

#include <algorithm>

#include "link/programmer.h"

namespace vx {

namespace {

QString duration_text(qint64 ms) {
    // Whole seconds, truncated, with no hours: 125999 ms gives "2 min 05 s", 3725000 gives "62 min
    // 05 s".
    const qint64 s = ms / 1000;
    return s >= 60 ? QString("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QChar('0'))
                   : QString("%1 s").arg(s);
}

/// "row 1 (Pager 1: capcode.1.address 1200301)".
QString row_with_settings(const PlanRun& run, int r) {
    // r must be a valid index into the plan's rows; it is not checked.
    const PlanRow& row = run.plan().rows[size_t(r)];
    return QString("row %1 (%2)").arg(row.number).arg(row_summary(row));
}

}  // namespace

QString row_name(const PlanRun& run, int r) {
    const PlanRow& row = run.plan().rows[size_t(r)];
    // "row 4 (Pager 4)" with a label, "row 4" without.
    return QString("row %1").arg(row.number) + (row.label.isEmpty() ? QString() : " (" + row.label + ")");
}

QString box_note(const PlanRun& run, int b, const NoteWords& words) {
    const PlanRun::Box& box = run.boxes()[size_t(b)];
    // A box stopped is started again by the technician, or stays stopped.
    const QString again = run.no_wait() ? QString("it takes no more rows") : words.start(b) + " to go on";
    // A box stopped after failures_before_stop failures in a row gets this note alone, before any
    // other check.
    if (box.phase == PlanRun::BoxPhase::Finished && box.suspect)
        return QString("set the failed pager aside; it failed %1 pagers in a row: check its cradle and cable; ")
                   .arg(PlanRun::failures_before_stop) +
               again;
    // A finished box that stopped answering gets its own whole note too; neither of these two adds
    // the phase text below.
    if (box.phase == PlanRun::BoxPhase::Finished && box.no_answer)
        return "the box does not answer: " + box.last + "; check its power and cable; " + again;
    // One prefix only, in this order of precedence: no answer, pager set aside, and the last row's
    // settlement, which is shown only while the box waits for its next pager.
    const QString note = box.no_answer   ? "the box does not answer: " + box.last + "; "
                         : box.set_aside ? QString("set the failed pager aside; ")
                         : !box.settled.isEmpty() && box.phase == PlanRun::BoxPhase::WaitingForPager
                             ? "the last row was " + box.settled + "; "
                             : QString();
    switch (box.phase) {
        case PlanRun::BoxPhase::WaitingForPager:
            // A row in doubt must be read back on the box it was being written on, so the note
            // asks for that pager back here instead of offering the next row.
            if (box.in_doubt)
                return note + row_name(run, box.row) +
                       " is in doubt: put the pager it was being written to back on this box" +
                       (run.no_wait() ? QString(": it is read back") : " and " + words.start(b) + " to read it back");
            return note + "next " + row_with_settings(run, box.row) +
                   (run.no_wait() ? QString() : ": place the pager and " + words.start(b));
        // The working phases drop the prefix: while a pager is on the box only what it does is
        // shown.
        case PlanRun::BoxPhase::Reading: return "reading back the pager of " + row_name(run, box.row);
        case PlanRun::BoxPhase::Writing: return "writing " + row_with_settings(run, box.row);
        case PlanRun::BoxPhase::Verifying: return "verifying";
        case PlanRun::BoxPhase::WaitingForRows:
            // An empty store_unreachable means the store answered and simply had no free row.
            return note + (box.store_unreachable.isEmpty()
                               ? QString("no row is free now; rows are in work at other boxes, one may come back")
                               : box.store_unreachable + "; asking again");
        case PlanRun::BoxPhase::Finished:
            // "stopped" only when the run is closing with rows left; a box finished any other way
            // has run out of rows.
            return note + (run.closing() && run.left() > 0 ? "stopped" : "no more rows");
        case PlanRun::BoxPhase::Idle: break;
    }
    // Idle has no note, and gives an empty string.
    return {};
}

QString attempt_note(const PlanRun& run, int r, AttemptEnd ending) {
    // The row's reason is used only by Failed and CutOff.
    const QString& reason = run.rows()[size_t(r)].reason;
    switch (ending) {
        case AttemptEnd::Done: return row_name(run, r) + ": written and verified";
        case AttemptEnd::Failed: return row_name(run, r) + ": failed: " + reason;
        case AttemptEnd::CutOff: return row_name(run, r) + ": cut off: " + reason + "; it goes to the next pager";
        // NoAnswer gives an empty string.
        case AttemptEnd::NoAnswer: break;  // the box's line says it
    }
    return {};
}

QStringList in_doubt_notes(const PlanRun& run, const NoteWords& words) {
    QStringList out;
    for (int r : run.in_doubt()) {
        const QString box = run.rows()[size_t(r)].box;
        bool on_a_box = false;
        for (size_t b = 0; b < run.boxes().size(); ++b)
            on_a_box = on_a_box || run.programmer(int(b)).port_name() == box;
        out << row_name(run, r) + " is in doubt: its write on " + box +
                   " began and its end was never recorded, so its pager may hold its capcodes. " +
                   (on_a_box ? "Put that pager on " + box + " to read it back"
                             : box + " is not in this run: add it to read that pager back") +
                   ", or set the pager aside with " + words.give_up(run.plan().rows[size_t(r)].number) + ".";
    }
    return out;
}

// --- At the bench -----------------------------------------------------------------

namespace {

/// Pagers written and verified before a rate means anything.
constexpr int pagers_for_a_rate = 3;

// whole must be above zero; totals_line calls it only with tried > 0.
QString percent(int part, int whole) { return QString("%1%").arg(qRound(100.0 * part / whole)); }

/// "box 1 (SIM1) and box 3 (SIM3)".
QString joined(const QStringList& items) {
    // None gives "", one gives the item, three give "a, b and c".
    if (items.size() < 2) return items.join("");
    return QStringList(items.mid(0, items.size() - 1)).join(", ") + " and " + items.last();
}

QString box_with_port(const PlanRun& run, int b) {
    const QString port = run.programmer(b).port_name();
    // Boxes are numbered from 1 for the technician: index 0 is "box 1 (SIM1)" on port SIM1.
    return QString("box %1 (%2)").arg(b + 1).arg(port);
}

bool pager_ended(const AttemptView& a) { return a.status == "done" || a.status == "failed"; }

}  // namespace

QString ordinal(int n) {
    // 11, 12 and 13 in the last two digits take "th" (11th, 112th); otherwise the last digit
    // decides (21st, 22nd, 103rd, 14th).
    const int tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : n % 10 == 1              ? "st"
                         : n % 10 == 2              ? "nd"
                         : n % 10 == 3              ? "rd"
                                                    : "th";
    return QString::number(n) + suffix;
}

QString box_called(const PlanRun& run, const QString& port) {
    // The first box with that port; a port no box has is returned as it is.
    for (size_t b = 0; b < run.boxes().size(); ++b)
        if (run.programmer(int(b)).port_name() == port) return QString("box %1").arg(b + 1);
    return port;
}

// Results join the texts told with " | ", so this keeps the last one: "Erasing | Verify Error:
// bank 0" gives "Verify Error: bank 0". A result with no separator is returned whole.
QString failure_words(const QString& result) { return result.section(" | ", -1).trimmed(); }

QString attempts_note(const PlanRun& run, int r) {
    const RowView& row = run.rows()[size_t(r)];
    QStringList earlier;
    int n = 0;
    for (const AttemptView& a : row.attempts) {
        // Only ended attempts are numbered, so an attempt still running does not shift the
        // ordinals.
        if (!pager_ended(a)) continue;
        ++n;
        // The first done attempt ends the note: "done on the 1st attempt (box 2)" alone, or after
        // failures "done on the 2nd attempt; 1st: Verify Error on box 1".
        if (a.status == "done")
            return QString("done on the %1 attempt").arg(ordinal(n)) +
                   (earlier.isEmpty() ? QString(" (%1)").arg(box_called(run, a.box)) : "; " + earlier.join("; "));
        earlier << QString("%1: %2 on %3").arg(ordinal(n), failure_words(a.result), box_called(run, a.box));
    }
    // With no done attempt, the failures only, or empty when none ended.
    return earlier.join("; ");
}

QString row_title(const PlanRun& run, int r) {
    const PlanRow& row = run.plan().rows[size_t(r)];
    return QString("Row %1").arg(row.number) + (row.label.isEmpty() ? QString() : ", " + row.label);
}

QString pager_outcome_note(const PlanRun& run, int b) {
    const PlanRun::Box& box = run.boxes()[size_t(b)];
    // A silent box is reported before any pager outcome; with a last row it also says that row
    // moves to another box.
    if (box.no_answer)
        return "The box does not answer: check its power and its cable" +
               (box.last_row >= 0 ? ", then put it back; " + row_title(run, box.last_row) + " goes to another box"
                                  : QString(", then put it back"));
    // Nothing to say until an attempt has ended on this box.
    if (!box.last_end || box.last_row < 0) return {};
    const QString row = row_title(run, box.last_row);
    switch (*box.last_end) {
        case AttemptEnd::Done: return row + ": written and verified, take it off and label it";
        case AttemptEnd::Failed: return row + ": set this pager aside \u2014 " + failure_words(box.last);
        case AttemptEnd::CutOff: return row + ": cut off, set this pager aside; its row goes to the next pager";
        case AttemptEnd::NoAnswer: break;
    }
    return {};
}

QString box_counts_note(const PlanRun& run, int b) {
    const PlanRun::Box& box = run.boxes()[size_t(b)];
    QString out = QString("passed %1, failed %2").arg(box.passed).arg(box.failed);
    // The hours are the whole run's, not this box's own working time.
    const double hours = run.elapsed_ms() / 3600000.0;
    // No rate before pagers_for_a_rate passes, so one early pager does not show a wild pace.
    if (box.passed >= pagers_for_a_rate && hours > 0)
        out += QString(", %1 pagers per hour").arg(qRound(box.passed / hours));
    return out;
}

QString totals_line(const PlanRun& run) {
    const int rows = int(run.rows().size());
    QString out = QString("Done %1 of %2, failed %3, left %4 in %5")
                      .arg(run.done())
                      .arg(rows)
                      .arg(run.failed())
                      .arg(run.left())
                      .arg(duration_text(run.elapsed_ms()));
    // Of the rows whose pager ended: those done with their first pager, and
    // those done in the end.
    int tried = 0, first = 0, done = 0;
    for (const RowView& row : run.rows()) {
        // The row's first ended attempt decides its first-attempt result; a row with none ended
        // counts in neither yield.
        const auto ended = std::find_if(row.attempts.begin(), row.attempts.end(), pager_ended);
        if (ended == row.attempts.end()) continue;
        ++tried;
        first += ended->status == "done";
        // Example: 10 rows tried, 7 done on their first pager, 9 done in the end give
        // "first-attempt yield 70%, final yield 90%".
        done += row.status == RowStatus::Done;
    }
    if (tried > 0)
        out += QString(" \u00B7 first-attempt yield %1, final yield %2").arg(percent(first, tried), percent(done, tried));
    // The threshold counts only this station's pagers, done_here, not the run's total.
    if (run.done_here() >= pagers_for_a_rate) out += QString(" \u00B7 %1 pagers per hour").arg(qRound(run.pagers_per_hour()));
    return out;
}

QStringList summary_lines(const PlanRun& run) {
    QStringList out;
    const int rows = int(run.rows().size());
    // "Finished" only with no rows left; any other end reads "Stopped".
    out << QString("%1: %2 of %3 rows done, %4 left, in %5.")
               .arg(run.left() == 0 ? "Finished" : "Stopped")
               .arg(run.done())
               .arg(rows)
               .arg(run.left())
               .arg(duration_text(run.elapsed_ms()));
    const auto& failures = run.failures();
    if (failures.empty()) {
        out << "No pager failed.";
        return out;
    }
    // One failure reads in the singular, several in the plural.
    out << (failures.size() == 1 ? QString("1 pager failed; it is set aside:")
                                 : QString("%1 pagers failed; each is set aside:").arg(failures.size()));
    for (const PlanRun::Failure& f : failures)
        out << QString("%1 on %2: %3").arg(row_title(run, f.row), box_with_port(run, f.box), failure_words(f.result));
    return out;
}

QString resumed_note(int done_before, int rows, const QString& results_path) {
    return QString("resumed: %1 of %2 done, from %3").arg(done_before).arg(rows).arg(results_path);
}

QString stopping_note(const PlanRun& run) {
    QStringList busy;
    for (size_t b = 0; b < run.boxes().size(); ++b) {
        const PlanRun::BoxPhase p = run.boxes()[b].phase;
        // Only these phases have a pager on the box; a box waiting for a pager or for rows does
        // not hold up the stop.
        if (p == PlanRun::BoxPhase::Reading || p == PlanRun::BoxPhase::Writing || p == PlanRun::BoxPhase::Verifying)
            busy << box_with_port(run, int(b));
    }
    if (busy.isEmpty()) return "Stopping: no pager is on a box";
    // "pager" or "pagers" by count, with the boxes joined as "box 1 (SIM1) and box 3 (SIM3)".
    return QString("Stopping: waiting for the %1 on %2").arg(busy.size() == 1 ? "pager" : "pagers", joined(busy));
}

QString totals_note(const PlanRun& run) {
    // A shared run also shows this station's share of the done rows. The rate is shown here even
    // before pagers_for_a_rate, unlike in totals_line.
    return QString("Done %1, failed %2, left %3 in %4 (%5 pagers per hour)")
        .arg(run.shared() ? QString("%1 (%2 at this station)").arg(run.done()).arg(run.done_here())
                          : QString::number(run.done()))
        .arg(run.failed())
        .arg(run.left())
        .arg(duration_text(run.elapsed_ms()))
        .arg(qRound(run.pagers_per_hour()));
}

}  // namespace vx
