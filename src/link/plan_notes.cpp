// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_notes.h"

#include "link/programmer.h"

namespace vx {

namespace {

QString duration_text(qint64 ms) {
    const qint64 s = ms / 1000;
    return s >= 60 ? QString("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QChar('0'))
                   : QString("%1 s").arg(s);
}

/// "row 1 (Pager 1: capcode.1.address 1200301)".
QString row_with_settings(const PlanRun& run, int r) {
    const PlanRow& row = run.plan().rows[size_t(r)];
    return QString("row %1 (%2)").arg(row.number).arg(row_summary(row));
}

}  // namespace

QString row_name(const PlanRun& run, int r) {
    const PlanRow& row = run.plan().rows[size_t(r)];
    return QString("row %1").arg(row.number) + (row.label.isEmpty() ? QString() : " (" + row.label + ")");
}

QString box_note(const PlanRun& run, int b, const NoteWords& words) {
    const PlanRun::Box& box = run.boxes()[size_t(b)];
    // A box stopped is started again by the technician, or stays stopped.
    const QString again = run.no_wait() ? QString("it takes no more rows") : words.start(b) + " to go on";
    if (box.phase == PlanRun::BoxPhase::Finished && box.suspect)
        return QString("set the failed pager aside; it failed %1 pagers in a row: check its cradle and cable; ")
                   .arg(PlanRun::failures_before_stop) +
               again;
    if (box.phase == PlanRun::BoxPhase::Finished && box.no_answer)
        return "the box does not answer: " + box.last + "; check its power and cable; " + again;
    const QString note = box.no_answer   ? "the box does not answer: " + box.last + "; "
                         : box.set_aside ? QString("set the failed pager aside; ")
                         : !box.settled.isEmpty() && box.phase == PlanRun::BoxPhase::WaitingForPager
                             ? "the last row was " + box.settled + "; "
                             : QString();
    switch (box.phase) {
        case PlanRun::BoxPhase::WaitingForPager:
            if (box.in_doubt)
                return note + row_name(run, box.row) +
                       " is in doubt: put the pager it was being written to back on this box" +
                       (run.no_wait() ? QString(": it is read back") : " and " + words.start(b) + " to read it back");
            return note + "next " + row_with_settings(run, box.row) +
                   (run.no_wait() ? QString() : ": place the pager and " + words.start(b));
        case PlanRun::BoxPhase::Reading: return "reading back the pager of " + row_name(run, box.row);
        case PlanRun::BoxPhase::Writing: return "writing " + row_with_settings(run, box.row);
        case PlanRun::BoxPhase::Verifying: return "verifying";
        case PlanRun::BoxPhase::WaitingForRows:
            return note + (box.store_unreachable.isEmpty()
                               ? QString("no row is free now; rows are in work at other boxes, one may come back")
                               : box.store_unreachable + "; asking again");
        case PlanRun::BoxPhase::Finished:
            return note + (run.closing() && run.left() > 0 ? "stopped" : "no more rows");
        case PlanRun::BoxPhase::Idle: break;
    }
    return {};
}

QString attempt_note(const PlanRun& run, int r, AttemptEnd ending) {
    const QString& reason = run.rows()[size_t(r)].reason;
    switch (ending) {
        case AttemptEnd::Done: return row_name(run, r) + ": written and verified";
        case AttemptEnd::Failed: return row_name(run, r) + ": failed: " + reason;
        case AttemptEnd::CutOff: return row_name(run, r) + ": cut off: " + reason + "; it goes to the next pager";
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

QString totals_note(const PlanRun& run) {
    return QString("Done %1, failed %2, left %3 in %4 (%5 pagers per hour)")
        .arg(run.shared() ? QString("%1 (%2 at this station)").arg(run.done()).arg(run.done_here())
                          : QString::number(run.done()))
        .arg(run.failed())
        .arg(run.left())
        .arg(duration_text(run.elapsed_ms()))
        .arg(qRound(run.pagers_per_hour()));
}

}  // namespace vx
