// SPDX-License-Identifier: GPL-3.0-or-later
// The results file as a plan's store: the row rule of every store, a run
// holding the file alone, and rows in doubt kept in the file.

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "core/loading.h"
#include "core/plan/file_store.h"
#include "support/files.h"
#include "support/plan_store_rule.h"

namespace vx::test {
namespace {

Plan plan_of(int rows) {
    QByteArray csv = "label,capcode.1.address\n";
    for (int i = 1; i <= rows; ++i) csv += QString("Row %1,%2\n").arg(i).arg(1200300 + i).toUtf8();
    return std::get<Plan>(read_plan(csv, start_document()));
}

class FileStoreRig : public StoreRig {
public:
    PlanStore& open(int rows, int tries) override {
        plan_ = plan_of(rows);
        tries_ = tries;
        return after_kill();
    }
    PlanStore& after_kill() override {
        store_.reset();  // its lock goes with it, as with the process
        auto opened = FileStore::open(plan_, start_document(), "base.tbl", path(), tries_);
        if (auto* e = std::get_if<StoreError>(&opened)) throw std::runtime_error(e->text.toStdString());
        store_ = std::move(std::get<std::unique_ptr<FileStore>>(opened));
        return *store_;
    }
    QString path() const { return dir_.filePath("plan.results.csv"); }

private:
    QTemporaryDir dir_;
    Plan plan_;
    int tries_ = 3;
    std::unique_ptr<FileStore> store_;
};

INSTANTIATE_TEST_SUITE_P(FileStore, PlanStoreRule,
                         ::testing::Values(StoreRigMaker{"results file", [] { return std::make_unique<FileStoreRig>(); }}));

std::variant<std::unique_ptr<FileStore>, StoreError> open_at(const QString& path, int rows = 2) {
    return FileStore::open(plan_of(rows), start_document(), "base.tbl", path);
}

TEST(FileStore, ASecondRunOnTheSameResultsIsRefusedNamingWhoHoldsThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.results.csv");
    auto first = open_at(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<FileStore>>(first));
    const QByteArray kept = file_content(path);
    auto second = open_at(path);
    ASSERT_TRUE(std::holds_alternative<StoreError>(second));
    const QString why = std::get<StoreError>(second).text;
    EXPECT_TRUE(why.contains("[" + path + "]")) << why.toStdString();
    EXPECT_TRUE(why.contains(QString("process %1 on %2").arg(QCoreApplication::applicationPid()).arg(QSysInfo::machineHostName())))
        << why.toStdString();
    EXPECT_EQ(file_content(path), kept);  // the refused run touched nothing
    // Once the first run is gone, the next one takes the file.
    first = StoreError{};
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<FileStore>>(open_at(path)));
}

// The end of a written pager that cannot be kept leaves the row in doubt,
// in the store and in the file: no other pager gets it, in this run or
// the next.
TEST(FileStore, AnEndThatCannotBeKeptLeavesTheRowInDoubt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.results.csv");
    auto opened = open_at(path);
    FileStore& store = *std::get<std::unique_ptr<FileStore>>(opened);
    const Claim claim = *store.take("SIM1");
    ASSERT_FALSE(store.mark_writing(claim));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_TRUE(store.end_attempt(claim, {AttemptEnd::Done, "Transmit Success! | Verify Success!", "1:1200301", ""}));
    EXPECT_EQ(store.row(0).status, RowStatus::InDoubt);
    EXPECT_EQ(store.take("SIM2")->row, 1);
    EXPECT_FALSE(store.take("SIM3"));
    EXPECT_TRUE(store.take("SIM1")->in_doubt);
}

TEST(FileStore, TheRecordSaysHowEachRowInDoubtWasSettled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.results.csv");
    {
        auto opened = open_at(path, 3);
        FileStore& store = *std::get<std::unique_ptr<FileStore>>(opened);
        for (const char* box : {"SIM1", "SIM2", "SIM3"}) ASSERT_FALSE(store.mark_writing(*store.take(box)));
    }
    auto opened = open_at(path, 3);
    FileStore& store = *std::get<std::unique_ptr<FileStore>>(opened);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(store.row(r).status, RowStatus::InDoubt) << r;
    Claim held = *store.take("SIM1");
    ASSERT_FALSE(store.settle(held, Settlement::Held, "held"));
    held.in_doubt = false;
    ASSERT_FALSE(store.mark_writing(held));
    ASSERT_FALSE(store.end_attempt(held, {AttemptEnd::Done, "Transmit Success! | Verify Success!", "1:1200301", ""}));
    ASSERT_FALSE(store.settle(*store.take("SIM2"), Settlement::NotHeld, "none"));
    ASSERT_FALSE(store.give_up(2, "set aside"));
    QStringList words;
    const auto record = read_results(path);
    for (const Attempt& a : std::get<std::vector<Attempt>>(record)) words << status_word(a.status);
    EXPECT_EQ(words, QStringList({"held by pager", "not on pager", "set aside", "done"}));
}

}  // namespace
}  // namespace vx::test
