// SPDX-License-Identifier: GPL-3.0-or-later
// The README's command-line examples are what the program prints: each
// "$ " line of the section is run with bash, in order, in one empty folder,
// with the built vx420 first on the PATH, and its standard output and error
// together are compared with the lines the README shows under it ("..."
// stands for any number of lines, or ends a line that is only begun).

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace vx::test {
namespace {

struct Example {
    QString command;
    QStringList shown;
};

std::vector<Example> command_line_examples() {
    const QString readme = QString::fromUtf8(file_content(VX420_README));
    const qsizetype from = readme.indexOf("\n## Command line\n");
    const qsizetype to = readme.indexOf("\n## ", from + 1);
    std::vector<Example> out;
    bool in_block = false;
    for (const QString& line : readme.mid(from, to - from).split('\n')) {
        if (line.startsWith("    $ ")) {
            out.push_back({line.mid(6), {}});
            in_block = true;
        } else if (in_block && line.startsWith("    ")) {
            out.back().shown << line.mid(4);
        } else {
            in_block = false;
        }
    }
    return out;
}

QString without_trailing_blanks(QString s) {
    while (s.endsWith(' ')) s.chop(1);
    return s;
}

/// Whether the printed lines are the shown ones, "..." matching any run.
bool matches(const QStringList& shown, int i, const QStringList& printed, int j) {
    if (i == shown.size()) return j == printed.size();
    if (shown[i] == "...") {
        for (int k = j; k <= printed.size(); ++k)
            if (matches(shown, i + 1, printed, k)) return true;
        return false;
    }
    // A line ending in "..." stands for any line that begins as it does.
    const QString want = without_trailing_blanks(shown[i]);
    const bool same = want.endsWith("...") ? printed.value(j).startsWith(want.chopped(3))
                                           : want == without_trailing_blanks(printed.value(j));
    return j < printed.size() && same && matches(shown, i + 1, printed, j + 1);
}

TEST(ReadmeExamples, EachCommandPrintsWhatTheReadmeShows) {
    const std::vector<Example> examples = command_line_examples();
    ASSERT_GE(examples.size(), 15u);
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", QFileInfo(VX420_BINARY).absolutePath() + ":" + env.value("PATH"));
    for (const Example& e : examples) {
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        bash.setProcessEnvironment(env);
        bash.setProcessChannelMode(QProcess::MergedChannels);
        bash.start("bash", {"-c", e.command});
        ASSERT_TRUE(bash.waitForFinished(60000)) << e.command.toStdString();
        QStringList printed = QString::fromUtf8(bash.readAll()).split('\n');
        if (!printed.isEmpty() && printed.last().isEmpty()) printed.removeLast();
        EXPECT_TRUE(matches(e.shown, 0, printed, 0))
            << "$ " << e.command.toStdString() << "\nREADME:\n" << e.shown.join('\n').toStdString()
            << "\nprinted:\n" << printed.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace vx::test
