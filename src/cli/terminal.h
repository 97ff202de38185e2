// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the command line writes and reads: results and data on standard
// output, messages, questions and progress on standard error, answers on
// standard input. Tests put a recording terminal in its place.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/messages.h"
#include "link/transfers.h"

namespace vx::cli {

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual void out(const QString& text) = 0;
    /// Bytes as they are on standard output (a table file, JSON).
    virtual void out_bytes(const QByteArray& bytes) = 0;
    virtual void err(const QString& text) = 0;
    /// A line typed on standard input (without its end), or nothing at its end.
    virtual std::optional<QString> read_line() = 0;
    /// Everything left on standard input, byte for byte.
    virtual QByteArray read_all_input() = 0;
    /// Standard input and standard error are a person at a terminal.
    virtual bool input_is_terminal() const = 0;
    virtual bool error_is_terminal() const = 0;

    /// Keys as they are pressed (at a terminal one by one, without Enter;
    /// otherwise as the input's characters come), handed over while this
    /// thread's events run; end is called when the input ends. Until
    /// stop_keys().
    virtual void read_keys(std::function<void(QChar)> key, std::function<void()> end) = 0;
    virtual void stop_keys() = 0;

    /// Why standard output lost bytes (a full disk, a closed file), if it
    /// did: a table sent there is then not whole, and the command failed.
    virtual std::optional<QString> output_failure() const { return std::nullopt; }
    /// A line kept under the others on a terminal (how far the boxes are),
    /// drawn again after every line written; empty: none. Nothing where
    /// standard error is no terminal.
    virtual void status(const QString& line) { (void)line; }
};

/// The process's own standard streams.
class StdTerminal : public Terminal {
public:
    StdTerminal();
    void out(const QString& text) override;
    void out_bytes(const QByteArray& bytes) override;
    void err(const QString& text) override;
    std::optional<QString> read_line() override;
    QByteArray read_all_input() override;
    bool input_is_terminal() const override;
    bool error_is_terminal() const override;
    void read_keys(std::function<void(QChar)> key, std::function<void()> end) override;
    void stop_keys() override;
    std::optional<QString> output_failure() const override { return output_failure_; }
    void status(const QString& line) override;
    ~StdTerminal() override;

private:
    void write_err(const QByteArray& bytes);
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::optional<QString> output_failure_;
    QString status_;
    bool status_drawn_ = false;
};

/// The window's messages as lines on standard error. A question is asked
/// at the terminal when standard input is one; otherwise it is answered No,
/// or Yes with --yes, and the answer is told.
class TerminalProgress;

class TerminalMessages : public Messages {
public:
    /// prefix starts every line (the port, when several boxes work at once).
    TerminalMessages(Terminal& terminal, bool assume_yes, QString prefix = {})
        : terminal_(terminal), assume_yes_(assume_yes), prefix_(std::move(prefix)) {}
    void show(const QString& text, MsgIcon icon) override;
    bool ask_yes_no(const QString& text, MsgIcon icon) override;
    /// The bar whose line a message first ends.
    void set_progress(TerminalProgress* progress) { progress_ = progress; }

private:
    void end_bar();

    Terminal& terminal_;
    bool assume_yes_;
    QString prefix_;
    TerminalProgress* progress_ = nullptr;
};

/// A progress bar with the phase and the percentage on standard error, when
/// it is a terminal and not silenced; nothing otherwise.
class TerminalProgress : public ProgressSink {
public:
    TerminalProgress(Terminal& terminal, bool shown) : terminal_(terminal), shown_(shown) {}
    ~TerminalProgress() override { finish(); }

    void set_phase(const QString& text) override;
    void set_fill(BarFill) override {}
    void set_maximum(int maximum) override;
    void set_value(int value) override;
    int value() const override { return value_; }
    /// Ends the bar's line.
    void finish();

private:
    void draw();

    Terminal& terminal_;
    bool shown_;
    QString phase_;
    int maximum_ = 1, value_ = 0, drawn_percent_ = -1;
    bool drawing_ = false;
};

}  // namespace vx::cli
