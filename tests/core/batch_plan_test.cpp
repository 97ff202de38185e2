// SPDX-License-Identifier: GPL-3.0-or-later
// Plans of pagers to program and the record of a batch: what a plan may
// hold, the bad plans refused whole with every bad cell named, CSV as
// spreadsheets write it, and the results file read back as it was saved.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalogue/field_values.h"
#include "core/codings/capcode.h"
#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "core/files/csv.h"
#include "core/loading.h"
#include "support/files.h"

namespace vx {
namespace {

QString shown(const Document& d, const char* name) {
    return QString::fromStdString(show_value(*find_field(name), d.image));
}

TEST(BatchPlan, RowsSetTheirCellsAndLeaveEmptyOnesToTheBase) {
    const Document base = start_document();
    const QByteArray csv =
        "\xEF\xBB\xBFlabel;capcode.1.address;alerts.tone;prompt.message_area\r\n"
        "Ward 4 nurse;1200301;Music 4;\"\"\"  ON CALL\"\"\"\r\n"
        "\"Ward 4; doctor\";1200302;;\r\n";
    const auto read = read_plan(csv, base);
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<QStringList>(read).join("\n").toStdString();
    const Plan& plan = std::get<Plan>(read);
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[1].label, "Ward 4; doctor");
    EXPECT_EQ(plan.rows[1].number, 2);
    const Document first = row_document(base, plan.rows[0]);
    EXPECT_EQ(capcode_in_slot(first.image, 0), 1200301u);
    EXPECT_EQ(shown(first, "alerts.tone"), "Music 4");
    EXPECT_EQ(shown(first, "prompt.message_area"), "\"  ON CALL\"");
    const Document second = row_document(base, plan.rows[1]);
    EXPECT_EQ(shown(second, "alerts.tone"), shown(base, "alerts.tone"));
    EXPECT_EQ(row_summary(plan.rows[1]), "Ward 4; doctor: capcode.1.address 1200302");
}

// Every value show prints reads back into the same bits.
TEST(BatchPlan, EveryShownValueReadsBack) {
    const ConfigImage start = start_document().image;
    for (const Field& f : field_catalogue()) {
        ConfigImage back = start;
        const QString text = QString::fromStdString(show_value(f, start));
        const auto why = store_shown_value(f, text, back);
        EXPECT_FALSE(why) << f.name << " " << text.toStdString() << ": " << why.value_or("");
        EXPECT_EQ(show_value(f, back), show_value(f, start)) << f.name;
    }
}

TEST(BatchPlan, ABadPlanIsRefusedNamingEveryBadCell) {
    const Document base = start_document();
    const struct {
        const char* what;
        QByteArray csv;
        QStringList told;
    } cases[] = {
        {"unknown column", "label,capcode.1.adress\nA,1\n",
         {"unknown column \"capcode.1.adress\" (vx420 fields lists the settings)"}},
        {"column twice", "capcode.1.address,capcode.1.address\n1,2\n",
         {"column capcode.1.address is given twice"}},
        {"values that do not fit",
         "label,capcode.1.address,alerts.tone\nA,3000000,Music 4\nB,1200302,Music 9\n",
         {"row 1 (A), capcode.1.address: \"3000000\": capcode 3000000 is above 2097151",
          "row 2 (B), alerts.tone: \"Music 9\": \"Music 9\" is none of Tone 1"}},
        {"a frequency the window refuses", "frequency.receive\n10.0000 MHz\n",
         {"row 1, frequency.receive: the window refuses the frequency: "}},
        {"repeated capcodes", "capcode.1.address\n1200301\n1200302\n0001200301\n",
         {"capcode.1.address 1200301 is in rows 1, 3 (--allow-repeats for a column meant to be shared)"}},
        {"a short row", "label,capcode.1.address\nA\n", {"row 1 has 1 cells where the header names 2"}},
        {"not CSV", "label\n\"A\"B\n", {"the plan is not CSV: line 2: text after a quoted field"}},
        {"no rows", "label,capcode.1.address\n", {"the plan has no rows"}},
        {"not UTF-8", "label\nWard \xFF\n", {"the plan is not UTF-8 text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = read_plan(c.csv, base);
        ASSERT_TRUE(std::holds_alternative<QStringList>(read));
        const QStringList& told = std::get<QStringList>(read);
        ASSERT_EQ(told.size(), c.told.size()) << told.join("\n").toStdString();
        for (int i = 0; i < told.size(); ++i)
            EXPECT_TRUE(told[i].startsWith(c.told[i])) << told[i].toStdString();
    }
    // Repeats may be asked for.
    EXPECT_TRUE(std::holds_alternative<Plan>(
        read_plan("capcode.2.address\n1200900\n1200900\n", base, PlanCheck{true})));
}

TEST(BatchResults, SavedAndReadBackBesideThePlan) {
    QTemporaryDir dir;
    EXPECT_EQ(results_path_for(dir.filePath("ward4.csv")), dir.filePath("ward4.results.csv"));
    EXPECT_EQ(results_path_for(dir.filePath("ward4.txt")), dir.filePath("ward4.txt.results.csv"));
    const QString path = dir.filePath("r.csv");
    EXPECT_TRUE(std::get<std::vector<Attempt>>(read_results(path)).empty());
    Attempt a;
    a.plan_row = 2;
    a.label = "Ward 4, \"doctor\"";
    a.port = "SIM1";
    a.start = QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);
    a.end = a.start.addSecs(12);
    a.status = Attempt::Status::Done;
    a.result = "Transmit Success! | Verify Success!";
    a.capcodes = "1:1200302";
    Attempt b = a;
    b.plan_row = 3;
    b.status = Attempt::Status::Started;
    b.end = QDateTime();
    ASSERT_FALSE(write_results(path, {a, b}));
    const auto back = std::get<std::vector<Attempt>>(read_results(path));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].label, a.label);
    EXPECT_EQ(back[0].start, a.start);
    EXPECT_EQ(back[1].status, Attempt::Status::Started);
    EXPECT_EQ(done_rows(back), std::vector<int>{2});
    test::put_file(path, "date,what\n1,2\n");
    EXPECT_TRUE(std::holds_alternative<QString>(read_results(path)));
}

TEST(Csv, QuotesDelimitersAndLineEnds) {
    const auto rows = std::get<std::vector<QStringList>>(
        read_csv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",,x\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], QStringList({"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1], QStringList({"two\nlines", "", "x"}));
    EXPECT_EQ(csv_row({"a", "b;c"}, ';'), "a;\"b;c\"\r\n");
    EXPECT_EQ(delimiter_of("label;capcode.1.address"), QChar(';'));
    EXPECT_EQ(delimiter_of("label,prompt;x"), QChar(','));
    EXPECT_TRUE(std::holds_alternative<QString>(read_csv("\"open")));
}

}  // namespace
}  // namespace vx
