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
    box.phase = BoxPhase::Writing;
    box.set_aside = false;
    Attempt a;
    a.plan_row = row.number;
    a.label = row.label;
    a.port = programmers_[size_t(b)]->port_name();
    a.start = QDateTime::currentDateTime();
    attempts_.push_back(a);
    current_attempt_[size_t(b)] = int(attempts_.size()) - 1;
    save();
    emit box_changed(b);
    const WriteRequest request{row_document(base_, row), options_.table_file, options_.backup_pager,
                               {row.label, row.number}};
    if (!programmers_[size_t(b)]->write(request)) end_attempt(b, false, "the box is busy", nullptr);
}

void PlanRun::on_outcome(int b, const Outcome& o) {
    Box& box = boxes_[size_t(b)];
    if (o.kind == OperationKind::Write && box.phase == BoxPhase::Writing) {
        if (!o.ok() || stopping_) return end_attempt(b, false, o.result, &o);
        written_[size_t(b)] = o;
        box.phase = BoxPhase::Verifying;
        emit box_changed(b);
        const PlanRow& row = plan_.rows[size_t(box.row)];
        const VerifyRequest request{o.document->image, options_.table_file, std::nullopt,
                                    {row.label, row.number}};
        if (!programmers_[size_t(b)]->verify(request)) end_attempt(b, false, "the box is busy", &o);
        return;
    }
    if (o.kind == OperationKind::Verify && box.phase == BoxPhase::Verifying) {
        const Outcome write = *written_[size_t(b)];
        end_attempt(b, o.ok(), write.result + " | " + o.result, &write);
    }
}

void PlanRun::end_attempt(int b, bool done, const QString& told, const Outcome* write) {
    Box& box = boxes_[size_t(b)];
    Row& row = rows_[size_t(box.row)];
    Attempt& a = attempts_[size_t(current_attempt_[size_t(b)])];
    a.end = QDateTime::currentDateTime();
    a.status = done ? Attempt::Status::Done : Attempt::Status::Failed;
    a.result = told;
    if (write && write->document) a.capcodes = enabled_capcodes(write->document->image);
    if (write) a.backup_file = write->backups.join("; ");
    save();
    box.last = a.result;
    if (done) {
        row.state = RowState::Done;
        ++done_now_;
    } else {
        // The pager is set aside; the row goes to the next pager on any box.
        ++failed_;
        ++row.failures;
        row.reason = a.result;
        box.set_aside = true;
        if (row.failures >= options_.tries || stopping_) {
            row.state = RowState::Failed;
        } else {
            row.state = RowState::Waiting;
            queue_.push_front(box.row);
        }
    }
    row.box = -1;
    emit row_changed(box.row);
    box.phase = BoxPhase::Idle;
    offer_next(b);
    check_finished();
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

void PlanRun::save() {
    if (options_.results_path.isEmpty()) return;
    if (const auto why = write_results(options_.results_path, attempts_)) {
        problem_ = *why;
        emit problem_found();
    }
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
