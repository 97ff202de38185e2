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

// Gives the named field's text as show prints it for the document's image. The result of
// find_field is dereferenced, so the name must be a catalogue field.
QString shown(const Document& d, const char* name) {
    return QString::fromStdString(show_value(*find_field(name), d.image));
}

// The header is row 1, so the second data row is number 3. An empty cell leaves the base's value,
// as the second row's tone shows.
TEST(BatchPlan, RowsSetTheirCellsAndLeaveEmptyOnesToTheBase) {
    const Document base = start_document();
    // The plan has a UTF-8 byte-order mark, semicolons, CRLF ends, a quoted label holding the
    // delimiter and doubled quotes: """  ON CALL""" reads as "  ON CALL", with its quotes and
    // spaces kept.
    const QByteArray csv =
        "\xEF\xBB\xBFlabel;capcode.1.address;alerts.tone;prompt.message_area\r\n"
        "Ward 4 nurse;1200301;Music 4;\"\"\"  ON CALL\"\"\"\r\n"
        "\"Ward 4; doctor\";1200302;;\r\n";
    const auto read = read_plan(csv, base);
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<QStringList>(read).join("\n").toStdString();
    const Plan& plan = std::get<Plan>(read);
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[1].label, "Ward 4; doctor");
    EXPECT_EQ(plan.rows[1].number, 3);
    const Document first = row_document(base, plan.rows[0]);
    EXPECT_EQ(capcode_in_slot(first.image, 0), 1200301u);
    EXPECT_EQ(shown(first, "alerts.tone"), "Music 4");
    EXPECT_EQ(shown(first, "prompt.message_area"), "\"  ON CALL\"");
    const Document second = row_document(base, plan.rows[1]);
    EXPECT_EQ(shown(second, "alerts.tone"), shown(base, "alerts.tone"));
    // The summary names the label and only the setting cells that were given; the empty tone cell
    // is left out.
    EXPECT_EQ(row_summary(plan.rows[1]), "Ward 4; doctor: capcode.1.address 1200302");
}

// Every value show prints reads back into the same bits; a list's code
// that no entry names (show prints it as a number, as an odd image holds
// it) is not one a plan may give.
TEST(BatchPlan, EveryShownValueReadsBack) {
    const ConfigImage start = start_document().image;
    for (const Field& f : field_catalogue()) {
        if (f.coding == Coding::List && !f.choice(int(f.value(start)))) continue;
        ConfigImage back = start;
        const QString text = QString::fromStdString(show_value(f, start));
        // store_shown_value gives no reason on success, so any text here is why the printed value
        // was refused.
        const auto why = store_shown_value(f, text, back);
        EXPECT_FALSE(why) << f.name << " " << text.toStdString() << ": " << why.value_or("");
        EXPECT_EQ(show_value(f, back), show_value(f, start)) << f.name;
    }
}

