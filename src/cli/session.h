// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands share: table files opened as File > Open opens them and
// saved whole, and a link to the programmer with the terminal's messages
// and progress bar.

#include <QString>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/link_ports.h"
#include "link/operation_record.h"
#include "link/programmer_link.h"

namespace vx::cli {

/// What a table file of another length than 4106 bytes gets: a warning
/// (its missing bytes read as 0x00, its excess is ignored, as Open takes it)
/// or, where a pager is concerned, a refusal.
enum class SizeRule { Warn, Refuse };

/// A table file's image, or nothing (told) when it cannot be read, is of
/// another model, or has a length the rule refuses.
std::optional<ConfigImage> read_table(Invocation& in, const QString& path,
                                      SizeRule rule = SizeRule::Warn);
/// Writes a table file whole, or to standard output for "-"; false (told)
/// when it cannot be written.
bool save_table(Invocation& in, const QString& path, const ConfigImage& image);
/// Tells the messages an image's loading shows.
void tell(Terminal& t, const std::vector<Notice>& notices);

/// The programmer on the command's --port, and the safety net of each
/// operation with it (a backup and a row of the programming log).
class LinkSession {
public:
    explicit LinkSession(Invocation& in);
    /// Whether the port is usable; when not (SIM without --simulator), says
    /// why on standard error.
    bool usable() const;
    TerminalProgress& progress() { return progress_; }

    /// One operation: its record, and the link that tells the user through it.
    struct Operation {
        Operation(DataFolder* folder, const QString& name, const QString& port, Messages& user,
                  SerialLink& serial, LinkState& state, Pump& pump)
            : record(folder, name, port, user), link(serial, state, pump, record.messages()) {}
        OperationRecord record;
        ProgrammerLink link;  // tells the user through the record
    };
    std::unique_ptr<Operation> begin(const QString& operation);
    /// Ends the progress bar and appends the operation's row; an
    /// interrupted operation says so.
    void end(Operation& op, const TransferEnd& result, const ConfigImage* image,
             const QString& table_file, const QString& details = {});
    /// The exit status an outcome stands for: an interrupted operation
    /// exits as the signal asks (130, 143).
    int exit_code(const TransferEnd& result) const;

private:
    Invocation& in_;
    InterruptGuard interrupt_;
    std::unique_ptr<LinkPorts> own_ports_;
    LinkPorts* ports_ = nullptr;
    LinkState state_;
    TerminalMessages messages_;
    TerminalProgress progress_;
    std::unique_ptr<DataFolder> folder_;
    QString problem_;
};

}  // namespace vx::cli
