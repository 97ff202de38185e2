// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a plan's rows stand, and the one rule for who may take a row, when
// a row counts as being written and when it is done. Every kind of store
// keeps this rule: the results file beside the plan on one computer, a
// database server for several stations.
//
// The promise behind it: every pager gets its own capcodes, exactly once,
// and the record proves it. So:
// - a box takes the next waiting row; a row whose pager failed goes back
//   to the front, for the next pager at any box;
// - the row's "writing" mark is kept before the first byte goes to the
//   pager; a store that cannot keep it leaves the row waiting, and the
//   pager is not touched;
// - the attempt ends done (written and read back), failed (the pager is
//   set aside and the row goes to the next pager), cut off (the same, but
//   no fault of the pager's), or the box did not answer (no byte reached
//   the pager; the row waits, nobody is blamed);
// - a row marked writing whose end was never recorded (the program was
//   killed, the record could not be saved, the power went) is in doubt:
//   its pager may hold its capcodes. It goes to no other pager until it is
//   settled: the box it was on reads that pager back (either bank holds
//   the row: it is written again onto that same pager; neither: the row
//   goes back to the queue), or the technician says that pager was set
//   aside.
//
// A store is called from the boxes' threads as well as the face's; it
// knows nothing of ports or threads itself, only of boxes by name.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vx {

/// Where a plan row stands.
enum class RowStatus {
    Waiting,
    /// A box took it and waits for its pager.
    Taken,
    /// Its writing mark is kept: bytes may be going to a pager.
    Writing,
    Done,
    /// Its pagers failed as often as a run allows: left for another run.
    Failed,
    /// Marked writing, its end never recorded: its pager may hold it.
    InDoubt,
};

/// How an attempt at a row ended.
enum class AttemptEnd {
    /// Written, read back and verified.
    Done,
    /// The pager failed (set it aside); the row goes to the next pager.
    Failed,
    /// A stop cut it off (set the pager aside); the row goes to the next
    /// pager without counting against it.
    CutOff,
    /// The box did not answer: no byte reached the pager; the row waits.
    NoAnswer,
};

/// How an in-doubt row is settled.
enum class Settlement {
    /// Its pager was read back and holds the row: it is written again onto
    /// that same pager (the next attempt, under the same claim).
    Held,
    /// Its pager was read back and holds none of the row: back to the queue.
    NotHeld,
    /// The technician set its pager aside unread: back to the queue, the
    /// record saying so.
    SetAside,
};

/// A row taken by a box. Every later record of it names the claim: a late
/// or stale caller can never end another's attempt.
struct Claim {
    /// Index into the plan's rows.
    int row = -1;
    qint64 token = 0;
    /// The row is in doubt and was on this box: its pager is to be read
    /// back before anything is written.
    bool in_doubt = false;
};

/// What an attempt came to, as the record keeps it.
struct AttemptRecord {
    AttemptEnd end = AttemptEnd::Failed;
    /// What the user was told ("Transmit Success! | Verify Success!").
    QString result;
    /// The capcodes written ("1:1200301 2:1200900").
    QString capcodes;
    QString backup_file;
    /// The pager's firmware text, as it answered (given where known).
    QString firmware{};
};

/// One attempt, as a face shows a row's history.
struct AttemptView {
    QString box;
    /// "done", "failed", ... as the record keeps it.
    QString status;
    QString result;
};

/// A row as the faces show it.
struct RowView {
    RowStatus status = RowStatus::Waiting;
    /// The box it is on, or was on when its end went unrecorded.
    QString box;
    /// Pagers that failed with it in this run.
    int failures = 0;
    /// Why its last attempt failed, was cut off or found no box.
    QString reason;
    /// In doubt, and its box is reading its pager back now: it may come
    /// back to the queue.
    bool reading_back = false;
    /// Every attempt the record holds for it, oldest first.
    std::vector<AttemptView> attempts;
};

/// Why a store could not do what it was asked. The kind decides what the
/// command line exits with.
struct StoreError {
    enum class Kind {
        /// The record cannot be read or kept (a file, a refused right).
        Record,
        /// The store cannot be reached (a server down).
        Unreachable,
        /// The request does not fit the row (a stale claim, a row not in doubt).
        Refused,
    };
    Kind kind = Kind::Record;
    QString text;
};
using StoreStatus = std::optional<StoreError>;

class PlanStore {
public:
    virtual ~PlanStore() = default;

    /// The next row for the box: first an in-doubt row that was on this box
    /// (to settle), then the front of the queue. Nothing when no row can go
    /// to it now.
    virtual std::optional<Claim> take(const QString& box) = 0;
    /// Why the last take() on the calling thread gave no row although rows
    /// may be waiting: the store could not be asked (a server out of reach,
    /// a right refused). Nothing when take() simply had no row to give: a
    /// store on this computer's disk always can answer.
    virtual StoreStatus take_failure() const { return std::nullopt; }
    /// The same, told whether another box of this run is free to take a
    /// row now: a row whose last pager failed on this box goes to it again
    /// only when none is (the box may be the suspect, not the pager). A
    /// store that cannot tell boxes apart takes as above.
    virtual std::optional<Claim> take(const QString& box, bool others_free) {
        (void)others_free;
        return take(box);
    }
    /// The claim's pager is about to be written: kept before the first byte
    /// goes out. On an error the row waits again and nothing may be written.
    virtual StoreStatus mark_writing(const Claim& claim) = 0;
    /// The claim is still being worked on (a store with leases renews it).
    virtual StoreStatus renew(const Claim&) { return std::nullopt; }
    /// The attempt marked writing ended. On an error the row stays in doubt.
    virtual StoreStatus end_attempt(const Claim& claim, const AttemptRecord& record) = 0;
    /// A taken row goes back before anything was written (the run closes,
    /// the box goes away).
    virtual StoreStatus give_back(const Claim& claim) = 0;
    /// An in-doubt claim, settled by reading its pager back. Held keeps the
    /// claim for the write that follows.
    virtual StoreStatus settle(const Claim& claim, Settlement how, const QString& note) = 0;
    /// The technician set an in-doubt row's pager aside without reading it.
    virtual StoreStatus give_up(int row, const QString& note) = 0;
    /// A done row is to go to a replacement pager (the first one was lost or
    /// broken): its done attempt is marked replaced and the row waits at
    /// the front. A store that cannot says so.
    virtual StoreStatus redo(int row, const QString& note) {
        (void)row;
        (void)note;
        return StoreError{StoreError::Kind::Refused, "this plan's store cannot program a done row again"};
    }

    /// Every row as it stands (index as in the plan).
    virtual std::vector<RowView> rows() const = 0;
    virtual RowView row(int r) const = 0;
};

}  // namespace vx
