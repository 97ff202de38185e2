// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far the work on a plan shared by several stations is, as a
// supervisor's board shows it: the rows by state, what each box of each
// station is doing, how many pagers passed at their first attempt and in
// the end, the pagers per hour and the time left, and the rows in doubt
// with the box their pagers are on. Made from the rows as the store tells
// them and, where the login may read them, the events of the rows with
// their times. `vx420 plan status` prints it; a window can show it beside
// its own boxes.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/plan/plan_store.h"
#include "store/server_store.h"

namespace vx {

struct PlanBoard {
    int rows = 0;
    int waiting = 0, taken = 0, writing = 0, done = 0, failed = 0, in_doubt = 0;

    /// A box at work on a row, at this station or another.
    struct BoxAtWork {
        QString station;
        QString box;
        /// Index into the plan's rows.
        int row = -1;
        /// "waiting for its pager", "writing", "reading back", "to be written again".
        QString phase;
        /// When its current step began (with the events only).
        QDateTime since;
    };
    std::vector<BoxAtWork> at_work;

    /// Rows whose first attempt ended done or failed, and of those, done.
    int first_ended = 0, first_done = 0;

    /// With the events: pagers done per hour since the first writing mark,
    /// and the time the rows left take at that pace.
    std::optional<double> pagers_per_hour;
    std::optional<qint64> seconds_left;
    /// Done rows by station, with the events.
    std::vector<std::pair<QString, int>> done_by_station;

    /// A row in doubt: its pager is on that box of that station.
    struct Doubt {
        int row = -1;
        QString station;
        QString box;
    };
    std::vector<Doubt> doubts;

    /// Every row is done or failed: nothing more will happen.
    bool finished() const { return done + failed == rows; }
};

/// The board of a plan from its rows (as ServerStore::read_rows gives
/// them) and, when read, its events; now on the server's clock.
PlanBoard plan_board(const std::vector<RowView>& rows, const std::optional<std::vector<PlanEvent>>& events,
                     const QDateTime& now);

/// The board as lines for a terminal; rows are named by their numbers and
/// labels in the plan.
QStringList board_lines(const PlanBoard& board, const QString& plan_name, const std::vector<int>& numbers,
                        const QStringList& labels);

}  // namespace vx
