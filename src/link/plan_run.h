// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Programming pagers from a plan on this computer's boxes, one or several
// at once. Each box asks the plan's store for its next row, shows it and
// waits for the technician to place the pager and start the box (or starts
// at once), then programs the pager as one operation on the box's thread:
// the row's writing mark kept, the write, the verify, the end recorded.
// Who may take which row, and when a row is written or done, is the
// store's rule; this run keeps the boxes, what each shows, and the totals.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "core/document.h"
#include "core/files/data_folder.h"
#include "core/files/batch_plan.h"
#include "core/plan/plan_store.h"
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
        /// The base table, the plan and the record of its rows, for the log.
        QString table_file, plan_name, record;
        /// A pager is verified after its write. The write has read both
        /// banks back whole and compared every byte, more than a verify
        /// reads, so a plan's pager is done without one unless asked.
        bool verify_again = false;
        /// Where the boxes' programming log goes during the run (a plan
        /// server's log); none: each box's own.
        std::shared_ptr<ProgrammingLog> log;
        /// A claim is renewed at least this often while its box waits for
        /// the pager or works on it (a store with leases); 0: never.
        int renew_ms = 0;
        /// Other stations work on the same plan: a box without a row waits
        /// while rows are taken or being written anywhere (a failed one
        /// comes back to the queue, a lost claim after its lease), and a
        /// store that cannot be reached is asked again.
        bool shared = false;
        /// How often a waiting box asks again.
        int poll_ms = 1000;
        /// How long a store out of reach is asked again before the run
        /// gives up (a pager's record waits as long).
        int patience_ms = 60000;
    };

    /// Pagers a box may fail one after the other (each a different row)
    /// before it is taken for the suspect and stops taking rows.
    static constexpr int failures_before_stop = 3;

    enum class BoxPhase {
        Idle,
        WaitingForPager,
        Reading,
        Writing,
        Verifying,
        /// No row for it now, but rows are in work at other boxes or
        /// stations, or the store cannot be reached: it asks again.
        WaitingForRows,
        Finished
    };
    struct Box {
        BoxPhase phase = BoxPhase::Idle;
        /// The row it works on or waits to work on (index into the plan's rows).
        int row = -1;
        /// The row is in doubt and was on this box: its pager is read back first.
        bool in_doubt = false;
        /// Its last pager failed or was cut off: set it aside.
        bool set_aside = false;
        /// The box itself did not answer on its last try (last says why):
        /// the pager was not at fault, and its row went back. It takes no
        /// rows until the technician starts it again.
        bool no_answer = false;
        /// Pagers failed on it one after the other; at failures_before_stop
        /// it stops taking rows (its cradle or cable is the suspect) until
        /// the technician starts it again.
        int failures_in_a_row = 0;
        bool suspect = false;
        /// Its own counts in this run.
        int passed = 0, failed = 0;
        /// The last pager's outcome, as the user was told it.
        QString last;
        /// What reading a pager back found, when it settled a row in doubt.
        QString settled;
        /// Taken out of the run by the technician: it takes no row until it
        /// is put back (a pager on it is finished first).
        bool out = false;
        /// The pager it ended last (its row) and how it ended, until the
        /// technician starts the next one: the pager is still on the box.
        int last_row = -1;
        std::optional<AttemptEnd> last_end;
        /// Why the store could not be asked for its next row (it asks again).
        QString store_unreachable;
    };
    /// A pager that failed in this run: its row, its box, and what the
    /// user was told.
    struct Failure {
        int row = -1;
        int box = -1;
        QString result;
    };

    /// store: the plan's rows, opened for this run (it outlives the run).
    PlanRun(Plan plan, Document base, std::shared_ptr<PlanStore> store, std::vector<Programmer*> boxes,
            Options options, QObject* parent = nullptr);
    ~PlanRun() override;

    /// Each box takes its first row.
    void start();
    /// The technician has placed the pager on the box: it starts. A box
    /// stopped (it did not answer, or failed pagers one after the other)
    /// takes rows again.
    void start_box(int box);
    /// Whether a box stopped taking rows (it did not answer, failed pagers
    /// one after the other, or was taken out) until the technician starts
    /// it or puts it back.
    bool stopped(int box) const;
    /// No new pager starts; pagers being programmed are finished.
    void close();
    /// No new pager starts; a pager being programmed stops at its next safe
    /// point (its row goes to the next pager, in this run or the next).
    void stop();
    /// The technician set the pager of a row in doubt aside: the row goes
    /// to the next pager. Why not, or nothing.
    StoreStatus give_up(int row);
    /// Rows changed elsewhere (another station, as a PlanWatcher tells it):
    /// read again from the store, each told with row_changed; every row
    /// when rows is empty.
    void reread(const QList<int>& rows = {});
    /// A done row's pager is replaced: the row goes to the next pager, and
    /// the record says the first pager was replaced. Why not, or nothing.
    StoreStatus redo(int row);
    /// Takes a box out of the run: a row it waits with goes to another box;
    /// a pager on it is finished first. The run goes on without it, and
    /// waits for it while rows are left.
    void take_out(int box);
    /// Puts a box back into the run, taken out or stopped by itself (seen
    /// to by the technician): it takes the next row.
    void put_back(int box);

    const Plan& plan() const { return plan_; }
    /// Each row starts as soon as its box is free.
    bool no_wait() const { return options_.no_wait; }
    /// Every row as the store last told it.
    const std::vector<RowView>& rows() const { return rows_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    Programmer& programmer(int box) const { return *programmers_[size_t(box)]; }
    /// Rows done (earlier runs included, and other stations' on a shared
    /// plan), pagers that failed in this run, rows not done.
    int done() const;
    /// Pagers written and verified in this run, on its own boxes.
    int done_here() const { return done_now_; }
    /// Other stations work on the same plan.
    bool shared() const { return options_.shared; }
    int failed() const { return failed_; }
    /// Every pager that failed in this run, in order.
    const std::vector<Failure>& failures() const { return failures_; }
    int left() const { return int(rows_.size()) - done(); }
    /// Rows whose pager's end was never recorded.
    std::vector<int> in_doubt() const;
    /// Pagers written and verified in this run, per hour of it.
    double pagers_per_hour() const;
    qint64 elapsed_ms() const { return clock_.isValid() ? clock_.elapsed() : 0; }
    bool finished() const { return finished_; }
    /// No new pager starts (closed or stopped).
    bool closing() const { return closing_; }
    /// Every box failed to answer on its last try.
    bool no_box_answers() const;
    /// Why the store could not keep the record, if it could not (the run
    /// then closed).
    const std::optional<StoreError>& store_failure() const { return store_failure_; }
    QString problem() const { return store_failure_ ? store_failure_->text : QString(); }

signals:
    void row_changed(int row);
    /// A pager's attempt at a row ended, and was recorded (told before the
    /// box moves on).
    void attempt_ended(int row, int box, vx::AttemptEnd ending);
    void box_changed(int box);
    /// The end of the box's attempt waits for a store out of reach.
    void record_waits(int box, const QString& why);
    /// The store could not keep the record (problem() says why).
    void problem_found();
    void run_finished();

private:
    /// The box takes its next row, or finishes; told only when it changes.
    void offer_next(int box);
    /// Rows given back go to boxes that had run out of them.
    void offer_to_finished();
    void begin(int box);
    void on_step(int box, OperationKind step);
    void on_outcome(int box, const Outcome& o);
    void refresh_row(int row);
    void set_phase(int box, BoxPhase phase);
    void check_finished();
    /// A box without a row asks again after a while.
    void wait_for_rows(int box);
    /// Rows taken or being written, at any box of any station.
    bool rows_in_work();
    /// The store cannot be reached: true while the run still waits for it,
    /// false once it gave up (the run then closes).
    bool bear_unreachable(const StoreError& e);
    /// Claims of boxes waiting for their pagers are renewed.
    void renew_waiting();

    Plan plan_;
    Document base_;
    std::shared_ptr<PlanStore> store_;
    std::vector<Programmer*> programmers_;
    Options options_;
    std::vector<RowView> rows_;
    std::vector<Box> boxes_;
    std::vector<std::optional<Claim>> claims_;
    QElapsedTimer clock_;
    /// Since when the store has been out of reach (invalid: it answers).
    QElapsedTimer unreachable_since_;
    QTimer* renewal_ = nullptr;
    /// Each box's log before the run, put back after it.
    std::vector<std::shared_ptr<ProgrammingLog>> own_logs_;
    int failed_ = 0, done_now_ = 0;
    std::vector<Failure> failures_;
    bool closing_ = false, stopping_ = false, finished_ = false;
    std::optional<StoreError> store_failure_;
};

}  // namespace vx
