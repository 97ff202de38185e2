// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan's events as Qt signals: the server tells every change of a plan's
// rows (NOTIFY), heard here on a connection and a thread of its own, and
// told on the thread that made the watcher. A live view (the terminal's
// `plan status --watch`, a window's view of the other stations) reads the
// rows again when they change. A dropped connection is made again and
// LISTENs again; what was missed meanwhile is told as everything changed.

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

#include "core/plan/plan_store.h"

namespace vx {

class PlanWatcher : public QObject {
    Q_OBJECT
public:
    /// Starts listening for the events of the plan (by its id on the
    /// server); the first signal may come at once.
    PlanWatcher(QString conninfo, qint64 plan_id, QObject* parent = nullptr);
    ~PlanWatcher() override;

signals:
    /// These rows (indexes into the plan) changed.
    void rows_changed(const QList<int>& rows);
    /// Events may have been missed (the connection was made again): every
    /// row is to be read again.
    void all_changed();
    /// The server cannot be heard (it is asked again): why.
    void lost(const QString& why);

private:
    void listen();

    const QString conninfo_;
    const qint64 plan_id_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<QThread> thread_;
};

}  // namespace vx
