// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_run.h"

#include <algorithm>

#include "link/programmer.h"

namespace vx {

PlanRun::PlanRun(Plan plan, Document base, std::shared_ptr<PlanStore> store, std::vector<Programmer*> boxes,
                 Options options, QObject* parent)
    : QObject(parent),
      plan_(std::move(plan)),
      base_(std::move(base)),
      store_(std::move(store)),
      programmers_(std::move(boxes)),
      options_(std::move(options)),
      rows_(store_->rows()),
      boxes_(programmers_.size()),
      claims_(programmers_.size()) {
    for (size_t b = 0; b < programmers_.size(); ++b) {
        connect(programmers_[b], &Programmer::finished, this,
                [this, b](const Outcome& o) { on_outcome(int(b), o); });
        connect(programmers_[b], &Programmer::step_changed, this,
                [this, b](OperationKind step) { on_step(int(b), step); });
        connect(programmers_[b], &Programmer::record_waiting, this,
                [this, b](const QString& why) { emit record_waits(int(b), why); });
        own_logs_.push_back(programmers_[b]->log());
        if (options_.log) programmers_[b]->set_log(options_.log);
    }
    if (options_.renew_ms > 0) {
        renewal_ = new QTimer(this);
        connect(renewal_, &QTimer::timeout, this, &PlanRun::renew_waiting);
        renewal_->start(options_.renew_ms);
    }
}

PlanRun::~PlanRun() {
    // Rows taken and not begun go back for another run.
    for (const auto& claim : claims_)
        if (claim) store_->give_back(*claim);
    for (size_t b = 0; b < programmers_.size(); ++b)
        if (options_.log && !programmers_[b]->busy()) programmers_[b]->set_log(own_logs_[b]);
}

int PlanRun::done() const {
    return int(std::count_if(rows_.begin(), rows_.end(), [](const RowView& r) { return r.status == RowStatus::Done; }));
}

std::vector<int> PlanRun::in_doubt() const {
    std::vector<int> out;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].status == RowStatus::InDoubt) out.push_back(int(r));
    return out;
}