// Each plan refused names every bad cell by its row in the spreadsheet (the
// header is row 1); the capcodes are checked as the pagers will hold them,
// the base filling the empty cells.
TEST(BatchPlan, PlansAreCheckedAsThePagersWillHoldThem) {
    const Document base = start_document();  // only capcode 1 switched on: 1234567
    // shared lists columns whose capcodes may repeat, keep_columns carries the named non-setting
    // columns, and allow_repeats lifts the capcode repeat checks.
    PlanCheck shared_2;
    shared_2.shared = {"capcode.2.address"};
    PlanCheck keep_room;
    keep_room.keep_columns = {"Room"};
    PlanCheck old_scripts;
    old_scripts.allow_repeats = true;
    // Some cases to note: 0001200301 counts as 1200301; empty capcode cells take the base's
    // 1234567 and so repeat; and a repeat across the capcode.1 and capcode.2 columns is still
    // found.
    const struct {
        const char* what;
        QByteArray csv;
        QStringList told;  // each refusal starts so; none: accepted
        PlanCheck check = {};
    } cases[] = {
        {"unknown column", "label,capcode.1.adress\nA,1\n",
         {"unknown column \"capcode.1.adress\" (did you mean capcode.1.address? vx420 fields lists the settings; "
          "--keep-column capcode.1.adress keeps a column that is no setting)"}},
        {"column twice, in any letter case", "Label,label\nA,B\n", {"column label is given twice"}},
        {"values that do not fit",
         "label,capcode.1.address,alerts.tone\nA,3000000,Music 4\nB,1200302,Music 9\n",
         {"row 2 (A), capcode.1.address: \"3000000\": capcode 3000000 is above 2097151",
          "row 3 (B), alerts.tone: \"Music 9\": \"Music 9\" is none of Tone 1"}},
        {"a frequency the window refuses", "frequency.receive\n10.0000 MHz\n",
         {"row 2, frequency.receive: the window refuses the frequency: "}},
        {"a capcode repeated in its column", "capcode.1.address\n1200301\n1200302\n0001200301\n",
         {"capcode 1200301 would be in 2 pagers: row 2 capcode.1.address, row 4 capcode.1.address "
          "(--shared capcode.1.address for a capcode meant for every pager)"}},
        {"empty capcode cells give the base's capcode", "label,capcode.1.address\nA,1200301\nB,\nC,\n",
         {"capcode 1234567 would be in 2 pagers: row 3 (B) capcode.1.address (its cell is empty: the base's), "
          "row 4 (C) capcode.1.address (its cell is empty: the base's)"}},
        {"rows with only a label program the base's capcodes", "label\nWard 4\nWard 5\n",
         {"capcode 1234567 would be in 2 pagers: row 2 (Ward 4) capcode.1.address (its cell is empty"}},
        {"a capcode in two columns", "capcode.1.address,capcode.2.enabled,capcode.2.address\n1200301,on,1200900\n1200900,on,1200902\n",
         {"capcode 1200900 would be in 2 pagers: row 2 capcode.2.address, row 3 capcode.1.address"}},
        {"a capcode given to a slot that is switched off", "capcode.1.address,capcode.3.address\n1200301,1200901\n",
         {"row 2, capcode.3.address 1200901: capcode 3 is switched off, so the pager would not ring for it: add a "
          "column capcode.3.enabled with on"}},
        {"a setting the write computes", "capcode.1.address,synthesiser.pll_n\n1200301,0x123456\n",
         {"column synthesiser.pll_n is set by the write from the frequency (frequency.receive)"}},
        {"values not as show prints them",
         "label,capcode.1.address,alerts.volume,frequency.receive\nA,1200301,3 apples,454.0000 MHz\n"
         "B,1200302,0,454.0000 kHz\n",
         {"row 2 (A), alerts.volume: \"3 apples\": \"3 apples\" is none of 1, 2, 3, 4, 5",
          "row 3 (B), alerts.volume: \"0\": \"0\" is none of 1, 2, 3, 4, 5",
          "row 3 (B), frequency.receive: \"454.0000 kHz\": a frequency in MHz with up to four decimals is expected"}},
        {"a number stored from the front of a text", "capcode.1.address,memory.mail_drop.1\n1200301,5 KB and more\n",
         {"row 2, memory.mail_drop.1: \"5 KB and more\": "}},
        {"a NUL in a cell", QByteArray("label,alerts.tone\nA,Music 4\0 trailing\n", 37),
         {"row 2 (A), alerts.tone: \"Music 4\\0 trailing\": it holds a control character"}},
        {"a decimal comma", "capcode.1.address,frequency.receive\n1200301,\"454,0125 MHz\"\n",
         {"row 2, frequency.receive: \"454,0125 MHz\": a decimal comma: write it with a decimal point, as show "
          "prints it (454.0125 MHz)"}},
        {"a short row", "label,capcode.1.address\nA\n", {"row 2 has 1 cells where the header names 2"}},
        {"a value in a column without a name", "label,capcode.1.address,\nA,1200301,x\n",
         {"row 2 has a value in column 3, which has no name"}},
        {"not CSV", "label\n\"A\"B\n", {"the plan is not CSV: line 2: text after a quoted field"}},
        {"no rows", "label,capcode.1.address\n", {"the plan has no rows"}},
        {"not UTF-8", "label\nWard \xFF\n", {"the plan is not UTF-8 text: save it from the spreadsheet as CSV in UTF-8"}},
        {"a column that is no setting", "label,Room,capcode.1.address\nA,12,1200301\n",
         {"unknown column \"Room\" (did you mean"}},
        // Accepted:
        {"a column that is no setting, kept", "label,Room,capcode.1.address\nA,12,1200301\n", {}, keep_room},
        {"repeats that are no capcodes", "label,capcode.1.address,alerts.volume,capcode.2.enabled\nA,1200301,3,on\n"
                                         "B,1200302,3,on\n",
         {"capcode 1234560 would be in 2 pagers: row 2 (A) capcode.2.address (its cell is empty: the base's), row 3 "
          "(B) capcode.2.address (its cell is empty: the base's) (--shared capcode.2.address"}},
        {"a group capcode named shared", "label,capcode.1.address,capcode.2.enabled,capcode.2.address\n"
                                         "A,1200301,on,1200900\nB,1200302,on,1200900\n",
         {}, shared_2},
        {"every capcode check lifted", "label\nA\nB\n", {}, old_scripts},
        {"empty rows and trailing columns of a spreadsheet", "LABEL,capcode.1.address,,\r\nA,1200301,,\r\n,,,\r\n,,,\r\n", {}},
    };
    // Refusals are matched by prefix, so a message's tail, such as the window's reason after its
    // colon, is not pinned. The count must match exactly, so each bad cell gives one line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = read_plan(c.csv, base, c.check);
        if (c.told.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<QStringList>(read).join("\n").toStdString();
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QStringList>(read));
        const QStringList& told = std::get<QStringList>(read);
        ASSERT_EQ(told.size(), c.told.size()) << told.join("\n").toStdString();
        for (int i = 0; i < told.size(); ++i)
            EXPECT_TRUE(told[i].startsWith(c.told[i])) << told[i].toStdString();
    }
}

