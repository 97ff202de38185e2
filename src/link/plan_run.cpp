// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_run.h"

#include <algorithm>

#include "core/files/data_folder.h"
#include "link/programmer.h"

namespace vx {

PlanRun::PlanRun(Plan plan, Document base, std::vector<Programmer*> boxes, Options options,
                 std::vector<Attempt> earlier, QObject* parent)
    : QObject(parent),
      plan_(std::move(plan)),
      base_(std::move(base)),
      programmers_(std::move(boxes)),
      options_(std::move(options)),
      attempts_(std::move(earlier)),
      rows_(plan_.rows.size()),
      boxes_(programmers_.size()),
      current_attempt_(programmers_.size(), -1),
      written_(programmers_.size()) {
    const std::vector<int> done_before = done_rows(attempts_);
    for (size_t r = 0; r < plan_.rows.size(); ++r) {
        if (std::find(done_before.begin(), done_before.end(), plan_.rows[r].number) != done_before.end())
            rows_[r].state = RowState::Done;
        else
            queue_.push_back(int(r));
    }
    for (size_t b = 0; b < programmers_.size(); ++b)
        connect(programmers_[b], &Programmer::finished, this,
                [this, b](const Outcome& o) { on_outcome(int(b), o); });
}

int PlanRun::done() const {
    return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.state == RowState::Done; }));
}

double PlanRun::pagers_per_hour() const {
    const double hours = elapsed_ms() / 3600000.0;
    return hours > 0 ? done_now_ / hours : 0;
}

void PlanRun::start() {
    clock_.start();
    for (size_t b = 0; b < boxes_.size(); ++b) offer_next(int(b));
    check_finished();
}

void PlanRun::offer_next(int b) {
    Box& box = boxes_[size_t(b)];
    box.row = -1;
    if (closing_ || queue_.empty()) {
        box.phase = BoxPhase::Finished;
        emit box_changed(b);
        return;
    }
    box.row = queue_.front();
    queue_.pop_front();
    rows_[size_t(box.row)].state = RowState::OnBox;
    rows_[size_t(box.row)].box = b;
    box.phase = BoxPhase::WaitingForPager;
    emit row_changed(box.row);
    emit box_changed(b);
    if (options_.no_wait) begin(b);
}

void PlanRun::start_box(int b) {
    if (b < 0 || b >= int(boxes_.size())) return;
    if (boxes_[size_t(b)].phase == BoxPhase::WaitingForPager) begin(b);
}

void PlanRun::begin(int b) {
    Box& box = boxes_[size_t(b)];
    const PlanRow& row = plan_.rows[size_t(box.row)];
    Attempt a;
    a.plan_row = row.number;
    a.label = row.label;
    a.port = programmers_[size_t(b)]->port_name();
    a.start = QDateTime::currentDateTime();
    attempts_.push_back(a);
    // Recorded before the pager is touched: a pager programmed without its
    // record would have its row given to a second pager by a run again.
    if (!save()) {
        attempts_.pop_back();  // the run has closed, and the row waits
        return;
    }
    current_attempt_[size_t(b)] = int(attempts_.size()) - 1;
    box.phase = BoxPhase::Writing;
    box.set_aside = false;
    box.no_answer = false;
    written_[size_t(b)].reset();
    emit box_changed(b);
    const WriteRequest request{row_document(base_, row), options_.table_file, options_.backup_pager,
                               {row.label, row.number}};
    if (!programmers_[size_t(b)]->write(request)) end_attempt(b, Ending::Failed, "the box is busy", nullptr);
}

void PlanRun::on_outcome(int b, const Outcome& o) {
    Box& box = boxes_[size_t(b)];
    const bool writing = box.phase == BoxPhase::Writing;
    const bool working = writing || box.phase == BoxPhase::Verifying;
    // The write this attempt made, and what it came to so far.
    const Outcome* write = writing ? &o : (written_[size_t(b)] ? &*written_[size_t(b)] : nullptr);
    const QString told = writing || !write ? o.result : write->result + " | " + o.result;
    if (working && o.status == TransferStatus::Interrupted) {
        // Cut off (an interrupt, the owner going away): the whole run stops,
        // and no box takes another pager.
        stop();
        return end_attempt(b, Ending::CutOff, told, write);
    }
    if (working && o.status == TransferStatus::BoardNotFound) {
        // The box, not the pager: the port would not open or nothing answers.
        return end_attempt(b, Ending::NoAnswer,
                           o.open_error.isEmpty() ? told : told + " (" + o.open_error + ")", write);
    }
    if (o.kind == OperationKind::Write && box.phase == BoxPhase::Writing) {
        // Written as the stop came: never verified, so not done.
        if (stopping_) return end_attempt(b, Ending::CutOff, o.result + " | interrupted", &o);
        if (!o.ok()) return end_attempt(b, Ending::Failed, o.result, &o);
        written_[size_t(b)] = o;
        box.phase = BoxPhase::Verifying;
        emit box_changed(b);
        const PlanRow& row = plan_.rows[size_t(box.row)];
        const VerifyRequest request{o.document->image, options_.table_file, std::nullopt,
                                    {row.label, row.number}};
        if (!programmers_[size_t(b)]->verify(request)) end_attempt(b, Ending::Failed, "the box is busy", &o);
        return;
    }
    if (o.kind == OperationKind::Verify && box.phase == BoxPhase::Verifying)
        end_attempt(b, o.ok() ? Ending::Done : Ending::Failed, told, write);
}