bool PlanRun::no_box_answers() const {
    return std::all_of(boxes_.begin(), boxes_.end(), [](const Box& b) { return b.no_answer; });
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

void PlanRun::refresh_row(int r) {
    if (r < 0) return;
    rows_[size_t(r)] = store_->row(r);
    emit row_changed(r);
}

void PlanRun::set_phase(int b, BoxPhase phase) {
    if (boxes_[size_t(b)].phase == phase) return;
    boxes_[size_t(b)].phase = phase;
    emit box_changed(b);
}

bool PlanRun::stopped(int b) const {
    const Box& box = boxes_[size_t(b)];
    return box.suspect || box.no_answer || box.out;
}

void PlanRun::offer_next(int b) {
    Box& box = boxes_[size_t(b)];
    // Another box of the run may take rows: a row whose pager failed here
    // goes to it rather than straight back to this box.
    bool others = false;
    for (size_t c = 0; c < boxes_.size(); ++c) others = others || (int(c) != b && !stopped(int(c)));
    const std::optional<Claim> claim =
        closing_ || stopped(b) ? std::nullopt : store_->take(programmers_[size_t(b)]->port_name(), others);
    if (!claim) {
        box.row = -1;
        box.in_doubt = false;
        if (!closing_) {
            if (const StoreStatus why = store_->take_failure()) {
                if (bear_unreachable(*why)) {
                    box.store_unreachable = why->text;
                    return wait_for_rows(b);
                }
            } else {
                unreachable_since_.invalidate();
                box.store_unreachable.clear();
                if (options_.shared && rows_in_work()) return wait_for_rows(b);
            }
        }
        if (box.phase != BoxPhase::Finished) set_phase(b, BoxPhase::Finished);
        return;
    }
    unreachable_since_.invalidate();
    box.store_unreachable.clear();
    claims_[size_t(b)] = claim;
    box.row = claim->row;
    box.in_doubt = claim->in_doubt;
    refresh_row(box.row);
    set_phase(b, BoxPhase::WaitingForPager);
    if (options_.no_wait) begin(b);
}

void PlanRun::wait_for_rows(int b) {
    if (boxes_[size_t(b)].phase != BoxPhase::WaitingForRows) set_phase(b, BoxPhase::WaitingForRows);
    QTimer::singleShot(options_.poll_ms, this, [this, b] {
        if (boxes_[size_t(b)].phase != BoxPhase::WaitingForRows) return;
        offer_next(b);
        check_finished();
    });
}

bool PlanRun::rows_in_work() {
    rows_ = store_->rows();
    return std::any_of(rows_.begin(), rows_.end(), [](const RowView& r) {
        return r.status == RowStatus::Taken || r.status == RowStatus::Writing || r.reading_back;
    });
}

bool PlanRun::bear_unreachable(const StoreError& e) {
    if (e.kind == StoreError::Kind::Unreachable && options_.shared) {
        if (!unreachable_since_.isValid()) unreachable_since_.start();
        if (unreachable_since_.elapsed() < options_.patience_ms) return true;
    }
    // No further pager without its record; those on the boxes finish.
    if (!store_failure_) {
        store_failure_ = e;
        emit problem_found();
    }
    close();
    return false;
}

void PlanRun::renew_waiting() {
    for (size_t b = 0; b < boxes_.size(); ++b) {
        if (boxes_[b].phase != BoxPhase::WaitingForPager || !claims_[b]) continue;
        const StoreStatus why = store_->renew(*claims_[b]);
        // A lease that ran out (the server was out of reach longer than
        // it): the row went back, and this box takes the next.
        if (why && why->kind == StoreError::Kind::Refused) {
            claims_[b].reset();
            const int r = boxes_[b].row;
            boxes_[b].row = -1;
            refresh_row(r);
            offer_next(int(b));
        }
    }
}

void PlanRun::offer_to_finished() {
    for (size_t b = 0; b < boxes_.size() && !closing_; ++b)
        if (boxes_[b].phase == BoxPhase::Finished && !stopped(int(b))) offer_next(int(b));
}

void PlanRun::start_box(int b) {
    if (b < 0 || b >= int(boxes_.size())) return;
    Box& box = boxes_[size_t(b)];
    if (box.phase == BoxPhase::WaitingForPager) return begin(b);
    if (box.phase != BoxPhase::Finished || !stopped(b) || closing_) return;
    // Seen to by the technician: it takes rows again.
    put_back(b);
}

void PlanRun::begin(int b) {
    Box& box = boxes_[size_t(b)];
    const PlanRow& row = plan_.rows[size_t(box.row)];
    PlanRowRequest request;
    request.store = store_;
    request.claim = *claims_[size_t(b)];
    request.write = {row_document(base_, row), options_.table_file, options_.backup_pager,
                     {row.label, row.number, options_.plan_name, options_.record}};
    request.verify = options_.verify_again;
    request.renew_ms = options_.renew_ms;
    request.record_patience_ms = options_.shared ? options_.patience_ms : 0;
    if (!programmers_[size_t(b)]->program_row(request)) return;  // busy with another operation: it waits
    box.set_aside = false;
    box.no_answer = false;
    box.settled.clear();
    // The last pager has left the box: its tile shows the next one.
    box.last_row = -1;
    box.last_end.reset();
    set_phase(b, box.in_doubt ? BoxPhase::Reading : BoxPhase::Writing);
}

void PlanRun::on_step(int b, OperationKind step) {
    const BoxPhase phase = step == OperationKind::Read    ? BoxPhase::Reading
                           : step == OperationKind::Write ? BoxPhase::Writing
                                                          : BoxPhase::Verifying;
    if (phase == BoxPhase::Writing) refresh_row(boxes_[size_t(b)].row);  // now marked writing
    set_phase(b, phase);
}

void PlanRun::on_outcome(int b, const Outcome& o) {
    if (o.kind != OperationKind::PlanRow || !o.plan) return;
    Box& box = boxes_[size_t(b)];
    const PlanRowEnd& end = *o.plan;
    const int r = box.row;
    claims_[size_t(b)].reset();
    box.settled = end.settle_note;
    refresh_row(r);
    // A claim lost before anything went to the pager (its lease ran out,
    // the server could not be reached to mark it): nothing was written, and
    // the row is the store's again. The box goes on with the next.
    const bool lost_before_write = end.store_error && !end.marked && !end.settled;
    bool waits_for_store = false;
    if (lost_before_write && end.store_error->kind == StoreError::Kind::Refused && options_.shared) {
        box.last = end.store_error->text;
    } else if (lost_before_write && end.store_error->kind == StoreError::Kind::Unreachable) {
        box.last = end.store_error->text;
        waits_for_store = bear_unreachable(*end.store_error);
    } else if (end.store_error) {
        // No further pager without its record; those on the boxes finish.
        store_failure_ = end.store_error;
        emit problem_found();
        close();
    }
    if (end.end && !end.store_error) {
        box.last = end.record.result;
        box.no_answer = *end.end == AttemptEnd::NoAnswer;
        box.last_row = r;
        box.last_end = *end.end;
        switch (*end.end) {
            case AttemptEnd::Done:
                ++done_now_;
                ++box.passed;
                box.failures_in_a_row = 0;
                break;
            case AttemptEnd::Failed:
                ++failed_;
                ++box.failed;
                failures_.push_back({r, b, end.record.result});
                box.set_aside = true;
                // Pager after pager failing on one box: the box, its cradle
                // or its cable, not the pagers.
                box.suspect = ++box.failures_in_a_row >= failures_before_stop;
                break;
            case AttemptEnd::CutOff:
                box.set_aside = true;
                // A pager cut off (an interrupt, the owner going away): the
                // whole run stops, and no box takes another pager.
                stop();
                break;
            case AttemptEnd::NoAnswer: break;
        }
        emit attempt_ended(r, b, *end.end);
    } else if (!end.marked && !end.settled && !end.store_error) {
        // Reading a row in doubt back failed: it stays in doubt, this box's.
        box.last = o.result + (o.open_error.isEmpty() ? QString() : " (" + o.open_error + ")");
        box.no_answer = o.status == TransferStatus::BoardNotFound;
        if (o.status == TransferStatus::Interrupted) stop();
    }
    box.phase = BoxPhase::Idle;
    // A box that does not answer, or that failed pagers one after the
    // other, takes no rows until the technician has seen to it and starts
    // it again (unattended, never): its row went back for the other boxes.
    // A pager that could not be read back, unattended, is not tried again
    // and again.
    const bool read_failed = box.in_doubt && !end.settled && !end.store_error;
    const bool failed_here = end.end && *end.end == AttemptEnd::Failed && !end.store_error;
    if (waits_for_store) {
        box.row = -1;
        box.store_unreachable = end.store_error->text;
        wait_for_rows(b);
    } else if (stopped(b) || (options_.no_wait && read_failed)) {
        box.row = -1;
        set_phase(b, BoxPhase::Finished);
    } else if (failed_here && options_.shared && !closing_) {
        // The failed row is for the next pager at another box first: the
        // boxes waiting for rows here are offered it now, those of the
        // other stations find it when they ask; this box asks after them.
        box.row = -1;
        for (size_t other = 0; other < boxes_.size(); ++other)
            if (int(other) != b && boxes_[other].phase == BoxPhase::WaitingForRows) offer_next(int(other));
        wait_for_rows(b);
    } else {
        offer_next(b);
    }
    offer_to_finished();
    check_finished();
}

StoreStatus PlanRun::redo(int r) {
    if (auto e = store_->redo(r, "replaced: the row goes to a new pager")) return e;
    refresh_row(r);
    // A run that had ended takes up its boxes again for the row.
    if (finished_ && !closing_) finished_ = false;
    offer_to_finished();
    check_finished();
    return std::nullopt;
}

StoreStatus PlanRun::give_up(int r) {
    if (auto e = store_->give_up(r, "in doubt: its pager was set aside unread")) return e;
    refresh_row(r);
    offer_to_finished();
    check_finished();
    return std::nullopt;
}

void PlanRun::take_out(int b) {
    if (b < 0 || b >= int(boxes_.size()) || boxes_[size_t(b)].out) return;
    Box& box = boxes_[size_t(b)];
    box.out = true;
    if (box.phase == BoxPhase::WaitingForPager) {
        // Its row goes back, to the next box that takes one.
        if (claims_[size_t(b)]) store_->give_back(*claims_[size_t(b)]);
        claims_[size_t(b)].reset();
        const int r = box.row;
        box.row = -1;
        refresh_row(r);
        box.phase = BoxPhase::Finished;
        offer_to_finished();
    }
    emit box_changed(b);
    check_finished();
}

void PlanRun::put_back(int b) {
    if (b < 0 || b >= int(boxes_.size()) || !stopped(b)) return;
    Box& box = boxes_[size_t(b)];
    box.out = box.suspect = box.no_answer = false;
    box.failures_in_a_row = 0;
    box.set_aside = false;
    if (box.phase == BoxPhase::Finished && !closing_ && !finished_) offer_next(b);
    emit box_changed(b);
    check_finished();
}

void PlanRun::reread(const QList<int>& rows) {
    if (!rows.isEmpty()) {
        for (int r : rows)
            if (r >= 0 && r < int(rows_.size())) refresh_row(r);
        return;
    }
    rows_ = store_->rows();
    for (size_t r = 0; r < rows_.size(); ++r) emit row_changed(int(r));
}

void PlanRun::close() {
    if (closing_ || finished_) return;
    closing_ = true;
    for (size_t b = 0; b < boxes_.size(); ++b) {
        Box& box = boxes_[b];
        if (box.phase == BoxPhase::WaitingForRows) {
            box.row = -1;
            set_phase(int(b), BoxPhase::Finished);
            continue;
        }
        if (box.phase != BoxPhase::WaitingForPager) continue;
        // Its row waits for another run.
        if (claims_[b]) store_->give_back(*claims_[b]);
        claims_[b].reset();
        const int r = box.row;
        box.row = -1;
        refresh_row(r);
        set_phase(int(b), BoxPhase::Finished);
    }
    check_finished();
}

void PlanRun::stop() {
    if (stopping_ || finished_) return;
    stopping_ = true;
    for (size_t b = 0; b < boxes_.size(); ++b) {
        const BoxPhase p = boxes_[b].phase;
        if (p == BoxPhase::Reading || p == BoxPhase::Writing || p == BoxPhase::Verifying) programmers_[b]->stop();
    }
    close();
}

void PlanRun::check_finished() {
    if (finished_) return;
    for (const Box& box : boxes_)
        if (box.phase == BoxPhase::Reading || box.phase == BoxPhase::Writing || box.phase == BoxPhase::Verifying ||
            box.phase == BoxPhase::Idle || box.phase == BoxPhase::WaitingForRows)
            return;
    // With pagers still to program, a box waiting for one keeps the run going.
    const bool waiting = std::any_of(boxes_.begin(), boxes_.end(),
                                     [](const Box& b) { return b.phase == BoxPhase::WaitingForPager; });
    if (waiting) return;
    // So does a box taken out while rows wait for it to be put back.
    const bool out = std::any_of(boxes_.begin(), boxes_.end(), [](const Box& b) { return b.out; });
    const bool rows_wait = std::any_of(rows_.begin(), rows_.end(), [](const RowView& r) {
        return r.status == RowStatus::Waiting || r.status == RowStatus::InDoubt;
    });
    if (out && rows_wait && !closing_) return;
    finished_ = true;
    emit run_finished();
}

}  // namespace vx
