// SPDX-License-Identifier: GPL-3.0-or-later
// Programmer boxes at work, each on its own thread: two boxes on the real
// serial layer over pseudo-terminals at once, one failing in the middle of a
// write, the other writing and verifying; a box stopped in the middle of a
// write; and a box whose owner goes away while it works.

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "core/loading.h"
#include "link/boxes.h"
#include "link/programmer.h"
#include "link/pty_server.h"
#include "link/qt_pump.h"
#include "link/simulated_programmer.h"
#include "support/csv.h"
#include "support/banks.h"
#include "support/files.h"
#include "support/recorders.h"

namespace vx::test {
namespace {


TEST(Programmers, TwoBoxesAtOnceOverTheSerialLayerOneFailingMidWrite) {
    SimulatedProgrammer good_box, failing_box;  // outlive their servers
    // The failing box takes the erase and the first block, then gives no
    // acknowledgement for the second.
    failing_box.add_fault({SimAnswer::Silent, write_block.command, 1, -1});
    PtyProgrammerServer good_server(good_box), failing_server(failing_box);
    ASSERT_TRUE(good_server.start()) << good_server.error().toStdString();
    ASSERT_TRUE(failing_server.start()) << failing_server.error().toStdString();
    const QString good = good_server.device_path(), failing = failing_server.device_path();

    QTemporaryDir dir;
    LinkOptions options{false, {good, failing}, 0};
    QtPump pump;
    Boxes boxes(options, pump, dir.filePath("data"));
    RecordingMessages messages;
    std::vector<Programmer*> both = {&boxes.programmer(good), &boxes.programmer(failing)};
    for (Programmer* p : both) p->set_face(&messages);

    Document doc = start_document();
    store_capcode(doc.image, 0, 1200300);
    // At once, not one after the other: the good box ends while the failing
    // one still waits for its acknowledgement.
    bool failing_busy_when_good_ended = false;
    const std::vector<Outcome> writes = run_on(
        both, [&](Programmer& p) { return p.write({doc, "batch.tbl", false, {}}); },
        [&](const Outcome& o) {
            if (o.port == good) failing_busy_when_good_ended = both[1]->busy();
        });
    EXPECT_TRUE(failing_busy_when_good_ended);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].port, good);
    EXPECT_EQ(writes[0].status, TransferStatus::Success);
    EXPECT_EQ(writes[0].message, "Transmit Success!");
    EXPECT_EQ(writes[1].port, failing);
    EXPECT_EQ(writes[1].status, TransferStatus::TransmitError);
    EXPECT_EQ(writes[1].told, QStringList({"Transmit Error !", "Transmit Error!"}));

    const Outcome check = run_on(*both[0], [&](Programmer& p) {
        return p.verify({writes[0].document->image, "batch.tbl", std::nullopt, {}});
    });
    EXPECT_EQ(check.status, TransferStatus::Success);
    good_server.stop();
    failing_server.stop();
    EXPECT_TRUE(bank_usable(good_box.bank(0)) && bank_usable(good_box.bank(1)));
    // The failing box's first bank went only half: the other still holds
    // the pager's configuration.
    EXPECT_TRUE(bank_usable(failing_box.bank(0)));
    EXPECT_FALSE(bank_usable(failing_box.bank(1)));

    // Each write kept its backup, and the log has a row for each operation.
    ASSERT_EQ(writes[0].backups.size(), 1);
    ASSERT_EQ(writes[1].backups.size(), 1);
    EXPECT_TRUE(writes[0].backups[0].endsWith("_write_1200300.tbl") ||
                writes[1].backups[0].endsWith("_write_1200300.tbl"));
    const auto rows = parse_csv(QString::fromUtf8(file_content(dir.filePath("data/programming-log.csv"))));
    ASSERT_EQ(rows.size(), 4u);
    QStringList seen;
    for (size_t i = 1; i < rows.size(); ++i)
        seen << rows[i][1] + " " + rows[i][2] + " " + rows[i][3];
    seen.sort();
    QStringList want = {"write " + good + " Transmit Success!",
                        "write " + failing + " Transmit Error ! | Transmit Error!",
                        "verify " + good + " Verify Success!"};
    want.sort();
    EXPECT_EQ(seen, want);
}

TEST(Programmers, AStoppedWriteLeavesAUsableBankAndSaysInterrupted) {
    VirtualPump pump;
    LinkOptions options{true, {}, 0};
    Boxes boxes(options, pump, {});
    Programmer& p = boxes.programmer(simulator_port_name);
    RecordingMessages messages;
    p.set_face(&messages);
    int events = 0;
    pump.on_events = [&] {
        if (++events == 9500) p.stop();  // in the second bank's frames
    };
    const Outcome o = run_on(p, [](Programmer& box) { return box.write({start_document(), {}, false, {}}); });
    pump.on_events = nullptr;
    EXPECT_EQ(o.status, TransferStatus::Interrupted);
    EXPECT_TRUE(o.message.isEmpty());
    EXPECT_TRUE(messages.shown.empty());
    SimulatedProgrammer& box = boxes.simulator();
    EXPECT_FALSE(box.is_open());
    EXPECT_TRUE(bank_usable(box.bank(0)) || bank_usable(box.bank(1)));
}

TEST(Programmers, ABoxWhoseOwnerGoesAwayStopsAndKeepsItsRow) {
    QTemporaryDir dir;
    QtPump pump;
    LinkOptions options{true, {}, 0};
    auto boxes = std::make_unique<Boxes>(options, pump, dir.filePath("data"));
    boxes->simulator().set_paced(true);
    Programmer& p = boxes->programmer(simulator_port_name);
    RecordingMessages messages;
    p.set_face(&messages);
    // Past the link test and the checks, into the first bank.
    QEventLoop in_bank;
    bool erasing = false;
    QObject::connect(&p, &Programmer::phase_changed, &in_bank, [&](const QString& phase) {
        erasing = phase == " Erase ......";
        if (erasing) in_bank.quit();
    });
    QTimer::singleShot(30000, &in_bank, &QEventLoop::quit);
    ASSERT_TRUE(p.write({start_document(), {}, false, {}}));
    in_bank.exec();
    ASSERT_TRUE(erasing);
    boxes.reset();  // stops the box and waits for its thread
    const auto rows = parse_csv(QString::fromUtf8(file_content(dir.filePath("data/programming-log.csv"))));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][3], "interrupted");
}

}  // namespace
}  // namespace vx::test
