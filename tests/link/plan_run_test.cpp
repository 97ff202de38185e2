// SPDX-License-Identifier: GPL-3.0-or-later
// A plan's run on this computer's boxes, with a technician who starts each
// box whenever it waits for a pager: a box that stops answering gives its
// row back to the others at once.

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/files/batch_results.h"
#include "core/loading.h"
#include "link/boxes.h"
#include "link/plan_opening.h"
#include "link/programmer.h"
#include "link/simulated_programmer.h"
#include "support/files.h"
#include "support/recorders.h"

namespace vx::test {
namespace {

TEST(PlanRunAtABench, ABoxThatStopsAnsweringGivesItsRowToTheOthersAtOnce) {
    QTemporaryDir dir;
    VirtualPump pump;
    LinkOptions options{false, {}, 2};
    Boxes boxes(options, pump, {}, [](SimulatedProgrammer& box) { box.load_pager(start_document().image); });
    boxes.simulator("SIM2").set_open_error("Input/output error");
    put_file(dir.filePath("plan.csv"), "label,capcode.1.address\nA,1200301\nB,1200302\nC,1200303\n");
    PlanOpening opening;
    opening.plan_path = dir.filePath("plan.csv");
    opening.base = start_document();
    opening.base_name = "base.tbl";
    opening.boxes = {&boxes.programmer("SIM1"), &boxes.programmer("SIM2")};
    auto opened = open_plan_run(opening);
    ASSERT_TRUE(std::holds_alternative<OpenedPlan>(opened));
    PlanRun& run = *std::get<OpenedPlan>(opened).run;
    // The technician starts every box that waits for its pager.
    QObject::connect(&run, &PlanRun::box_changed, &run, [&](int b) {
        if (run.boxes()[size_t(b)].phase == PlanRun::BoxPhase::WaitingForPager)
            QTimer::singleShot(0, &run, [&run, b] { run.start_box(b); });
    });
    QEventLoop loop;
    QObject::connect(&run, &PlanRun::run_finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &run, [&] { run.start(); });
    loop.exec();
    EXPECT_EQ(run.done(), 3);
    EXPECT_TRUE(run.boxes()[1].no_answer);
    EXPECT_TRUE(run.stopped(1));
    const auto attempts = std::get<std::vector<Attempt>>(read_results(std::get<OpenedPlan>(opened).results_path));
    ASSERT_EQ(attempts.size(), 4u);
    // B was SIM2's: it came back, and SIM1 wrote every pager.
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.status, a.port == "SIM2" ? Attempt::Status::NoAnswer : Attempt::Status::Done) << a.port.toStdString();
        if (a.port == "SIM2") {
            EXPECT_EQ(a.label, "B");
        }
    }
}

}  // namespace
}  // namespace vx::test
