// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Programming pagers from a plan, on one or several boxes at once: each box
// takes the next row not yet done, shows it and waits for the technician to
// place the pager and start the box (or starts at once), then writes the
// pager as the window writes it and verifies it. A row whose pager fails
// goes back to the front of the queue for the next pager on any box, and
// that box's pager is set aside. Every attempt is kept in the results file,
// saved whole after each, so that a batch run again goes on where it
// stopped and never programs a finished row twice.

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <algorithm>
#include <deque>
#include <vector>

#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "link/outcome.h"

namespace vx {

class Programmer;

class PlanRun : public QObject {
    Q_OBJECT
public:
    struct Options {
        /// Each next row starts as soon as its box is free (fixtures, tests).
        bool no_wait = false;
        /// What each pager held is kept before its write.
        bool backup_pager = false;
        QString results_path;
        /// The base table, for the log.
        QString table_file;
        /// Failed attempts after which a row is left for another run.
        int tries = 3;
    };

    enum class RowState { Waiting, OnBox, Done, Failed };
    struct Row {
        RowState state = RowState::Waiting;
        int box = -1;
        int failures = 0;
        /// Why its last attempt failed or was cut off.
        QString reason;
    };

    /// How a pager's attempt at its row ended: written and verified; failed
    /// (the pager is set aside); cut off by a stop (set aside, the row is
    /// programmed again); the box itself did not answer (the row waits).
    enum class Ending { Done, Failed, CutOff, NoAnswer };

    enum class BoxPhase { Idle, WaitingForPager, Writing, Verifying, Finished };
    struct Box {
        BoxPhase phase = BoxPhase::Idle;
        /// The row it works on or waits to work on (index into the plan's rows).
        int row = -1;
        /// Its last pager failed: set it aside.
        bool set_aside = false;
        /// The box itself did not answer on its last try (last says why):
        /// the pager was not at fault, and its row went back to the queue.
        bool no_answer = false;
        /// The last pager's outcome, as the user was told it.
        QString last;
    };

    PlanRun(Plan plan, Document base, std::vector<Programmer*> boxes, Options options,
            std::vector<Attempt> earlier = {}, QObject* parent = nullptr);

    /// Each box takes its first row.
    void start();
    /// The technician has placed the pager on the box: it starts.
    void start_box(int box);
    /// No new pager starts; pagers being programmed are finished.
    void close();
    /// No new pager starts; a pager being programmed stops at its next safe
    /// point (its row is programmed again next time).
    void stop();

    const Plan& plan() const { return plan_; }
    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    Programmer& programmer(int box) const { return *programmers_[size_t(box)]; }
    /// Rows done (earlier runs included), pagers that failed in this run,
    /// rows not done.
    int done() const;
    int failed() const { return failed_; }
    int left() const { return int(rows_.size()) - done(); }
    /// Pagers written and verified in this run, per hour of it.
    double pagers_per_hour() const;
    qint64 elapsed_ms() const { return clock_.isValid() ? clock_.elapsed() : 0; }
    bool finished() const { return finished_; }
    /// No new pager starts (closed or stopped).
    bool closing() const { return closing_; }
    /// Every box failed to answer on its last try.
    bool no_box_answers() const {
        return std::all_of(boxes_.begin(), boxes_.end(), [](const Box& b) { return b.no_answer; });
    }
    /// Why the results could not be saved, if they could not.
    QString problem() const { return problem_; }

signals:
    void row_changed(int row);
    /// A pager's attempt at a row ended (told before the box moves on).
    void attempt_ended(int row, int box, vx::PlanRun::Ending ending);
    void box_changed(int box);
    /// The results file could not be saved (problem() says why).
    void problem_found();
    void run_finished();

private:
    void offer_next(int box);
    void begin(int box);
    void on_outcome(int box, const Outcome& o);
    void end_attempt(int box, Ending ending, const QString& told, const Outcome* write);
    void requeue(int row);
    /// Saves the results; false (told, and the run closed) when it cannot.
    bool save();
    void check_finished();

    Plan plan_;
    Document base_;
    std::vector<Programmer*> programmers_;
    Options options_;
    std::vector<Attempt> attempts_;
    std::vector<Row> rows_;
    std::vector<Box> boxes_;
    std::vector<int> current_attempt_;
    std::vector<std::optional<Outcome>> written_;
    std::deque<int> queue_;
    QElapsedTimer clock_;
    int failed_ = 0, done_now_ = 0;
    bool closing_ = false, stopping_ = false, finished_ = false;
    QString problem_;
};

}  // namespace vx
