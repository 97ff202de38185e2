// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands share: table files opened as File > Open opens them and
// saved whole, and the programmer boxes with the terminal's messages and
// progress bar.

#include <QString>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/boxes.h"
#include "link/programmer.h"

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
/// A table file opened as File > Open opens it, for a pager; nothing (told)
/// when it cannot be read, has the wrong length, or its frequency is
/// refused (the window would not write it).
std::optional<Document> open_document(Invocation& in, const QString& path);
/// Tells the messages an image's loading shows.
void tell(Terminal& t, const std::vector<Notice>& notices);

/// The programmer boxes on the command's --port options: each operation
/// runs on its box's thread while this thread answers the box's messages
/// and questions at the terminal and draws the progress bar; the box keeps
/// the safety net (a backup and a row of the programming log).
class LinkSession {
public:
    explicit LinkSession(Invocation& in);
    ~LinkSession();
    /// Whether the ports are usable; when not (SIM without --simulator),
    /// says why on standard error.
    bool usable() const;

    /// Every box the command names, in the order of its --port options.
    const std::vector<Programmer*>& boxes() const { return boxes_; }

    /// Starts an operation on each box (start returns false when it could
    /// not) and waits for all their outcomes, in the boxes' order. Each
    /// outcome is told as it ends: the progress bar ended, why a port would
    /// not open, an interruption, what the safety net could not keep.
    std::vector<Outcome> run(const std::function<bool(Programmer&)>& start);

    /// The exit status an outcome stands for: an interrupted operation
    /// exits as the signal asks (130, 143).
    int exit_code(const Outcome& outcome) const;
    /// The first failure's exit status, or success.
    int exit_code(const std::vector<Outcome>& outcomes) const;
    /// Whether SIGINT or SIGTERM came, and the exit status it asks for.
    bool interrupted() const { return interrupt_.exit_status() != 0; }
    int interrupt_status() const { return interrupt_.exit_status(); }

private:
    void told(const Outcome& o);

    Invocation& in_;
    InterruptGuard interrupt_;
    std::unique_ptr<Boxes> own_boxes_;
    std::vector<Programmer*> boxes_;
    std::vector<std::unique_ptr<TerminalMessages>> messages_;
    std::unique_ptr<TerminalProgress> progress_;
    QString problem_;
};

}  // namespace vx::cli
