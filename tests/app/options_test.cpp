// SPDX-License-Identifier: GPL-3.0-or-later
// The program's options answer on a terminal without a display: help, the
// version and a wrong option print their text and exit before any window
// system is asked for.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exit_code;
    QString out, err;
};

// The program as it runs over SSH: no display, and the window system
// forced to one that would abort without it.
Outcome run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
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

TEST(Options, QtsOwnWindowOptionsArePassedOver) {
    const Outcome r = run({"-platform", "offscreen", "--version"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "vx420 1.08\n");
}

}  // namespace
