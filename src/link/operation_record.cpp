// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operation_record.h"

#include <QFileInfo>

#include "core/catalogue/field_catalogue.h"
#include "core/catalogue/field_values.h"
#include "core/codings/firmware_version.h"

namespace vx {

void HeardMessages::show(const QString& text, MsgIcon icon) {
    // The text is kept before it is passed on, so heard() lists texts in the order they were
    // shown.
    texts << text;
    user_.show(text, icon);
}

bool HeardMessages::ask_yes_no(const QString& text, MsgIcon icon) {
    const bool yes = user_.ask_yes_no(text, icon);
    // The answer is noted after the text, e.g. "Overwrite the pager? [Yes]".
    texts << text + (yes ? " [Yes]" : " [No]");
    return yes;
}

OperationRecord::OperationRecord(DataFolder* folder, ProgrammingLog* log, QString operation, QString port,
                                 Messages& user)
    : folder_(folder), log_(log), operation_(std::move(operation)), port_(std::move(port)), heard_(user) {
    // The timer starts with the record, so the log row's duration counts from here, not from the
    // first exchange.
    clock_.start();
}

void OperationRecord::backup(const ConfigImage& image, const QString& kind) {
    if (!folder_) return;
    // An empty kind falls back to the operation's name.
    const DataFolder::Backup b = folder_->save_backup(image, kind.isEmpty() ? operation_ : kind);
    // A backup that fails does not stop anything; its error only goes to problems_ for the caller
    // to tell.
    if (b.ok())
        backup_paths_ << b.path;
    else
        problems_ << b.error;
}

QString OperationRecord::result(const TransferEnd* end, const QString& details) const {
    // A copy, so "interrupted" is never added to heard_.texts.
    QStringList said = heard_.texts;
    if (end && end->status == TransferStatus::Interrupted) said << "interrupted";
    // Example: texts "Check\r\ncable" and "Read Sucess!" with an interrupted end give "Check cable
    // | Read Sucess! | interrupted"; the CRLF becomes a space so the result stays one line.
    QString text = said.join(" | ").replace("\r\n", " ");
    if (!details.isEmpty()) text += ": " + details;
    return text;
}

void OperationRecord::finish(const TransferEnd* end, const ConfigImage* image,
                             const QString& table_file, const QString& details) {
    // Without a log nothing is recorded and problems_ is left as it is.
    if (!log_) return;
    LogRow row;
    row.when = QDateTime::currentDateTime();
    row.operation = operation_;
    row.port = port_;
    row.result = result(end, details);
    if (end) {
        if (end->version)
            row.firmware = end->version->text();
        row.type_text = device_text(end->type_text).trimmed();
    }
    if (image) {
        row.capcodes = enabled_capcodes(*image);
        if (const Field* f = find_field("frequency.receive"))
            row.frequency = QString::fromStdString(show_value(*f, *image));
    }
    // The table as a full path: a log row must say which file, wherever the
    // command was typed.
    row.table_file = table_file.isEmpty() ? table_file : QFileInfo(table_file).absoluteFilePath();
    row.backup_file = backup_paths_.join("; ");
    // Milliseconds since the constructor started clock_.
    row.duration_ms = clock_.elapsed();
    row.label = label_;
    row.plan_row = plan_row_;
    row.plan = plan_;
    row.record = record_;
    row.rehearsal = rehearsal_;
    // A row that cannot be appended is lost; only its error is kept, in problems_.
    if (auto error = log_->append(row)) problems_ << *error;
}

}  // namespace vx
