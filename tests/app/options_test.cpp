// SPDX-License-Identifier: GPL-3.0-or-later
// The program's options answer on a terminal without a display: help, the
// version and a wrong option print their text and exit before any window
// system is asked for.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/loading.h"
#include "support/files.h"

namespace vx::test {
namespace {

struct Outcome {
    int exit_code;
    QString out, err;
};

// The program as it runs over SSH: no display, and the window system
// forced to `platform` (none when empty; xcb would abort without a display),
// started in `folder` (the test's own when empty).
Outcome run(const QStringList& args, const QString& platform = "xcb", const QString& folder = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) env.insert("QT_QPA_PLATFORM", platform);
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(VX420_BINARY, args);
    EXPECT_TRUE(p.waitForFinished(20000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(Options, HelpAndVersionNeedNoDisplay) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: vx420 [options]")) << help.out.toStdString();
    for (const char* option : {"--simulator", "--port <PATH>", "--version"})
        EXPECT_TRUE(help.out.contains(option)) << option;

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "vx420 1.08\n");
}

TEST(Options, AWrongOptionIsToldWithoutADisplay) {
    const struct {
        QStringList args;
        const char* told;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--port"}, "Missing value after '--port'"},
        {{"--simulator", "stray"}, "unexpected argument 'stray'"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.told;
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// "vx420 --simulator read -o f.tbl" puts the command after an option, so
// the window's parser gets it; the message says the command comes first,
// and the help names every command, the batch included.
TEST(Options, ACommandAfterAnOptionIsToldToComeFirst) {
    for (const QStringList& args : {QStringList{"--simulator", "read", "-o", "f.tbl"},
                                    QStringList{"--simulator", "batch"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains("A command comes first: vx420 " + args[1] + " [options]"))
            << r.err.toStdString();
    }
    EXPECT_FALSE(run({"--bogus"}).err.contains("comes first"));
    EXPECT_TRUE(run({"--help"}).out.contains(
        "ports, info, read, write, verify, batch, show, diff, export, import, fields"));
}

TEST(Options, QtsOwnWindowOptionsArePassedOver) {
    const Outcome r = run({"-platform", "offscreen", "--version"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "vx420 1.08\n");
}

// "--port --help" forgot the port: the parser would take "--help" for it
// (and the window would offer a port named "--help"). The window's options
// and the commands' alike refuse it before anything runs.
TEST(Options, AnOptionIsNotTakenForAnOptionsValue) {
    const struct {
        QStringList args;
        const char* told;
    } cases[] = {
        {{"--port", "--help"}, "Missing value after '--port': '--help' is an option."},
        {{"--simulator", "--port", "--port", "/dev/ttyUSB0"},
         "Missing value after '--port': '--port' is an option."},
        {{"info", "--port", "--help"}, "Missing value after '--port': '--help' is an option."},
        {{"read", "--port", "SIM", "-o", "--yes"}, "Missing value after '-o': '--yes' is an option."},
        {{"import", "-", "--output", "-x"}, "Missing value after '--output': '-x' is an option."},
        {{"write", "t.tbl", "--port", "SIM", "--repeat", "--increase", "--quiet"},
         "Missing value after '--increase': '--quiet' is an option."},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.told;
        EXPECT_TRUE(r.err.startsWith(QString("vx420: ") + c.told)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// A dash alone stands for standard input or output, and a value joined to
// its option with "=" is taken as written, dash or not.
TEST(Options, ADashAloneAndAJoinedValueAreValues) {
    const Outcome window = run({"--port", "-", "--version"});
    EXPECT_EQ(window.exit_code, 0) << window.err.toStdString();
    EXPECT_EQ(window.out, "vx420 1.08\n");

    QTemporaryDir dir;
    put_file(dir.filePath("t.tbl"), bytes_of(start_document().image));
    const Outcome to_stdout = run({"export", "t.tbl", "-o", "-"}, "xcb", dir.path());
    EXPECT_EQ(to_stdout.exit_code, 0) << to_stdout.err.toStdString();
    EXPECT_TRUE(to_stdout.out.startsWith("{")) << to_stdout.out.left(80).toStdString();

    const Outcome joined = run({"export", "t.tbl", "--output=-t.json"}, "xcb", dir.path());
    EXPECT_EQ(joined.exit_code, 0) << joined.err.toStdString();
    EXPECT_EQ(file_content(dir.filePath("-t.json")).toStdString(), to_stdout.out.toStdString());
}

// Without a display the window cannot be shown: instead of Qt's plugin
// diagnostics and an abort (status 134), two lines say why and point to
// the commands, and the status is the usage error's. Whether no window
// system is named at all, or the named one cannot start.
TEST(Options, TheWindowWithoutADisplaySaysSoAndNamesTheCommands) {
    const struct {
        QString platform;
        QStringList args;
        const char* reason;
    } cases[] = {
        {"", {}, "none is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"", {"--simulator", "--port", "/dev/ttyUSB3"}, "none is set"},
        {"xcb", {}, "the window system could not start: could not connect to display"},
        {"xcb", {"--simulator"}, "could not connect to display"},
        {"nowhere", {}, "could not start: Could not find the Qt platform plugin \"nowhere\""},
        {"", {"-platform", "nowhere"}, "Could not find the Qt platform plugin \"nowhere\""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args, c.platform);
        const std::string shown = r.err.toStdString();
        EXPECT_EQ(r.exit_code, 2) << shown;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("vx420: the window needs a display, and ")) << shown;
        EXPECT_TRUE(r.err.contains(c.reason)) << shown;
        EXPECT_TRUE(r.err.endsWith(
            ".\nWithout a window, vx420 works through its commands: see 'vx420 help'.\n"))
            << shown;
        EXPECT_EQ(r.err.count('\n'), 2) << shown;
    }

    // What the message points to works where the window does not.
    const Outcome help = run({"help"}, "");
    EXPECT_EQ(help.exit_code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("Commands:"));
}

}  // namespace
}  // namespace vx::test
