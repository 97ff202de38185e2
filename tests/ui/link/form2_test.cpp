// SPDX-License-Identifier: GPL-3.0-or-later
// The "Pager Program" dialog on its own: what it does when it shows, and
// the repeated-write mode with its capcode increase, against the simulated
// programmer and a recording main window.

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

#include "core/codings/capcode.h"
#include "support/form2_driver.h"
#include "link/boxes.h"
#include "link/frame.h"
#include "link/programmer.h"
#include "link/simulated_programmer.h"
#include "support/recorders.h"

namespace vx::test {
namespace {

/// The main window as a record of what the dialog asked of it.
class RecordingWindow : public TransferWindow {
public:
    bool modify_mode() const override { return modify; }
    bool auto_increase(int index) const override { return autos[index]; }
    const Document& document() const override { return doc; }
    void change_document(const std::function<void(Document&)>& change) override { change(doc); }
    bool pager_rejected() const override { return rejected; }
    void show_capcodes() override { ++capcodes_shown; }
    void take(const Outcome& o) override {
        if (o.pager_rejected) rejected = *o.pager_rejected;
        if (o.kind == OperationKind::Read && o.ok()) loaded = o.document->image;
        if (o.kind == OperationKind::Write && o.document) doc = *o.document;
        refused = refused || o.frequency_refused;
    }

    Document doc;
    bool rejected = false;
    bool modify = false;
    bool autos[2] = {false, false};
    int capcodes_shown = 0;
    std::optional<ConfigImage> loaded;
    bool refused = false;
};

struct DialogRig {
    DialogRig() {
        Document& doc = window.doc;
        doc.image = default_pager_image();
        doc.range = range_index_for_base_byte(doc.image[0x065]);
        store_capcode(doc.image, 0, 1234567);
        store_capcode(doc.image, 1, 123);
    }
    /// Shows the dialog for kind; drive runs once it waits for its Write
    /// button (the repeated-write mode).
    void run(TransferKind kind, std::function<void(Form2&)> drive = {}) {
        Programmer& p = boxes.programmer(simulator_port_name);
        p.set_face(&messages);
        Form2 dialog(nullptr, kind, p, messages, window);
        if (drive) when_form2_idle(drive);
        dialog.exec();
    }
    /// The repeated-write mode: one click on Write, then Exit.
    void write_once_in_batch() {
        run(TransferKind::Write, [](Form2& d) {
            click_and_wait(d, "cmdWrite");
            d.findChild<QPushButton*>("cmdExit")->click();
        });
    }
    uint32_t capcode(int slot) const { return capcode_in_slot(window.doc.image, slot); }

