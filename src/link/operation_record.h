// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The safety net around one operation with the programmer: the messages
// the user saw on the way, a backup of the image it read or is about to
// write, and its row in the programming log. The window and the command
// line keep the same records.

#include <QElapsedTimer>
#include <QStringList>

#include "core/files/data_folder.h"
#include "core/messages.h"
#include "link/transfers.h"

namespace vx {

/// Passes messages on to the user and remembers their texts.
class HeardMessages : public Messages {
public:
    explicit HeardMessages(Messages& user) : user_(user) {}
    void show(const QString& text, MsgIcon icon) override;
    bool ask_yes_no(const QString& text, MsgIcon icon) override;
    QStringList texts;

private:
    Messages& user_;
};

class OperationRecord {
public:
    /// folder keeps the backups, log the row; either may be null: then it
    /// is not kept.
    OperationRecord(DataFolder* folder, ProgrammingLog* log, QString operation, QString port, Messages& user);

    /// The messages to show the user through, so that the log has them.
    Messages& messages() { return heard_; }
    /// The pager of a plan the operation is about, for its log row.
    void set_plan(const QString& label, int row, const QString& plan = {}, const QString& record = {}) {
        label_ = label;
        plan_row_ = row;
        plan_ = plan;
        record_ = record;
    }
    /// The box is simulated: its rows say rehearsal.
    void set_rehearsal(bool rehearsal) { rehearsal_ = rehearsal; }
    /// Keeps a backup of a table image (PC characters) for this operation,
    /// named after it or after what it holds ("before-write").
    void backup(const ConfigImage& image, const QString& kind = {});
    QString operation() const { return operation_; }
    /// What the user was told and asked, in order.
    QStringList heard() const { return heard_.texts; }
    /// The backups kept, if any, in the order they were made.
    QStringList backup_paths() const { return backup_paths_; }
    /// Appends the operation's log row: its outcome, the pager's texts, the
    /// image's capcodes and frequency, the table file, the backup, the time
    /// it took; details are added to the result ("Verify Error: ...").
    /// image is the configuration concerned, when there is one.
    void finish(const TransferEnd* end, const ConfigImage* image, const QString& table_file,
                const QString& details = {});
    /// The operation's result as its log row gives it: what the user was
    /// told on one line, "interrupted" when it was, and the details.
    QString result(const TransferEnd* end, const QString& details = {}) const;
    /// Why a backup or the log row could not be kept (to tell the user).
    QStringList problems() const { return problems_; }

private:
    DataFolder* folder_;
    ProgrammingLog* log_;
    QString operation_, port_;
    HeardMessages heard_;
    QStringList backup_paths_;
    QStringList problems_;
    QString label_;
    int plan_row_ = 0;
    QString plan_, record_;
    bool rehearsal_ = false;
    QElapsedTimer clock_;
};

}  // namespace vx