TEST(BatchPlan, SpreadsheetRowsKeepTheirNumbersAndKeptColumns) {
    PlanCheck keep;
    keep.keep_columns = {"Room"};
    const auto read = read_plan("Label,Room,capcode.1.address,,\n,,,,\nA,12,1200301,,\nB,14,1200302,,\n,,,,\n",
                                start_document(), keep);
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<QStringList>(read).join("\n").toStdString();
    const Plan& plan = std::get<Plan>(read);
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[0].number, 3);
    EXPECT_EQ(plan.rows[0].label, "A");
    EXPECT_EQ(plan.rows[1].kept, QStringList{"14"});
    EXPECT_EQ(plan.kept_columns, QStringList{"Room"});
    EXPECT_EQ(plan.notes, QStringList({"row 2 is empty and is left out", "row 5 is empty and is left out"}));
    EXPECT_EQ(plan.data_lines, std::vector<int>({2, 3, 4, 5}));
}

// A header of a hundred thousand stray columns is refused in a few lines.
TEST(BatchPlan, AHugeHeaderIsToldInAFewLines) {
    QByteArray header = "label";
    for (int i = 0; i < 100000; ++i) header += ",x" + QByteArray::number(i);
    // Only the first 20 unknown columns are named, and the 21st line counts the rest: 100000 - 20
    // = 99980.
    const auto read = read_plan(header + "\n", start_document());
    ASSERT_TRUE(std::holds_alternative<QStringList>(read));
    const QStringList& told = std::get<QStringList>(read);
    ASSERT_EQ(told.size(), 21);
    EXPECT_EQ(told.last(), "and 99980 more unknown columns");
}

// What a write computes from the frequency and the pager's firmware: a
// plan's value there would never reach the pager, so the column is refused.
// A setting replaced on one firmware only (the bandwidth, which a pager of
// channel mode cannot take) stays the plan's to give.
TEST(BatchPlan, TheSettingsAWriteComputesAreExactlyThoseRefused) {
    for (const Field& f : field_catalogue()) {
        // Names starting with "bank." other than the write mark are the trailer fields; these and
        // display.contrast are passed over.
        const bool trailer = f.name.rfind("bank.", 0) == 0 && f.name != "bank.write_mark";
        if (trailer || f.name == "display.contrast") continue;
        Document doc = start_document();
        // The start document must take its frequency without a message, so the base is one the
        // write accepts.
        ASSERT_FALSE(reapply_frequency(doc).message.size());
        int replaced = 0;
        for (int major : {2, 3}) {
            Document changed = doc;
            // Another value in the field's first byte's bits.
            const int mask = ((1 << std::min(f.width, 8 - f.bit)) - 1) << f.bit;
            changed.image[f.address] = uint8_t(changed.image[f.address] ^ (mask & 0x55 ? mask & 0x55 : mask));
            // replaced counts the firmware majors, 2 and 3, whose prepared byte differs from the
            // changed one.
            const ConfigImage out = prepare_for_pager(changed, FirmwareVersion{major, 10}).doc.image;
            replaced += out[f.address] != changed.image[f.address];
        }
        // A field replaced on one firmware only, as with the bandwidth, stays the plan's to give
        // and is not checked.
        if (replaced == 1) continue;
        // Otherwise set_by_write must give a reason exactly when both firmwares replace the byte,
        // with bank.write_mark counted as set by the write.
        EXPECT_EQ(replaced == 2 || f.name == "bank.write_mark", !set_by_write(f).isEmpty()) << f.name;
    }
}

TEST(BatchResults, SavedAndReadBackBesideThePlan) {
    QTemporaryDir dir;
    // A .csv plan gets .results.csv in place of its ending, and any other name gets it appended. A
    // missing results file reads as no attempts, and write_results returns nothing on success.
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
    // b is a copy of a, still marked Started and with no end time, so done_rows must leave its row
    // 3 out.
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
    // A file whose header is not the results header reads back as an error text, not as attempts.
    test::put_file(path, "date,what\n1,2\n");
    EXPECT_TRUE(std::holds_alternative<QString>(read_results(path)));
}

TEST(Csv, QuotesDelimitersAndLineEnds) {
    // The blank CRLF line yields no row, a quoted newline stays in its cell, and a doubled quote
    // inside quotes stands for one quote.
    const auto rows = std::get<std::vector<QStringList>>(
        read_csv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",,x\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], QStringList({"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1], QStringList({"two\nlines", "", "x"}));
    // A cell holding the delimiter is quoted, and each row ends in CRLF.
    EXPECT_EQ(csv_row({"a", "b;c"}, ';'), "a;\"b;c\"\r\n");
    // With only semicolons in the header ';' is chosen; with one comma and one semicolon, ',' is
    // chosen.
    EXPECT_EQ(delimiter_of("label;capcode.1.address"), QChar(';'));
    EXPECT_EQ(delimiter_of("label,prompt;x"), QChar(','));
    // An unclosed quote makes read_csv return an error text.
    EXPECT_TRUE(std::holds_alternative<QString>(read_csv("\"open")));
}

}  // namespace
}  // namespace vx