    VirtualPump pump;
    LinkOptions options{true, {}, 0};
    Boxes boxes{options, pump, {}};
    SimulatedProgrammer& box = boxes.simulator();
    RecordingMessages messages;
    RecordingWindow window;
};

TEST(TransferDialog, EachKindRunsItsOperation) {
    struct Case {
        const char* what;
        TransferKind kind;
        bool modify;
        QStringList messages;
        int requests;
    };
    const Case cases[] = {
        {"read", TransferKind::Read, true, {"Read Sucess!"}, 3},
        {"verify", TransferKind::Verify, true, {"Verify Error"}, 2},
        {"write in Modify mode", TransferKind::Write, true,
         {"Modify Mode can not write! Please check!"}, 0},
        {"write", TransferKind::Write, false, {"Transmit Success!"}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRig r;
        r.box.load_pager(default_pager_image());
        // The verify finds a difference in bank 0.
        if (c.kind == TransferKind::Verify) r.box.differ_on_read(0, 0x200);
        r.window.modify = c.modify;
        r.run(c.kind);
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(int(r.box.requests().size()), c.requests);
        if (c.modify && c.kind == TransferKind::Write) {
            EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::Warning);
        }
        EXPECT_EQ(r.window.loaded.has_value(), c.kind == TransferKind::Read);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(TransferDialog, RepeatedWriteWaitsForItsButton) {
    DialogRig r;
    r.window.autos[0] = true;
    bool looked = false;
    r.run(TransferKind::Write, [&](Form2& d) {
        looked = true;
        EXPECT_TRUE(d.findChild<QWidget*>("lblAuto1")->isVisible());
        EXPECT_TRUE(d.findChild<QWidget*>("cmdExit")->isVisible());
        EXPECT_TRUE(r.box.requests().empty());
        d.findChild<QPushButton*>("cmdExit")->click();
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(r.messages.shown.empty());
}

TEST(TransferDialog, RepeatedWriteRaisesTheTickedCapcodesUnlessThePagerWasRefused) {
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        bool auto2;
        QStringList messages;
        uint32_t first, second;
    };
    const Case cases[] = {
        {"success", [](auto&) {}, false, {"Transmit Success!"}, 1234568, 123},
        {"success, both ticked", [](auto&) {}, true, {"Transmit Success!"}, 1234568, 124},
        {"Verify Error", [](auto& b) { b.differ_on_read(1, 0x40); }, true, {"Verify Error"},
         1234568, 124},
        {"Transmit Error!", [](auto& b) { b.add_fault({SimAnswer::WrongAck, 17}); }, false,
         {"Transmit Error!"}, 1234568, 123},
        {"no programmer", [](auto& b) { b.add_fault({SimAnswer::Silent}); }, false,
         {"The target board is not found !"}, 1234568, 123},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX"); }, true,
         {"This pager is not POCSAG !"}, 1234567, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRig r;
        c.pager(r.box);
        r.window.autos[0] = true;
        r.window.autos[1] = c.auto2;
        QString label1, label2;
        bool enabled_after = false;
        r.run(TransferKind::Write, [&](Form2& d) {
            auto* write = d.findChild<QPushButton*>("cmdWrite");
            click_and_wait(d, "cmdWrite");
            label1 = d.findChild<QLabel*>("lblAuto1")->text();
            label2 = d.findChild<QLabel*>("lblAuto2")->text();
            enabled_after = write->isEnabled() && d.findChild<QWidget*>("cmdExit")->isEnabled();
            EXPECT_EQ(d.value(), 0);
            EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "");
            d.findChild<QPushButton*>("cmdExit")->click();
        });
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(r.capcode(0), c.first);
        EXPECT_EQ(r.capcode(1), c.second);
        EXPECT_EQ(label1, " 1st capcode : 1234567");
        EXPECT_EQ(label2, " 2nd capcode : 0000123");
        EXPECT_TRUE(enabled_after);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(TransferDialog, ARefusedPagerKeepsTheFlagForAWriteThatStopsBeforeTheTypeCheck) {
    DialogRig r;
    r.window.autos[0] = true;
    r.box.set_type_text("FLEX");
    r.write_once_in_batch();
    EXPECT_EQ(r.capcode(0), 1234567u);
    // The next pager cannot be reached: the flag still says "refused".
    r.box.set_type_text("POCSAG");
    r.box.add_fault({SimAnswer::Silent});
    r.write_once_in_batch();
    EXPECT_EQ(r.capcode(0), 1234567u);
    EXPECT_TRUE(r.window.rejected);
}

// What the dialog shows at one moment of an operation.
struct Seen {
    int64_t at_ms;
    QString phase, overall;
    /// Seen as the closing message showed.
    bool closing = false;
};

/// Runs kind against a box paced as a real one on the line, and notes what
/// the dialog shows whenever the operation lets the window run.
std::vector<Seen> watch(DialogRig& r, TransferKind kind, int erase_ms = 200) {
    r.box.set_paced(true, erase_ms);
    std::vector<Seen> seen;
    auto look = [&](bool closing) {
        Form2* d = shown_form2();
        if (!d) return;
        const Seen now{r.pump.now_ms(), d->findChild<QLabel*>("Label1")->text(),
                       d->findChild<QLabel*>("lblOverall")->text(), closing};
        if (closing || seen.empty() || seen.back().phase != now.phase || seen.back().overall != now.overall)
            seen.push_back(now);
    };
    r.pump.on_events = [&] { look(false); };
    r.messages.on_show = [&](const QString&) { look(true); };
    r.run(kind);
    r.pump.on_events = nullptr;
    r.messages.on_show = nullptr;
    return seen;
}

int percent_in(const QString& overall) {
    static const QRegularExpression p("(\\d+)% of the ");
    return p.match(overall).captured(1).toInt();
}

TEST(TransferDialog, TheWholeOperationShowsBesideTheBar) {
    DialogRig r;
    const std::vector<Seen> seen = watch(r, TransferKind::Write);
    ASSERT_EQ(r.messages.texts(), QStringList{"Transmit Success!"});
    ASSERT_FALSE(seen.empty());
    const int64_t end_ms = r.pump.now_ms();

    // The bar's own phases stay as they are: the second bank reads
    // " Waiting ......" throughout; the label beside it names the bank.
    QStringList phases, banks;
    int last_percent = 0;
    bool told_time_left = false;
    for (const Seen& s : seen) {
        if (phases.isEmpty() || phases.last() != s.phase) phases << s.phase;
        const QString bank = s.overall.section("  \u00B7  ", 0, 0);
        if (!s.overall.isEmpty() && (banks.isEmpty() || banks.last() != bank)) banks << bank;
        const int percent = percent_in(s.overall);
        EXPECT_GE(percent, last_percent) << s.overall.toStdString();
        last_percent = percent;
        if (s.phase == " Waiting ......") {
            EXPECT_TRUE(s.overall.startsWith("Bank 0 (2 of 2)")) << s.overall.toStdString();
            EXPECT_GE(percent, 50);
        }
        // Half-way the time left is a fair guess of what the write still takes.
        static const QRegularExpression left("about (\\d+) s left");
        const auto m = left.match(s.overall);
        if (m.hasMatch() && percent >= 40 && percent <= 60) {
            told_time_left = true;
            const double actual_s = double(end_ms - s.at_ms) / 1000.0;
            EXPECT_NEAR(m.captured(1).toDouble(), actual_s, 0.25 * actual_s + 1) << s.overall.toStdString();
        }
    }
    EXPECT_EQ(phases, QStringList({" Write ......", " Erase ......", " Write ......", " Read ......",
                                   " Waiting ......"}));
    EXPECT_EQ(banks, QStringList({"Link test", "Bank 1 (1 of 2)", "Bank 0 (2 of 2)"}));
    EXPECT_TRUE(told_time_left);
    EXPECT_EQ(seen.back().overall, "Bank 0 (2 of 2)  \u00B7  100% of the write");
    // A write at 19200 baud takes its ten seconds.
    EXPECT_GT(end_ms, 8000);
}

// A box slower than planned (a long erase; a noisy line that slows every
// answer, the read-back of the last bank included) makes the write late:
// the label says the whole write is done only once it has ended.
TEST(TransferDialog, TheWholeOperationIsDoneOnlyAtItsEnd) {
    struct Case {
        const char* what;
        int erase_ms;
        size_t noise;
    };
    for (const Case& c : {Case{"a long erase", 3000, 0}, Case{"a noisy line", 200, 400}}) {
        DialogRig r;
        // Stray end bytes before every answer: the link drops them, and
        // they take their time on the line.
        r.box.set_noise(std::vector<uint8_t>(c.noise, ETX));
        const std::vector<Seen> seen = watch(r, TransferKind::Write, c.erase_ms);
        ASSERT_EQ(r.messages.texts(), QStringList{"Transmit Success!"}) << c.what;
        ASSERT_GE(seen.size(), 2u) << c.what;
        ASSERT_TRUE(seen.back().closing) << c.what;
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            EXPECT_LT(percent_in(seen[i].overall), 100) << c.what << ": " << seen[i].overall.toStdString();
        EXPECT_GE(percent_in(seen[seen.size() - 2].overall), 90) << c.what;
        EXPECT_EQ(seen.back().overall, "Bank 0 (2 of 2)  \u00B7  100% of the write") << c.what;
    }
}

TEST(TransferDialog, AReadAndAVerifyShowTheirBank) {
    for (TransferKind kind : {TransferKind::Read, TransferKind::Verify}) {
        DialogRig r;
        r.box.load_pager(r.window.doc.image);
        const std::vector<Seen> seen = watch(r, kind);
        ASSERT_FALSE(seen.empty());
        const QString name = kind == TransferKind::Read ? "read" : "verify";
        EXPECT_TRUE(seen.front().overall.startsWith("Link test")) << seen.front().overall.toStdString();
        EXPECT_EQ(seen.back().overall, "Bank 0  \u00B7  100% of the " + name);
    }
}

TEST(TransferDialog, TheLargestCapcodeIsNotRaised) {
    DialogRig r;
    r.window.autos[0] = r.window.autos[1] = true;
    store_capcode(r.window.doc.image, 1, 2097151);
    r.write_once_in_batch();
    ASSERT_EQ(r.messages.texts(), QStringList({"Transmit Success!",
                                               "Capcode 2 > 2097151 so can not be increase!"}));
    EXPECT_EQ(r.messages.shown[1].icon, MsgIcon::Warning);
    EXPECT_EQ(r.capcode(0), 1234568u);
    EXPECT_EQ(r.capcode(1), 2097151u);
}

}  // namespace
}  // namespace vx::test
