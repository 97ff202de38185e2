// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands share: table files opened as File > Open opens them and
// saved whole, and a link to the programmer with the terminal's messages
// and progress bar.

#include <QString>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/link_ports.h"
#include "link/operation_record.h"
#include "link/programmer_link.h"

namespace vx::cli {

/// A table file's image, or nothing (told) when it cannot be read or is of
/// another model.
std::optional<ConfigImage> read_table(Invocation& in, const QString& path);
/// Writes a table file whole; false (told) when it cannot be written.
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
    /// Ends the progress bar and appends the operation's row.
    void end(Operation& op, const TransferEnd& result, const ConfigImage* image,
             const QString& table_file, const QString& details = {});

private:
    Invocation& in_;
    std::unique_ptr<LinkPorts> own_ports_;
    LinkPorts* ports_ = nullptr;
    LinkState state_;
    TerminalMessages messages_;
    TerminalProgress progress_;
    std::unique_ptr<DataFolder> folder_;
    QString problem_;
};

}  // namespace vx::cli
