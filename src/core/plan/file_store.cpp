// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan/file_store.h"

#include <QHash>

#include "core/files/batch_plan.h"

namespace vx {

namespace {

// Every failure to read, check or write the results file is of the Record kind.
StoreError record_error(const QString& text) { return {StoreError::Kind::Record, text}; }

// With no holder known, the lock file's own error is shown; otherwise the holder is named as far
// as known: pid 4711 on host bench gives "process 4711 on bench", and a pid of 0 or less gives "a
// process".
QString refused_lock(const QString& results, const QString& lock, const FileLock::Refused& r) {
    if (!r.holder)
        return "The file [" + lock + "] could not be saved: " + r.error;
    QString who = r.holder->pid > 0 ? QString("process %1").arg(r.holder->pid) : QString("a process");
    if (!r.holder->host.isEmpty()) who += " on " + r.holder->host;
    return "The results [" + results + "] are held by another run (" + who +
           "): one plan's rows can go to its pagers from one run at a time. Nothing was written.";
}

// Failed breaks out to the return below, so it becomes Attempt::Status::Failed, as does any value
// outside the enum.
Attempt::Status status_of(AttemptEnd end) {
    switch (end) {
        case AttemptEnd::Done: return Attempt::Status::Done;
        case AttemptEnd::Failed: break;
        case AttemptEnd::CutOff: return Attempt::Status::Interrupted;
        case AttemptEnd::NoAnswer: return Attempt::Status::NoAnswer;
    }
    return Attempt::Status::Failed;
}

}  // namespace

// The lock sits beside the results: "plan.results.csv" gives "plan.results.csv.lock".
QString FileStore::lock_path(const QString& results_path) { return results_path + ".lock"; }

std::variant<std::unique_ptr<FileStore>, StoreError> FileStore::open(const Plan& plan, const Document& base,
                                                                   const QString& base_name, const QString& path,
                                                                   int tries) {
    // The lock comes first: what the file holds is read only once no other
    // run can change it.
    auto locked = FileLock::take(lock_path(path));
    if (const auto* refused = std::get_if<FileLock::Refused>(&locked))
        return record_error(refused_lock(path, lock_path(path), *refused));
    auto earlier = read_results_file(path);
    if (const auto* why = std::get_if<QString>(&earlier)) return record_error(*why);
    Results& kept = std::get<Results>(earlier);
    std::unique_ptr<FileStore> store(
        new FileStore(path, std::move(std::get<std::unique_ptr<FileLock>>(locked)), tries));
    // Attempts of rows the plan no longer has are kept too, and are written back at every save.
    store->attempts_ = std::move(kept.attempts);
    store->kept_columns_ = plan.kept_columns;
    store->base_name_ = base_name;
    store->base_sha256_ = base_sha256(base);
    // If any old-numbered attempt names no data line of the plan, the run is refused.
    if (kept.old_numbering && !store->renumber(plan))
        return record_error("The results [" + path + "] name rows the plan does not have: a changed plan needs "
                            "results of its own.");
    // Differing columns matter only once attempts exist: an empty record simply takes the plan's
    // columns.
    if (kept.kept_columns != plan.kept_columns && !store->attempts_.empty())
        return record_error("The results [" + path + "] keep the columns " +
                            (kept.kept_columns.isEmpty() ? QString("(none)") : kept.kept_columns.join(", ")) +
                            " and the plan now keeps " +
                            (plan.kept_columns.isEmpty() ? QString("none") : plan.kept_columns.join(", ")) +
                            ": give them the same columns, or the run results of its own.");
    if (const auto misfit = results_misfit(plan, base, base_name, store->attempts_, path)) return record_error(*misfit);
    // Writing the record back now proves the file can take it before any pager is touched. It also
    // stores the renumbered rows and the plan's columns.
    if (const auto why = write_results(path, store->attempts_, store->kept_columns_)) return record_error(*why);

    // Attempts name their row by number; this maps a number to the row's index in rows_.
    QHash<int, int> index_of;
    store->rows_.resize(plan.rows.size());
    for (size_t r = 0; r < plan.rows.size(); ++r) {
        store->rows_[r].number = plan.rows[r].number;
        store->rows_[r].label = plan.rows[r].label;
        store->rows_[r].kept = plan.rows[r].kept;
        index_of.insert(plan.rows[r].number, int(r));
    }
    // Attempts are replayed oldest first. A Started attempt puts its row in doubt, held for the
    // box its port names. A Done attempt marks the row done but never lifts a row already in
    // doubt. Failures from earlier runs are not counted.
    for (size_t i = 0; i < store->attempts_.size(); ++i) {
        const Attempt& a = store->attempts_[i];
        const auto at = index_of.constFind(a.plan_row);
        if (at == index_of.constEnd()) continue;  // a failed row since removed
        Row& row = store->rows_[size_t(*at)];
        row.attempts.push_back(int(i));
        if (a.status == Attempt::Status::Started) {
            // Its write began and its end was never recorded.
            row.status = RowStatus::InDoubt;
            row.box = a.port;
        } else if (a.status == Attempt::Status::Done && row.status != RowStatus::InDoubt) {
            row.status = RowStatus::Done;
        }
    }
    // Waiting rows are queued in plan order; done and in-doubt rows stay out of the queue.
    for (size_t r = 0; r < store->rows_.size(); ++r)
        if (store->rows_[r].status == RowStatus::Waiting) store->queue_.push_back(int(r));
    return store;
}

std::optional<Claim> FileStore::take(const QString& box, bool others_free) {
    // Each method that reads or changes rows locks mutex_ first; held, row_in, requeue and save
    // expect it to be held already.
    QMutexLocker hold(&mutex_);
    // A row in doubt waits for the box its pager was on, to be read back.
    for (size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        // A token of 0 means no claim holds the row, so a row being read back is not handed out
        // twice.
        if (row.status == RowStatus::InDoubt && row.token == 0 && row.box == box) {
            // Tokens only grow, so a claim's token is never reused and an older claim on the same
            // row stops matching.
            row.token = ++last_token_;
            return Claim{int(r), row.token, true};
        }
    }
    // The front of the queue; a row whose pager failed on this box goes to
    // another box that is free rather than straight back here.
    auto next = queue_.begin();
    // With others_free, a queue of [4, 7] and row 4 failed on COM3, COM3 gets 7 and any other box
    // gets 4. If every waiting row failed here, this box gets none. An empty queue also gives
    // none.
    if (others_free)
        next = std::find_if(queue_.begin(), queue_.end(), [&](int r) { return rows_[size_t(r)].failed_on != box; });
    if (next == queue_.end()) return std::nullopt;
    const int r = *next;
    queue_.erase(next);
    Row& row = rows_[size_t(r)];
    row.status = RowStatus::Taken;
    row.box = box;
    row.token = ++last_token_;
    return Claim{r, row.token, false};
}

// Callers hold mutex_. A row that was requeued and taken again carries a new token, so the first
// box's claim is refused.
std::variant<FileStore::Row*, StoreError> FileStore::held(const Claim& claim, RowStatus status) {
    if (claim.row < 0 || claim.row >= int(rows_.size()))
        return StoreError{StoreError::Kind::Refused, QString("there is no row %1").arg(claim.row)};
    Row& row = rows_[size_t(claim.row)];
    if (row.token == 0 || row.token != claim.token || row.status != status)
        return StoreError{StoreError::Kind::Refused,
                          QString("row %1 is no longer held by this box").arg(row.number)};
    return &row;
}

StoreStatus FileStore::mark_writing(const Claim& claim) {
    QMutexLocker hold(&mutex_);
    auto found = held(claim, RowStatus::Taken);
    if (auto* e = std::get_if<StoreError>(&found)) return *e;
    Row& row = *std::get<Row*>(found);
    Attempt a;
    a.plan_row = row.number;
    a.label = row.label;
    a.port = row.box;
    a.start = QDateTime::currentDateTime();
    a.base_table = base_name_;
    a.base_sha256 = base_sha256_;
    a.kept = row.kept;
    attempts_.push_back(a);
    if (auto why = save()) {
        // Not recorded, so not written: the row waits, the pager untouched.
        attempts_.pop_back();
        // The row goes back to the front with its token cleared: this claim is dead and nothing
        // may be written.
        requeue(claim.row);
        return why;
    }
    // The row gets the attempt's index only once it is saved, and from then on open_attempt finds
    // this attempt.
    row.attempts.push_back(int(attempts_.size()) - 1);
    row.status = RowStatus::Writing;
    return std::nullopt;
}

StoreStatus FileStore::end_attempt(const Claim& claim, const AttemptRecord& record) {
    QMutexLocker hold(&mutex_);
    auto found = held(claim, RowStatus::Writing);
    if (auto* e = std::get_if<StoreError>(&found)) return *e;
    Row& row = *std::get<Row*>(found);
    Attempt& a = open_attempt(row);
    const Attempt started = a;
    a.end = QDateTime::currentDateTime();
    a.status = status_of(record.end);
    a.result = record.result;
    a.capcodes = record.capcodes;
    a.backup_file = record.backup_file;
    if (auto why = save()) {
        // The record still says the write began and no more: so does the
        // store. The row goes to no other pager until it is settled.
        a = started;
        // row.box still names this box, so the box's next take() finds the row for read-back.
        row.status = RowStatus::InDoubt;
        row.token = 0;
        return why;
    }
    row.token = 0;
    switch (record.end) {
        case AttemptEnd::Done: row.status = RowStatus::Done; break;
        case AttemptEnd::Failed:
            row.reason = record.result;
            row.failed_on = open_attempt(row).port;
            // With tries_ at 3, the third failure in this run leaves the row Failed and out of the
            // queue.
            if (++row.failures >= tries_) {
                row.status = RowStatus::Failed;
                break;
            }
            requeue(claim.row);
            break;
        case AttemptEnd::CutOff:
        // Neither of these counts a failure or sets failed_on.
        case AttemptEnd::NoAnswer:
            row.reason = record.result;
            requeue(claim.row);
            break;
    }
    return std::nullopt;
}

StoreStatus FileStore::give_back(const Claim& claim) {
    QMutexLocker hold(&mutex_);
    // A row in doubt given back stays in doubt, free for its box again.
    auto found = held(claim, claim.in_doubt ? RowStatus::InDoubt : RowStatus::Taken);
    if (auto* e = std::get_if<StoreError>(&found)) return *e;
    // An in-doubt row keeps its status and box, with only its token cleared, so the same box can
    // take it again.
    if (claim.in_doubt) std::get<Row*>(found)->token = 0;
    else requeue(claim.row);
    return std::nullopt;
}

StoreStatus FileStore::settle(const Claim& claim, Settlement how, const QString& note) {
    QMutexLocker hold(&mutex_);
    auto found = held(claim, RowStatus::InDoubt);
    if (auto* e = std::get_if<StoreError>(&found)) return *e;
    Row& row = *std::get<Row*>(found);
    const Attempt::Status status = how == Settlement::Held      ? Attempt::Status::Held
                                   : how == Settlement::NotHeld ? Attempt::Status::NotHeld
                                                                : Attempt::Status::SetAside;
    // If the save fails, the row stays in doubt and is still held by this claim.
    if (auto why = close_open_attempt(row, status, note)) return why;
    // The row becomes Taken with its token kept, so mark_writing accepts this same claim and opens
    // a new attempt.
    if (how == Settlement::Held) {
        // The same box goes on with the same pager: the claim stands.
        row.status = RowStatus::Taken;
    } else {
        row.reason = note;
        requeue(claim.row);
    }
    return std::nullopt;
}

// Unlike held, this checks no claim. otherwise gets the row's number, so "row %1 is not done" for
// row 12 reads "row 12 is not done".
std::variant<FileStore::Row*, StoreError> FileStore::row_in(int r, RowStatus status, const QString& otherwise) {
    if (r < 0 || r >= int(rows_.size()))
        return StoreError{StoreError::Kind::Refused, QString("there is no row %1").arg(r)};
    Row& row = rows_[size_t(r)];
    if (row.status != status) return StoreError{StoreError::Kind::Refused, otherwise.arg(row.number)};
    return &row;
}

StoreStatus FileStore::give_up(int r, const QString& note) {
    QMutexLocker hold(&mutex_);
    const auto found = row_in(r, RowStatus::InDoubt, "row %1 is not in doubt");
    if (const auto* why = std::get_if<StoreError>(&found)) return *why;
    Row& row = *std::get<Row*>(found);
    // Refused while a box is reading the row back, so the technician and the box cannot both
    // settle it.
    if (row.token != 0)
        return StoreError{StoreError::Kind::Refused,
                          QString("row %1 is being read back on %2").arg(row.number).arg(row.box)};
    if (auto why = close_open_attempt(row, Attempt::Status::SetAside, note)) return why;
    row.reason = note;
    requeue(r);
    return std::nullopt;
}

StoreStatus FileStore::redo(int r, const QString& note) {
    QMutexLocker hold(&mutex_);
    const auto found = row_in(r, RowStatus::Done, "row %1 is not done");
    if (const auto* why = std::get_if<StoreError>(&found)) return *why;
    Row& row = *std::get<Row*>(found);
    // Done attempts become Replaced, with the note appended after " | ". The originals kept here
    // are put back if the save fails.
    std::vector<std::pair<int, Attempt>> before;
    for (int i : row.attempts)
        if (attempts_[size_t(i)].status == Attempt::Status::Done) {
            before.emplace_back(i, attempts_[size_t(i)]);
            attempts_[size_t(i)].status = Attempt::Status::Replaced;
            attempts_[size_t(i)].result += " | " + note;
        }
    if (auto why = save()) {
        for (const auto& [i, a] : before) attempts_[size_t(i)] = a;
        return why;
    }
    // Failures count from zero again.
    row.failures = 0;
    row.reason = note;
    requeue(r);
    return std::nullopt;
}

StoreStatus FileStore::close_open_attempt(Row& row, Attempt::Status status, const QString& note) {
    Attempt& a = open_attempt(row);
    const Attempt started = a;
    a.end = QDateTime::currentDateTime();
    a.status = status;
    // The note replaces the result, unlike end_attempt, which keeps the box's result.
    a.result = note;
    if (auto why = save()) {
        // The record still says the write began: so does the store.
        a = started;
        return why;
    }
    return std::nullopt;
}

// The row goes to the front, so it goes to the next box that takes. failed_on is kept, so take()
// can still steer the row away from its last box.
void FileStore::requeue(int r) {
    Row& row = rows_[size_t(r)];
    row.status = RowStatus::Waiting;
    row.box.clear();
    row.token = 0;
    queue_.push_front(r);
}

// Callers undo their change when this fails, so memory never holds more than the file does.
StoreStatus FileStore::save() {
    if (const auto why = write_results(path_, attempts_, kept_columns_)) return record_error(*why);
    return std::nullopt;
}

// plan_row is read as a 1-based index into data_lines, so 2 becomes data_lines[1]. An out-of-range
// value returns false with some attempts already changed; open then drops the store.
bool FileStore::renumber(const Plan& plan) {
    for (Attempt& a : attempts_) {
        if (a.plan_row < 1 || a.plan_row > int(plan.data_lines.size())) return false;
        a.plan_row = plan.data_lines[size_t(a.plan_row - 1)];
    }
    return true;
}

// reading_back is true only for an in-doubt row that a box has claimed.
RowView FileStore::view(const Row& row) const {
    RowView v;
    v.status = row.status;
    v.box = row.box;
    v.failures = row.failures;
    v.reason = row.reason;
    v.reading_back = row.status == RowStatus::InDoubt && row.token != 0;
    for (int i : row.attempts) {
        const Attempt& a = attempts_[size_t(i)];
        v.attempts.push_back({a.port, status_word(a.status), a.result});
    }
    return v;
}

std::vector<RowView> FileStore::rows() const {
    QMutexLocker hold(&mutex_);
    std::vector<RowView> out;
    out.reserve(rows_.size());
    for (const Row& row : rows_) out.push_back(view(row));
    return out;
}

RowView FileStore::row(int r) const {
    QMutexLocker hold(&mutex_);
    // at() throws std::out_of_range for an r outside the plan.
    return view(rows_.at(size_t(r)));
}

}  // namespace vx
