// SPDX-License-Identifier: GPL-3.0-or-later
// Two runs of one plan, as technicians start them: two terminals on one
// results file, and a run killed with SIGKILL in the middle of a write and
// started again at once. The program runs as its own processes, the boxes
// are simulated behind pseudo-terminals, and each pager is read back from
// its box afterwards.

#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_ports.h"
#include "link/simulated_programmer.h"
#include "support/attempts.h"
#include "support/files.h"

namespace vx::test {
namespace {

/// A simulated box on a pseudo-terminal, paced as a real one or not, and
/// marked as `vx420 simulate` marks its boxes: the capcodes it takes are a
/// rehearsal's, which no later plan finds given before.
struct PtyBox {
    explicit PtyBox(bool paced) {
        box.load_pager(start_document().image);
        box.set_paced(paced);
        EXPECT_TRUE(server.start()) << server.error().toStdString();
        mark = std::make_unique<SimulatedPortMark>(server.device_path());
    }
    QString port() const { return server.device_path(); }
    /// The capcode in slot 1 of each bank, read once the box is no longer served.
    uint32_t capcode(int bank) {
        server.stop();
        ConfigImage image;
        image.copy_in(0, box.bank(bank));
        return capcode_in_slot(image, 0);
    }
    SimulatedProgrammer box;
    PtyProgrammerServer server{box};
    std::unique_ptr<SimulatedPortMark> mark;
};

struct Plan {
    Plan(int rows) {
        put_file(base(), bytes_of(start_document().image));
        QByteArray csv = "label,capcode.1.address\n";
        for (int i = 1; i <= rows; ++i) csv += QString("Pager %1,%2\n").arg(i).arg(1200300 + i).toUtf8();
        put_file(plan(), csv);
    }
    QString base() const { return dir.filePath("base.tbl"); }
    QString plan() const { return dir.filePath("plan.csv"); }
    QString results() const { return dir.filePath("plan.results.csv"); }
    std::vector<Attempt> attempts() const { return std::get<std::vector<Attempt>>(read_results(results())); }
    std::unique_ptr<QProcess> batch(const QStringList& ports) const {
        auto p = std::make_unique<QProcess>();
        QStringList args{"batch", base(), plan(), "--no-wait"};
        for (const QString& port : ports) args << "--port" << port;
        p->start(VX420_BINARY, args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    QTemporaryDir dir;
};

/// Reads the process's standard error until it holds the text.
bool wait_for(QProcess& p, QString& err, const QString& text, int ms = 30000) {
    QDeadlineTimer deadline(ms);
    while (!err.contains(text) && !deadline.hasExpired()) {
        p.waitForReadyRead(100);
        err += QString::fromLocal8Bit(p.readAllStandardError());
        if (p.state() == QProcess::NotRunning) break;
    }
    return err.contains(text);
}

TEST(TwoRunsOfOnePlan, TheSecondIsRefusedBeforeAnyPagerIsTouched) {
    Plan plan(1);
    PtyBox a(true), b(false);
    auto first = plan.batch({a.port()});
    QString err;
    ASSERT_TRUE(wait_for(*first, err, "writing row 2")) << err.toStdString();
    auto second = plan.batch({b.port()});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 6);
    const QString refused = QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_TRUE(refused.contains("The results [" + plan.results() + "] are held by another run (process " +
                                 QString::number(first->processId())))
        << refused.toStdString();
    EXPECT_TRUE(b.box.requests().empty());
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0) << err.toStdString();
    EXPECT_EQ(done_per_row(plan.attempts()), (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(a.capcode(0), 1200301u);
    EXPECT_EQ(a.capcode(1), 1200301u);
    EXPECT_NE(b.capcode(0), 1200301u);
}

// Killed in the middle of Pager 1's write, the run leaves its row in doubt. The
// run started again at once (its lock went with the killed process) gives
// that row to no other box: the box it was on reads its pager back and settles
// it, and every row ends done exactly once.
TEST(TwoRunsOfOnePlan, ARunKilledInAWriteLeavesItsRowInDoubtUntilItsPagerIsReadBack) {
    Plan plan(2);
    PtyBox a(true), b(false);
    auto first = plan.batch({a.port()});
    QString err;
    ASSERT_TRUE(wait_for(*first, err, "writing row 2")) << err.toStdString();
    QThread::msleep(2500);  // past the link test and the checks, into the first bank
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_EQ(plan.attempts().size(), 1u);
    EXPECT_EQ(plan.attempts()[0].status, Attempt::Status::Started);

    auto again = plan.batch({a.port(), b.port()});
    ASSERT_TRUE(again->waitForFinished(90000));
    const QString told = QString::fromLocal8Bit(again->readAllStandardError());
    EXPECT_EQ(again->exitCode(), 0) << told.toStdString();
    EXPECT_TRUE(told.contains("row 2 (Pager 1) is in doubt: its write on " + a.port() + " began")) << told.toStdString();
    const std::vector<Attempt> attempts = plan.attempts();
    EXPECT_EQ(done_per_row(attempts), (std::map<int, int>{{2, 1}, {3, 1}}));
    const QString settled = status_word(attempts[0].status);
    ASSERT_TRUE(settled == "held by pager" || settled == "not on pager") << settled.toStdString();
    if (settled == "held by pager") {
        // The pager a was writing holds the row: it got the row again, and no
        // other pager did.
        for (const Attempt& at : attempts) {
            if (at.plan_row == 2) {
                EXPECT_EQ(at.port, a.port());
            }
        }
        EXPECT_EQ(a.capcode(0), 1200301u);
        EXPECT_EQ(a.capcode(1), 1200301u);
    }
    EXPECT_NE(a.capcode(0), b.capcode(0));
}

}  // namespace
}  // namespace vx::test
