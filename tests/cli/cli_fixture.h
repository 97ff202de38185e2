// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line run in the test's own process: a recording terminal, the
// virtual clock, and the simulated programmer on port SIM.

#include <QTemporaryDir>
#include <QTimer>
#include <deque>

#include "cli/cli.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/boxes.h"
#include "link/simulated_programmer.h"
#include "support/recorders.h"

namespace vx::test {

class RecordingTerminal : public cli::Terminal {
public:
    void out(const QString& text) override { output += text; }
    void out_bytes(const QByteArray& bytes) override { output_bytes += bytes; }
    void err(const QString& text) override { errors += text; }
    std::optional<QString> read_line() override {
        if (input.empty()) return std::nullopt;
        QString l = input.front();
        input.pop_front();
        return l;
    }
    QByteArray read_all_input() override {
        QByteArray all = input_bytes;
        input_bytes.clear();
        return all;
    }
    bool input_is_terminal() const override { return false; }
    void read_keys(std::function<void(QChar)> key, std::function<void()> end) override {
        // The queued input, a character at a time, once events run; then its end.
        QString all;
        for (const QString& line : input) all += line;
        input.clear();
        QTimer::singleShot(0, [all, key, end] {
            for (QChar c : all) key(c);
            end();
        });
    }
    void stop_keys() override {}
    bool error_is_terminal() const override { return false; }
    std::optional<QString> output_failure() const override { return lost_output; }

    QString output, errors;
    /// Standard output lost bytes (a full disk) for this reason.
    std::optional<QString> lost_output;
    QByteArray output_bytes, input_bytes;
    std::deque<QString> input;
};

struct CliRig {
    CliRig() { box().load_pager(start_document().image); }
    /// Runs "vx420 args..."; the exit status.
    int run(const QStringList& args) {
        terminal.output.clear();
        terminal.output_bytes.clear();
        terminal.errors.clear();
        return cli::run(args, context);
    }
    SimulatedProgrammer& box() { return boxes.simulator(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    /// The lines written to standard error.
    QStringList told() const { return terminal.errors.split('\n', Qt::SkipEmptyParts); }

    QTemporaryDir dir;
    LinkOptions options{true, {}, 0};
    VirtualPump pump;
    Boxes boxes{options, pump, dir.filePath("data")};
    RecordingTerminal terminal;
    cli::Context context{terminal, pump, &boxes, dir.filePath("data")};
};

}  // namespace vx::test
