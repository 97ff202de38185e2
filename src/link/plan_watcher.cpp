// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_watcher.h"

#include "store/server_store.h"

namespace vx {

PlanWatcher::PlanWatcher(QString conninfo, qint64 plan_id, QObject* parent)
    : QObject(parent), conninfo_(std::move(conninfo)), plan_id_(plan_id) {
    qRegisterMetaType<QList<int>>();
    // The thread runs listen() until stop_ is set; the destructor sets it and then waits. Each
    // pass of the loop blocks for at most 250 ms in wait() or 100 ms in one sleep slice, so that
    // wait stays short.
    thread_.reset(QThread::create([this] { listen(); }));
    thread_->setObjectName("plan watch");
    thread_->start();
}

PlanWatcher::~PlanWatcher() {
    stop_ = true;
    thread_->wait();
}

void PlanWatcher::listen() {
    // Signals emitted here reach the watcher's own thread queued.
    std::unique_ptr<PlanWatch> watch;
    // Set while the server cannot be heard, so that lost is told only once per outage. When
    // hearing resumes, all_changed is told once, because events of that time may have been missed.
    bool lost_before = false;
    while (!stop_.load()) {
        if (!watch) {
            auto opened = PlanWatch::open(conninfo_, plan_id_);
            if (auto* e = std::get_if<StoreError>(&opened)) {
                if (!lost_before) emit lost(e->text);
                lost_before = true;
                // The one-second pause is slept in 100 ms slices, so a stop during it is seen
                // within one slice.
                for (int i = 0; i < 10 && !stop_.load(); ++i) QThread::msleep(100);
                continue;
            }
            watch = std::move(std::get<std::unique_ptr<PlanWatch>>(opened));
            // Whatever happened before it listened is read again.
            if (lost_before) emit all_changed();
            lost_before = false;
        }
        auto heard = watch->wait(250);
        if (auto* e = std::get_if<StoreError>(&heard)) {
            if (!lost_before) emit lost(e->text);
            lost_before = true;
            for (int i = 0; i < 10 && !stop_.load(); ++i) QThread::msleep(100);
            continue;
        }
        const PlanWatch::Heard& h = std::get<PlanWatch::Heard>(heard);
        // Either the server reports a gap, or a failed wait came before this one. Both cases make
        // every row suspect.
        if (h.missed || lost_before) {
            lost_before = false;
            emit all_changed();
        } else if (!h.rows.empty()) {
            emit rows_changed(QList<int>(h.rows.begin(), h.rows.end()));
        }
    }
}

}  // namespace vx
