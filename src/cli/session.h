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
#include "link/programmer_link.h"

namespace vx::cli {

/// A table file's image, or nothing (told) when it cannot be read or is of
/// another model.
std::optional<ConfigImage> read_table(Invocation& in, const QString& path);
/// Writes a table file whole; false (told) when it cannot be written.
bool save_table(Invocation& in, const QString& path, const ConfigImage& image);
/// Tells the messages an image's loading shows.
void tell(Terminal& t, const std::vector<Notice>& notices);

/// The programmer on the command's --port.
class LinkSession {
public:
    explicit LinkSession(Invocation& in);
    /// Empty when the port is usable; else why not (SIM without --simulator).
    QString problem() const { return problem_; }
    ProgrammerLink& link() { return *link_; }
    TerminalProgress& progress() { return progress_; }
    /// The operation's closing message (if any) on its own line.
    void tell(const QString& message);

private:
    Invocation& in_;
    std::unique_ptr<LinkPorts> own_ports_;
    LinkState state_;
    TerminalMessages messages_;
    TerminalProgress progress_;
    std::unique_ptr<ProgrammerLink> link_;
    QString problem_;
};

}  // namespace vx::cli