// write is read before the box takes its next row (which forgets it).
void PlanRun::end_attempt(int b, Ending ending, const QString& told, const Outcome* write) {
    Box& box = boxes_[size_t(b)];
    const int r = box.row;
    Row& row = rows_[size_t(r)];
    Attempt& a = attempts_[size_t(current_attempt_[size_t(b)])];
    a.end = QDateTime::currentDateTime();
    a.status = ending == Ending::Done ? Attempt::Status::Done : Attempt::Status::Failed;
    a.result = told;
    if (write && write->document) a.capcodes = enabled_capcodes(write->document->image);
    if (write) a.backup_file = write->backups.join("; ");
    save();
    box.last = a.result;
    box.no_answer = ending == Ending::NoAnswer;
    row.box = -1;
    switch (ending) {
        case Ending::Done:
            row.state = RowState::Done;
            ++done_now_;
            break;
        case Ending::Failed:
            // The pager is set aside; the row goes to the next pager on any
            // box, or is left for another run after its last try.
            ++failed_;
            ++row.failures;
            row.reason = a.result;
            box.set_aside = true;
            if (row.failures >= options_.tries) row.state = RowState::Failed;
            else requeue(r);
            break;
        case Ending::CutOff:
            // The pager did not get its row (set it aside); the row is
            // programmed again on the next pager, in this run or the next.
            row.reason = a.result;
            box.set_aside = true;
            requeue(r);
            break;
        case Ending::NoAnswer:
            // Not the pager's fault: it stays on the box, and the row waits.
            row.reason = a.result;
            requeue(r);
            break;
    }
    emit attempt_ended(r, b, ending);
    emit row_changed(r);
    box.phase = BoxPhase::Idle;
    // A box that does not answer leaves a run that goes on by itself; one
    // that waits for the technician offers the row again once the box is
    // seen to.
    if (box.no_answer && options_.no_wait) {
        box.row = -1;
        box.phase = BoxPhase::Finished;
        emit box_changed(b);
    } else {
        offer_next(b);
    }
    // A row given back goes to a box that had run out of rows.
    for (size_t other = 0; other < boxes_.size() && !queue_.empty() && !closing_; ++other) {
        const Box& x = boxes_[other];
        if (int(other) != b && x.phase == BoxPhase::Finished && !x.no_answer) offer_next(int(other));
    }
    check_finished();
}

void PlanRun::requeue(int r) {
    rows_[size_t(r)].state = RowState::Waiting;
    queue_.push_front(r);
}

void PlanRun::close() {
    if (closing_ || finished_) return;
    closing_ = true;
    for (size_t b = 0; b < boxes_.size(); ++b) {
        Box& box = boxes_[b];
        if (box.phase != BoxPhase::WaitingForPager) continue;
        // Its row waits for another run.
        rows_[size_t(box.row)].state = RowState::Waiting;
        rows_[size_t(box.row)].box = -1;
        emit row_changed(box.row);
        box.row = -1;
        box.phase = BoxPhase::Finished;
        emit box_changed(int(b));
    }
    check_finished();
}

void PlanRun::stop() {
    if (stopping_ || finished_) return;
    stopping_ = true;
    for (size_t b = 0; b < boxes_.size(); ++b)
        if (boxes_[b].phase == BoxPhase::Writing || boxes_[b].phase == BoxPhase::Verifying)
            programmers_[b]->stop();
    close();
}

bool PlanRun::save() {
    if (options_.results_path.isEmpty()) return true;
    const auto why = write_results(options_.results_path, attempts_);
    if (!why) return true;
    problem_ = *why;
    emit problem_found();
    // No further pager without its record; those on the boxes finish.
    close();
    return false;
}

void PlanRun::check_finished() {
    if (finished_) return;
    for (const Box& box : boxes_)
        if (box.phase == BoxPhase::Writing || box.phase == BoxPhase::Verifying) return;
    // With pagers still to program, a box waiting for one keeps the run going.
    const bool waiting = std::any_of(boxes_.begin(), boxes_.end(),
                                     [](const Box& b) { return b.phase == BoxPhase::WaitingForPager; });
    if (waiting) return;
    finished_ = true;
    emit run_finished();
}

}  // namespace vx
