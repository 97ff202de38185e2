// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan store of one computer: the results file beside the plan, one
// line per attempt, rewritten whole after every change so that a run
// killed at any moment never loses or spoils a finished pager's record.
// While a run holds the file, no other run can: an advisory lock on a lock
// file beside it (PLAN.results.csv.lock) is taken for the whole run and
// released by the system when the process ends, however it ends.

#include <QMutex>
#include <deque>
#include <memory>
#include <variant>

#include "core/files/batch_results.h"
#include "core/files/file_lock.h"
#include "core/plan/plan_store.h"

namespace vx {

struct Plan;
struct Document;

class FileStore : public PlanStore {
public:
    /// Opens the results at path for a run of the plan over the base: the
    /// lock taken, the attempts kept there read and checked against the
    /// plan, and saved again, so that the file is known to take the record
    /// before any pager is programmed. tries: failed pagers after which a
    /// row is left for another run. Or why the run cannot keep its record
    /// there (another run holds it, it cannot be read, it is of another
    /// plan, it cannot be written).
    /// base_name says which base it is ("base.tbl"), for the record.
    static std::variant<std::unique_ptr<FileStore>, StoreError> open(const Plan& plan, const Document& base,
                                                                    const QString& base_name, const QString& path,
                                                                    int tries = 3);

    /// The lock file beside a results file.
    static QString lock_path(const QString& results_path);

    QString path() const { return path_; }

    std::optional<Claim> take(const QString& box) override { return take(box, false); }
    std::optional<Claim> take(const QString& box, bool others_free) override;
    StoreStatus mark_writing(const Claim& claim) override;
    StoreStatus end_attempt(const Claim& claim, const AttemptRecord& record) override;
    StoreStatus give_back(const Claim& claim) override;
    StoreStatus settle(const Claim& claim, Settlement how, const QString& note) override;
    StoreStatus give_up(int row, const QString& note) override;
    StoreStatus redo(int row, const QString& note) override;
    std::vector<RowView> rows() const override;
    RowView row(int r) const override;

private:
    struct Row {
        int number = 0;
        QString label;
        RowStatus status = RowStatus::Waiting;
        QString box;
        /// The claim that holds it (0: none).
        qint64 token = 0;
        int failures = 0;
        QString reason;
        /// The box its last pager failed on: it goes there again only when
        /// no other box is free.
        QString failed_on;
        /// Its values of the plan's kept columns.
        QStringList kept;
        /// Its attempts in the record, oldest first; the last is the open
        /// one while it is being written or in doubt.
        std::vector<int> attempts;
    };

    FileStore(QString path, std::unique_ptr<FileLock> lock, int tries)
        : path_(std::move(path)), lock_(std::move(lock)), tries_(tries) {}
    /// Renames the rows of a record kept before rows were named by their
    /// row in the spreadsheet; false when one names no line of the plan.
    bool renumber(const Plan& plan);
    /// The row the claim holds, or why the claim holds none.
    std::variant<Row*, StoreError> held(const Claim& claim, RowStatus status);
    StoreStatus save();
    Attempt& open_attempt(const Row& row) { return attempts_[size_t(row.attempts.back())]; }
    /// Ends the row's open attempt (a row in doubt settled), saved; on an
    /// error the attempt stays open.
    StoreStatus close_open_attempt(Row& row, Attempt::Status status, const QString& note);
    /// Row r when it stands in that status, or why not ("row %1 is not done").
    std::variant<Row*, StoreError> row_in(int r, RowStatus status, const QString& otherwise);
    void requeue(int r);
    RowView view(const Row& row) const;

    const QString path_;
    const std::unique_ptr<FileLock> lock_;
    const int tries_;
    mutable QMutex mutex_;
    std::vector<Attempt> attempts_;
    QStringList kept_columns_;
    QString base_name_, base_sha256_;
    std::vector<Row> rows_;
    std::deque<int> queue_;
    qint64 last_token_ = 0;
};

}  // namespace vx
