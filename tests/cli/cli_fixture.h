// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line run in the test's own process: a recording terminal, the
// virtual clock, and the simulated programmer on port SIM.

#include <QTemporaryDir>
#include <deque>

#include "cli/cli.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/link_ports.h"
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
    bool error_is_terminal() const override { return false; }

    QString output, errors;
    QByteArray output_bytes, input_bytes;
    std::deque<QString> input;
};

struct CliRig {
    CliRig() {
        options.simulator = true;
        box().load_pager(start_document().image);
    }
    /// Runs "vx420 args..."; the exit status.
    int run(const QStringList& args) {
        terminal.output.clear();
        terminal.output_bytes.clear();
        terminal.errors.clear();
        return cli::run(args, context);
    }
    SimulatedProgrammer& box() { return ports.simulator(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    /// The lines written to standard error.
    QStringList told() const { return terminal.errors.split('\n', Qt::SkipEmptyParts); }

    QTemporaryDir dir;
    LinkOptions options;
    VirtualPump pump;
    LinkPorts ports{options, pump};
    RecordingTerminal terminal;
    cli::Context context{terminal, pump, &ports, dir.filePath("data")};
};

}  // namespace vx::test
