// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_board.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace vx {

namespace {

/// "SIM1 at bench2" as a store shows another station's box.
std::pair<QString, QString> station_and_box(const QString& shown) {
    // The last " at " splits: "SIM1 at bench2" gives station "bench2" and box "SIM1". Text without
    // " at " is all box with an empty station, which board_lines prints as "this station".
    const qsizetype at = shown.lastIndexOf(" at ");
    if (at < 0) return {QString(), shown};
    return {shown.mid(at + 4), shown.left(at)};
}

QString phase_of(RowStatus status, const QString& last_event) {
    // The last event's text wins over the status; otherwise only Writing reads "writing" and any
    // other status "waiting for its pager".
    if (last_event == "reading back") return "reading back";
    if (last_event == "held by pager") return "to be written again";
    return status == RowStatus::Writing ? "writing" : "waiting for its pager";
}

QString duration_text(qint64 s) {
    // Seconds under a minute are dropped past an hour: 3725 gives "1 h 02 min", 125 gives "2 min
    // 05 s", 59 gives "59 s".
    if (s >= 3600) return QString("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QChar('0'));
    if (s >= 60) return QString("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
    return QString("%1 s").arg(s);
}

QString percent(int part, int whole) {
    // A zero whole gives "-" instead of dividing by zero; 3 of 4 gives "75% (3 of 4)".
    return whole == 0 ? QString("-") : QString("%1% (%2 of %3)").arg(qRound(100.0 * part / whole)).arg(part).arg(whole);
}

}  // namespace

PlanBoard plan_board(const std::vector<RowView>& rows, const std::optional<std::vector<PlanEvent>>& events,
                     const QDateTime& now) {
    PlanBoard b;
    b.rows = int(rows.size());
    // Each row's last event that names a box, and its time.
    std::map<int, const PlanEvent*> last;
    QDateTime first_mark;
    std::map<QString, int> done_by;
    if (events) {
        for (const PlanEvent& e : *events) {
            // A later event of the same row overwrites an earlier one, so last keeps each row's
            // latest box event in list order.
            if (!e.box.isEmpty()) last[e.row] = &e;
            // The first "writing" event in list order marks the start of the work; the pace is
            // measured from it.
            if (e.what == "writing" && !first_mark.isValid()) first_mark = e.at;
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const RowView& row = rows[r];
        switch (row.status) {
            case RowStatus::Waiting: ++b.waiting; break;
            case RowStatus::Taken: ++b.taken; break;
            case RowStatus::Writing: ++b.writing; break;
            case RowStatus::Done: ++b.done; break;
            case RowStatus::Failed: ++b.failed; break;
            case RowStatus::InDoubt: ++b.in_doubt; break;
        }
        // A first attempt still running counts in neither first_ended nor first_done.
        if (!row.attempts.empty()) {
            const QString& first = row.attempts.front().status;
            if (first == "done" || first == "failed") {
                ++b.first_ended;
                if (first == "done") ++b.first_done;
            }
        }
        const auto found = last.find(int(r));
        const PlanEvent* e = found == last.end() ? nullptr : found->second;
        // An event's station and box are preferred; without one, the row's own box text is split.
        auto [station, box] = e ? std::pair{e->station, e->box} : station_and_box(row.box);
        // Done rows are counted per station only when an event names their box, so done_by_station
        // stays empty without events.
        if (row.status == RowStatus::Done && e) ++done_by[station];
        // A row being read back is listed at work whatever its status, and its phase then always
        // reads "reading back".
        if (row.status == RowStatus::Taken || row.status == RowStatus::Writing || row.reading_back) {
            b.at_work.push_back({station, box, int(r),
                                 row.reading_back ? QString("reading back") : phase_of(row.status, e ? e->what : QString()),
                                 e ? e->at : QDateTime()});
        } else if (row.status == RowStatus::InDoubt) {
            // In-doubt rows that are also being read back are listed at work, not as doubts.
            b.doubts.push_back({int(r), station, box});
        }
    }
    std::sort(b.at_work.begin(), b.at_work.end(), [](const PlanBoard::BoxAtWork& x, const PlanBoard::BoxAtWork& y) {
        return std::tie(x.station, x.box) < std::tie(y.station, y.box);
    });
    if (events) {
        // done_by comes from a std::map, so the stations come out sorted by name.
        for (const auto& [station, n] : done_by) b.done_by_station.emplace_back(station, n);
        // The pace of this work so far: the pagers done since the first mark.
        int done_here = 0;
        QDateTime last_done;
        // Counts "done" events, not rows, in any order of the list; last_done is the last one in
        // list order.
        for (const PlanEvent& e : *events)
            if (e.what == "done") {
                ++done_here;
                last_done = e.at;
            }
        // A finished plan is measured up to its last done event, so its pace does not fall as the
        // board is looked at later.
        const QDateTime until = b.finished() && last_done.isValid() ? last_done : now;
        // Example: first mark 09:00, until 11:00, 10 done events give 5 pagers per hour; with 30
        // rows, 10 done and 2 failed, 18 are left and seconds_left is 18 / 5 * 3600 = 12960.
        const double hours = first_mark.isValid() ? first_mark.msecsTo(until) / 3600000.0 : 0;
        if (hours > 0 && done_here > 0) {
            b.pagers_per_hour = done_here / hours;
            // Failed rows are not left; taken, writing and in-doubt rows are.
            const int left = b.rows - b.done - b.failed;
            b.seconds_left = qint64(left / *b.pagers_per_hour * 3600);
        }
    }
    return b;
}

QStringList board_lines(const PlanBoard& b, const QString& plan_name, const std::vector<int>& numbers,
                        const QStringList& labels) {
    auto row_name = [&](int r) {
        // An index outside numbers names "row ?" instead of reading past the vector.
        if (r < 0 || r >= int(numbers.size())) return QString("row ?");
        // QStringList::value gives an empty string past the end, so a missing label just drops the
        // parentheses.
        const QString label = labels.value(r);
        return QString("row %1").arg(numbers[size_t(r)]) + (label.isEmpty() ? QString() : " (" + label + ")");
    };
    QStringList out;
    out << QString("Plan %1: %2 rows: %3 done, %4 being written, %5 taken, %6 waiting, %7 failed, %8 in doubt")
               .arg(plan_name)
               .arg(b.rows)
               .arg(b.done)
               .arg(b.writing)
               .arg(b.taken)
               .arg(b.waiting)
               .arg(b.failed)
               .arg(b.in_doubt);
    if (b.at_work.empty()) out << "No box is at work on it.";
    for (const PlanBoard::BoxAtWork& w : b.at_work)
        out << QString("  %1 %2: %3, %4").arg(w.station.isEmpty() ? QString("this station") : w.station, w.box,
                                              row_name(w.row), w.phase);
    // First-attempt yield is over rows whose first attempt ended; final yield over done and failed
    // rows; percent shows "-" when either has none.
    out << "Yield: first attempt " + percent(b.first_done, b.first_ended) + ", final " +
               percent(b.done, b.done + b.failed);
    if (!b.done_by_station.empty()) {
        QStringList by;
        for (const auto& [station, n] : b.done_by_station) by << QString("%1 %2").arg(station).arg(n);
        out << "Done by station: " + by.join(", ");
    }
    // The pace line appears only when plan_board could compute a pace, which needs events.
    if (b.pagers_per_hour)
        out << QString("%1 pagers per hour; %2").arg(qRound(*b.pagers_per_hour)).arg(
                   b.finished() ? QString("finished")
                                : "time left about " + duration_text(b.seconds_left.value_or(0)));
    for (const PlanBoard::Doubt& d : b.doubts)
        out << QString("In doubt: %1: its pager is on %2 at %3; that station reads it back when it takes the plan "
                       "again with that box, or a supervisor settles it (plan settle --row %4 --as "
                       "done|release|skip)")
                   .arg(row_name(d.row), d.box, d.station.isEmpty() ? QString("this station") : d.station)
                   .arg(d.row >= 0 && d.row < int(numbers.size()) ? numbers[size_t(d.row)] : 0);
    return out;
}

}  // namespace vx
