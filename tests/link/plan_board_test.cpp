// SPDX-License-Identifier: GPL-3.0-or-later
// The supervisor's board of a plan shared by several stations: the rows by
// state, each box at work with its row and phase, the yields, the pace and
// the time left, and the rows in doubt with where their pagers are; from
// the rows alone (a station's login) and with the events and their times.

#include <gtest/gtest.h>

#include "link/plan_board.h"

namespace vx::test {
namespace {

const QDateTime t0 = QDateTime::fromString("2026-12-13T08:00:00Z", Qt::ISODate);

RowView row(RowStatus s, const QString& box, std::vector<QString> attempts = {}) {
    RowView v;
    v.status = s;
    v.box = box;
    for (const QString& a : attempts) v.attempts.push_back({box, a, ""});
    return v;
}

PlanEvent event(int r, const QString& what, const QString& station, const QString& box, int minutes) {
    PlanEvent e;
    e.row = r;
    e.plan_row = r + 1;
    e.what = what;
    e.station = station;
    e.box = box;
    e.at = t0.addSecs(60 * minutes);
    return e;
}

// A plan of six rows as a supervisor sees it: two done (one at its second
// pager), one failed three times, one being written and one taken at
// bench2, one in doubt whose pager is on SIM3 at bench1.
std::vector<RowView> six_rows() {
    using S = RowStatus;
    return {row(S::Done, "SIM1 at bench1", {"done"}),
            row(S::Done, "SIM2 at bench1", {"failed", "done"}),
            row(S::Writing, "SIM1 at bench2"),
            row(S::Taken, "SIM2 at bench2"),
            row(S::InDoubt, "SIM3 at bench1", {"in doubt"}),
            row(S::Failed, "SIM1 at bench1", {"failed", "failed", "failed"})};
}

TEST(PlanBoard, FromTheRowsAloneAndWithTheirEvents) {
    const PlanBoard rows_only = plan_board(six_rows(), std::nullopt, t0.addSecs(3600));
    std::vector<RowView> reading = six_rows();
    reading[4].reading_back = true;
    const std::vector<PlanEvent> events = {
        event(0, "writing", "bench1", "SIM1", 0),  event(0, "done", "bench1", "SIM1", 30),
        event(1, "writing", "bench2", "SIM2", 31), event(1, "done", "bench2", "SIM2", 60),
        event(2, "writing", "bench2", "SIM1", 61), event(3, "taken", "bench2", "SIM2", 61),
        event(4, "reading back", "bench1", "SIM3", 62),
    };
    const PlanBoard with_events = plan_board(reading, events, t0.addSecs(3600));

    for (const PlanBoard* b : {&rows_only, &with_events}) {
        SCOPED_TRACE(b == &rows_only ? "rows only" : "with events");
        EXPECT_EQ(b->rows, 6);
        EXPECT_EQ(std::vector<int>({b->waiting, b->taken, b->writing, b->done, b->failed, b->in_doubt}),
                  std::vector<int>({0, 1, 1, 2, 1, 1}));
        // Rows 0, 1 and 5 had a first attempt that ended; only row 0's was done.
        EXPECT_EQ(b->first_ended, 3);
        EXPECT_EQ(b->first_done, 1);
        EXPECT_FALSE(b->finished());
    }

    // From the rows: the boxes by the names the store gives them.
    ASSERT_EQ(rows_only.at_work.size(), 2u);
    EXPECT_EQ(rows_only.at_work[0].station, "bench2");
    EXPECT_EQ(rows_only.at_work[0].box, "SIM1");
    EXPECT_EQ(rows_only.at_work[0].phase, "writing");
    EXPECT_EQ(rows_only.at_work[1].phase, "waiting for its pager");
    ASSERT_EQ(rows_only.doubts.size(), 1u);
    EXPECT_EQ(rows_only.doubts[0].row, 4);
    EXPECT_EQ(rows_only.doubts[0].station, "bench1");
    EXPECT_EQ(rows_only.doubts[0].box, "SIM3");
    EXPECT_FALSE(rows_only.pagers_per_hour.has_value());

    // With the events: the row in doubt is being read back at its box, and
    // the pace is two pagers in the hour since the first mark.
    ASSERT_EQ(with_events.at_work.size(), 3u);
    EXPECT_EQ(with_events.at_work[0].station, "bench1");
    EXPECT_EQ(with_events.at_work[0].phase, "reading back");
    EXPECT_TRUE(with_events.doubts.empty());
    ASSERT_TRUE(with_events.pagers_per_hour.has_value());
    EXPECT_DOUBLE_EQ(*with_events.pagers_per_hour, 2.0);
    EXPECT_EQ(with_events.seconds_left, 3 * 1800);
    EXPECT_EQ(with_events.done_by_station,
              (std::vector<std::pair<QString, int>>{{"bench1", 1}, {"bench2", 1}}));

    const QStringList lines =
        board_lines(rows_only, "ward", {1, 2, 3, 4, 5, 6}, {"Nurse", "Doctor", "", "", "Porter", ""});
    EXPECT_EQ(lines.value(0), "Plan ward: 6 rows: 2 done, 1 being written, 1 taken, 0 waiting, 1 failed, 1 in doubt");
    EXPECT_TRUE(lines.contains("  bench2 SIM1: row 3, writing")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Yield: first attempt 33% (1 of 3), final 67% (2 of 3)"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.last().startsWith("In doubt: row 5 (Porter): its pager is on SIM3 at bench1"))
        << lines.last().toStdString();
}

}  // namespace
}  // namespace vx::test
