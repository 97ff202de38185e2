// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against the simulated programmer in the test's own
// process: every command, its output, its messages in the window's words,
// and its exit status for each way the box or the pager can fail.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "core/catalogue/field_diff.h"
#include "core/codings/capcode.h"
#include "core/codings/national_charsets.h"
#include "core/files/settings_file.h"
#include "core/files/table_file.h"
#include "support/files.h"

namespace vx::test {
namespace {

using namespace cli;

/// A table file of the start image with a few settings changed.
ConfigImage sample_image() {
    // Starts from the start image, so every byte not set below is the start document's; show later
    // reports slot 0 as capcode.1.address 1234500.
    ConfigImage image = start_document().image;
    store_capcode(image, 0, 1234500);
    image.set_be32(0x68, 4540125);  // 454.0125 MHz, on the raster of channel mode
    image[0x02E] = 20;              // Music 4
    return image;
}

/// The capcode of a slot as a bank holds it.
uint32_t bank_capcode(const SimulatedProgrammer::Bank& bank, int slot) {
    // An empty image is filled from the bank at offset 0 so that capcode_in_slot can read the slot
    // the same way it reads a table.
    ConfigImage image;
    image.copy_in(0, bank);
    return capcode_in_slot(image, slot);
}

// True when the bank matches the image up to trailer_start; bytes from the trailer on are not
// compared, and the image must hold at least trailer_start bytes.
bool bank_holds(const SimulatedProgrammer::Bank& bank, const ConfigImage& image) {
    return std::equal(bank.begin(), bank.begin() + trailer_start, image.bytes().begin());
}

// Each run clears the recorded output and errors first, so every check below sees only the last
// command's words.
TEST(CommandLine, UsageErrorsAndHelp) {
    CliRig r;
    EXPECT_EQ(r.run({"frobnicate"}), usage_error);
    EXPECT_TRUE(r.terminal.errors.contains("no command 'frobnicate'"));
    EXPECT_EQ(r.run({"read", "-o", r.file("x.tbl")}), usage_error);  // no --port
    EXPECT_EQ(r.run({"write", "--port", "SIM"}), usage_error);       // no file
    // --increase is refused without --repeat, and the next line shows it is refused with --repeat
    // when given "3".
    EXPECT_EQ(r.run({"write", "a.tbl", "--port", "SIM", "--increase", "1"}), usage_error);
    EXPECT_EQ(r.run({"write", "a.tbl", "--port", "SIM", "--repeat", "--increase", "3"}),
              usage_error);
    EXPECT_EQ(r.run({"show", "a.tbl", "--port", "SIM"}), usage_error);  // not an option of show
    EXPECT_EQ(r.run({"help"}), success);
    EXPECT_TRUE(r.terminal.output.contains("Commands:"));
    // For every command, "help NAME" and "NAME --help" must print the same text, which starts with
    // that command's usage line.
    for (const char* c : {"ports", "info", "read", "write", "verify", "show", "diff", "export",
                          "import", "fields"}) {
        EXPECT_EQ(r.run({"help", c}), success) << c;
        // Kept before the second run, because run() clears the terminal's output.
        const QString by_help = r.terminal.output;
        EXPECT_TRUE(by_help.startsWith(QString("Usage: vx420 ") + c)) << c;
        EXPECT_EQ(r.run({c, "--help"}), success) << c;
        EXPECT_EQ(r.terminal.output, by_help) << c;
    }
}

// Each command's options are written once, in the command table: its help
// and the manual page's list come from there, and name every one.
TEST(CommandLine, TheHelpAndTheManualListEveryOptionOfEachCommand) {
    QFile page(VX420_MANUAL_TEMPLATE);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // fill_manual gives either the filled page (alternative 0) or a message (alternative 1), which
    // is printed if the fill fails.
    const auto filled = fill_manual(QString::fromUtf8(page.readAll()));
    ASSERT_EQ(filled.index(), 0u) << std::get<1>(filled).toStdString();
    const QString manual = std::get<0>(filled);
    // A placeholder left unfilled means the manual names a command the table does not have.
    EXPECT_FALSE(manual.contains("@USAGE")) << "a command of the manual is not in the table";
    EXPECT_FALSE(manual.contains("@OPTIONS"));
    CliRig r;
    // Every table entry must have its options both in its help text and, in roff form, in the
    // manual page.
    for (const CommandEntry& c : command_table()) {
        // A group's command ("plan push") is asked for by its two words.
        ASSERT_EQ(r.run(QStringList{"help"} + QString(c.name).split(' ')), success) << c.name;
        for (const char* name : c.options) {
            const QString option = QString("--%1").arg(name);
            EXPECT_TRUE(r.terminal.output.contains(option)) << c.name << " " << name;
        }
        EXPECT_TRUE(manual.contains(roff_usage(c).trimmed())) << c.name;
        EXPECT_TRUE(manual.contains(roff_options(c).trimmed())) << c.name;
    }
    // A placeholder naming a command the table lacks makes fill_manual return its message
    // alternative.
    EXPECT_TRUE(fill_manual("@OPTIONS frobnicate@").index() == 1);
}

// The plan server's commands come in groups (db, plan), each command of a
// group one entry of the table; a batch of a plan on a server takes no
// base or plan file. What a wrong call is told, before any server is asked.
TEST(CommandLine, GroupsOfCommandsAndTheirOptions) {
    CliRig r;
    // Help for the group lists each of its commands by both words.
    EXPECT_EQ(r.run({"help", "plan"}), success);
    for (const char* c : {"plan push", "plan status", "plan settle", "plan export"})
        EXPECT_TRUE(r.terminal.output.contains(c)) << c;
    EXPECT_EQ(r.run({"plan", "--help"}), success);
    EXPECT_TRUE(r.terminal.output.startsWith("Usage: vx420 plan COMMAND"));
    EXPECT_EQ(r.run({"plan", "push", "--help"}), success);
    EXPECT_TRUE(r.terminal.output.startsWith("Usage: vx420 plan push BASE.tbl PLAN.csv --db CONNINFO"));
    EXPECT_EQ(r.run({"help", "batch"}), success);
    EXPECT_TRUE(r.terminal.output.contains("\n       vx420 batch --db CONNINFO --plan NAME --port P"));
    EXPECT_TRUE(is_command("plan") && is_command("db"));

    // Each call below must fail as a usage error with the given words, before any server is
    // contacted; the connection strings are never opened.
    const struct {
        QStringList args;
        QString told;
    } refused[] = {
        {{"plan"}, "'plan' needs a command"},
        {{"plan", "frobnicate"}, "no command 'plan frobnicate'"},
        {{"db", "init"}, "--db is needed"},
        {{"plan", "push", "a.tbl", "p.csv", "--db", "dbname=shop"}, "--name is needed"},
        {{"plan", "settle", "--db", "dbname=shop", "--plan", "ward", "--row", "3"}, "--as is needed"},
        {{"plan", "settle", "--db", "dbname=shop", "--plan", "ward", "--row", "3", "--as", "maybe"},
         "--as takes done, release or skip"},
        {{"plan", "push", "a.tbl", "p.csv", "--db", "dbname=shop", "--name", "w", "--lease", "0"},
         "--lease takes seconds"},
        {{"batch", "a.tbl", "p.csv", "--db", "dbname=shop", "--plan", "w", "--port", "SIM"},
         "unexpected argument 'a.tbl' (with --db there are none)"},
        {{"batch", "--db", "dbname=shop", "--plan", "w", "--port", "SIM", "--results", "r.csv"},
         "--results does not go with --db"},
        {{"batch", "a.tbl", "p.csv", "--plan", "w", "--port", "SIM"}, "--plan goes with --db"},
        {{"batch", "--port", "SIM"}, "batch needs BASE.tbl PLAN.csv"},
    };
    // The same rig serves every case, since run() resets the terminal each time.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(r.run(c.args), usage_error);
        EXPECT_TRUE(r.terminal.errors.contains(c.told)) << r.terminal.errors.toStdString();
    }
}

// The three lines printed are the type text, the firmware text, and the version taken from it.
TEST(CommandLine, InfoReadsTheTextsAsCheckFirmwareDoes) {
    CliRig r;
    EXPECT_EQ(r.run({"info", "--port", "SIM"}), success);
    EXPECT_EQ(r.terminal.output,
              "type:     POCSAG 1200 BPS\nfirmware: V3.10 2005/03/18\nversion:  3.10\n");
    // The port is closed again once the command ends.
    EXPECT_FALSE(r.box().is_open());

    const struct {
        const char* what;
        SimFault fault;
        int exit;
        QStringList told;
    } failures[] = {
        {"no answer", {SimAnswer::Silent}, no_programmer, {"The target board no response !"}},
        {"type text lost", {SimAnswer::Silent, 18}, transfer_failed,
         {"Transmit Error !", "Read Error!"}},
    };
    // A fresh rig per case, so a fault added to one box cannot leak into the next case.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        CliRig failing;
        failing.box().add_fault(f.fault);
        EXPECT_EQ(failing.run({"info", "--port", "SIM"}), f.exit);
        EXPECT_EQ(failing.told(), f.told);
        // A failed info prints nothing to standard output; only the window's messages go to
        // standard error.
        EXPECT_TRUE(failing.terminal.output.isEmpty());
    }
}

TEST(CommandLine, ReadSavesWhatThePagerHolds) {
    CliRig r;
    ConfigImage pager = sample_image();
    // Kept in the pager to show that read saves bank 0 as it is, not as loading would change it.
    pager[0x07F] = 0xFF;  // a byte the window's loading would store as 0x01
    r.box().load_pager(pager);
    const QString path = r.file("read.tbl");
    EXPECT_EQ(r.run({"read", "--port", "SIM", "-o", path}), success);
    EXPECT_EQ(r.told(), QStringList{"Read Sucess!"});
    const QByteArray saved = file_content(path);
    // Only the first image_size bytes are compared one by one below; the rest of the saved length
    // comes from the new table's file-only bytes.
    ASSERT_EQ(saved.size(), 4106);
    // Bank 0 byte for byte, in PC characters, with a new table's file-only bytes.
    const QByteArray want = bytes_of(table_of_bank(r.box().bank(0), start_document().image));
    for (int a = 0; a < image_size; ++a)
        EXPECT_EQ(int(uint8_t(saved[a])), int(uint8_t(want[a]))) << "at 0x" << std::hex << a;
    // The odd byte survives the read untouched.
    EXPECT_EQ(uint8_t(saved[0x07F]), 0xFF);
    // And a verify of it against the same pager agrees.
    EXPECT_EQ(r.run({"verify", path, "--port", "SIM"}), success);
    EXPECT_EQ(r.terminal.output, "The pager holds the file as it is.\n");

    // Each case sets up the box, then checks the exit status, the exact messages and that no
    // output file was left behind.
    const struct {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        int exit;
        QStringList told;
    } failures[] = {
        {"no answer", [](auto& b) { b.add_fault({SimAnswer::Silent}); }, no_programmer,
         {"The target board is not found !"}},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX"); }, pager_refused,
         {"This pager is not POCSAG !"}},
        {"another model", [](auto& b) { b.set_model("VX800"); }, pager_refused,
         {"This pager is not VX420 !"}},
        {"bank 0 lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 1}); },
         transfer_failed, {"Transmit Error !"}},
        {"neither bank confirmed, nobody to ask",
         [](auto& b) { b.corrupt_sum(0), b.corrupt_trailer(1); }, transfer_failed,
         {"Data Can not be confirmed ! Are you sure to copy it ? No"}},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        CliRig failing;
        f.pager(failing.box());
        const QString out = failing.file("failed.tbl");
        EXPECT_EQ(failing.run({"read", "--port", "SIM", "-o", out}), f.exit);
        EXPECT_EQ(failing.told(), f.told);
        // A failed read never creates the output file, not even an empty one.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CommandLine, WriteOpensTheFileAsOpenDoesAndWritesBothBanks) {
    CliRig r;
    const ConfigImage file = sample_image();
    const QString path = r.file("sample.tbl");
    put_file(path, bytes_of(file));
    EXPECT_EQ(r.run({"write", path, "--port", "SIM"}), success);
    EXPECT_EQ(r.told(), QStringList{"Transmit Success!"});
    // What the window writes: the file as Open makes it, for the pager's
    // firmware, in the pager's characters.
    Document doc = open_table_image(file, start_document()).doc;
    to_pager_charset(doc.image);
    WriteResult expected;
    {
        // A separate twin rig, so the reference write does not touch or record requests on the box
        // the command line wrote to.
        CliRig twin;
        RecordingMessages quiet;
        LinkState state;
        ProgrammerLink link(twin.box(), state, twin.pump, quiet);
        // A progress sink that ignores everything but the value, which is all write_pager needs
        // from it here.
        struct : ProgressSink {
            void set_phase(const QString&) override {}
            void set_fill(BarFill) override {}
            void set_maximum(int) override {}
            void set_value(int v) override { value_ = v; }
            int value() const override { return value_; }
            int value_ = 0;
        } progress;
        expected = write_pager(link, doc, progress);
    }
    // Both banks must hold what the reference write produced, compared up to the trailer.
    EXPECT_TRUE(bank_holds(r.box().bank(0), expected.doc.image));
    EXPECT_TRUE(bank_holds(r.box().bank(1), expected.doc.image));
    EXPECT_EQ(bank_capcode(r.box().bank(0), 0), 1234500u);
}

// Each case also records whether any erase_bank request reached the box, to show which failures
// happen before the pager is touched.
TEST(CommandLine, WriteFailuresAndTheirExitStatus) {
    const struct {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        QStringList extra;
        int exit;
        QStringList told;
        bool erased;
    } cases[] = {
        {"no answer", [](auto& b) { b.add_fault({SimAnswer::Silent}); }, {}, no_programmer,
         {"The target board is not found !"}, false},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX"); }, {}, pager_refused,
         {"This pager is not POCSAG !"}, false},
        {"read-back differs", [](auto& b) { b.differ_on_read(1, 0x200); }, {}, transfer_failed,
         {"Verify Error"}, true},
        {"no valid bank, nobody to ask",
         [](auto& b) { b.corrupt_trailer(0), b.corrupt_trailer(1); }, {}, transfer_failed,
         {"The programmed data is error !", "Are you sure overwrite it? No"}, false},
        {"no valid bank, --yes", [](auto& b) { b.corrupt_trailer(0), b.corrupt_trailer(1); },
         {"--yes"}, success,
         {"The programmed data is error !", "Are you sure overwrite it? Yes (--yes)",
          "Transmit Success!"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CliRig r;
        c.pager(r.box());
        const QString path = r.file("sample.tbl");
        put_file(path, bytes_of(sample_image()));
        EXPECT_EQ(r.run(QStringList{"write", path, "--port", "SIM"} + c.extra), c.exit);
        EXPECT_EQ(r.told(), c.told);
        bool erased = false;
        // Scans every request the box received; one erase_bank anywhere counts.
        for (const SimRequest& q : r.box().requests())
            erased = erased || q.request.kind.command == erase_bank.command;
        EXPECT_EQ(erased, c.erased);
    }
}

TEST(CommandLine, AFileOpenRefusesIsNotWritten) {
    CliRig r;
    const QString wrong = r.file("wrong.tbl");
    ConfigImage other = sample_image();
    // The model byte is changed, so the file's model no longer matches the one Open takes.
    other[0x3E3] = '3';  // "VX320"
    put_file(wrong, bytes_of(other));
    EXPECT_EQ(r.run({"write", wrong, "--port", "SIM"}), file_failed);
    EXPECT_EQ(r.told(), QStringList{"The [" + wrong + "] is not correct format, the file will discard !"});
    // A missing file is also a file failure.
    EXPECT_EQ(r.run({"write", r.file("missing.tbl"), "--port", "SIM"}), file_failed);
    // A frequency outside its range: the window would refuse the write.
    ConfigImage far = sample_image();
    // Just above the upper bound of 4990000 named in the message.
    far.set_be32(0x68, 5000000);
    put_file(r.file("far.tbl"), bytes_of(far));
    EXPECT_EQ(r.run({"write", r.file("far.tbl"), "--port", "SIM"}), file_failed);
    EXPECT_EQ(r.told(), QStringList{"Frequency setting error(4000000 < = Frequency < =4990000 )"});
    // Requests are never cleared in this test, so an empty list proves none of the three refused
    // writes reached the box.
    EXPECT_TRUE(r.box().requests().empty());
}

TEST(CommandLine, RepeatedWriteRaisesTheCapcodesPagerAfterPager) {
    CliRig r;
    const QString path = r.file("batch.tbl");
    ConfigImage file = sample_image();
    store_capcode(file, 1, 200);
    put_file(path, bytes_of(file));
    // Two empty lines mean two presses of Enter, then "q" stops: three pagers in all, one before
    // each prompt and two after.
    r.terminal.input = {"", "", "q"};
    uint32_t written[3][2] = {};
    int pagers = 0;
    // Called whenever the virtual pump runs events, which lets the test look at bank 0 while the
    // run is still going.
    r.pump.on_events = [&] {
        // Each pager's bank 0 holds its capcodes once its write is over.
        const auto& q = r.box().requests();
        // Each pager's write is taken as fifteen requests; the pagers counter keeps one pager from
        // being recorded twice while the count stays on a multiple.
        if (!q.empty() && q.size() % 15 == 0 && pagers < int(q.size() / 15)) {
            written[pagers][0] = bank_capcode(r.box().bank(0), 0);
            written[pagers][1] = bank_capcode(r.box().bank(0), 1);
            ++pagers;
        }
    };
    EXPECT_EQ(r.run({"write", path, "--port", "SIM", "--repeat", "--increase", "1,2"}), success);
    const QStringList told = r.told();
    EXPECT_EQ(told.count("Transmit Success!"), 3);
    // The prompt comes after each of the three writes, the third being answered with "q".
    EXPECT_EQ(told.count("Put the next pager on the programmer and press Enter (q to stop)"), 3);
    EXPECT_TRUE(told.contains(" 1st capcode : 1234502"));
    EXPECT_EQ(told.last(), "3 pager(s) written, 0 failed.");
    // Each listed capcode rises by one per pager, so the third pager holds 1234500 + 2 and 200 +
    // 2.
    EXPECT_EQ(bank_capcode(r.box().bank(0), 0), 1234502u);
    EXPECT_EQ(bank_capcode(r.box().bank(0), 1), 202u);
}

TEST(CommandLine, VerifyTakesTheFileAsItIsOrAsAWriteAdaptsIt) {
    CliRig r;
    const QString path = r.file("sample.tbl");
    put_file(path, bytes_of(sample_image()));
    // The pager holds the file as it is (it was read into it).
    r.box().load_pager(sample_image());
    EXPECT_EQ(r.run({"verify", path, "--port", "SIM"}), success);
    EXPECT_EQ(r.told(), QStringList{"Verify Success!"});
    EXPECT_EQ(r.terminal.output, "The pager holds the file as it is.\n");

    // The pager holds the file as a write sent it.
    EXPECT_EQ(r.run({"write", path, "--port", "SIM"}), success);
    EXPECT_EQ(r.run({"verify", path, "--port", "SIM"}), success);
    EXPECT_EQ(r.told(), QStringList{"Verify Success!"});
    EXPECT_EQ(r.terminal.output,
              "The pager holds the file as a write adapts it to firmware 3.10.\n");

    // The pager now holds another tone: told against what it comes closest to.
    r.box().bank(0)[0x02E] = 21;  // Music 5
    EXPECT_EQ(r.run({"verify", path, "--port", "SIM"}), differences);
    EXPECT_EQ(r.told(), QStringList({"Verify Error",
                                     "Compared with the file as a write adapts it to firmware 3.10:"}));
    EXPECT_EQ(r.terminal.output, "alerts.tone: file Music 4, pager Music 5\n");
    // Reloading the raw file and changing the same byte makes the raw form the closer one, and the
    // header says so.
    r.box().load_pager(sample_image());
    r.box().bank(0)[0x02E] = 21;
    EXPECT_EQ(r.run({"verify", path, "--port", "SIM"}), differences);
    EXPECT_EQ(r.told(), QStringList({"Verify Error", "Compared with the file as it is:"}));
    EXPECT_EQ(r.terminal.output, "alerts.tone: file Music 4, pager Music 5\n");

    CliRig none;
    // Verify needs the box too: a silent box is no_programmer, and a fault later in the exchange
    // is transfer_failed.
    none.box().add_fault({SimAnswer::Silent});
    put_file(none.file("s.tbl"), bytes_of(sample_image()));
    EXPECT_EQ(none.run({"verify", none.file("s.tbl"), "--port", "SIM"}), no_programmer);
    CliRig lost;
    lost.box().add_fault({SimAnswer::Silent, 18});
    put_file(lost.file("s.tbl"), bytes_of(sample_image()));
    EXPECT_EQ(lost.run({"verify", lost.file("s.tbl"), "--port", "SIM"}), transfer_failed);
}

TEST(CommandLine, ShowDiffExportImportAndFields) {
    CliRig r;
    const QString a = r.file("a.tbl"), b = r.file("b.tbl");
    put_file(a, bytes_of(start_document().image));
    put_file(b, bytes_of(sample_image()));

    // show needs no port and prints one padded line per setting.
    EXPECT_EQ(r.run({"show", b}), success);
    EXPECT_TRUE(r.terminal.output.contains(QRegularExpression("\\ncapcode\\.1\\.address +1234500\\n")));
    EXPECT_TRUE(r.terminal.output.contains(QRegularExpression("\\nfrequency\\.receive +454\\.0125 MHz\\n")));
    EXPECT_TRUE(r.terminal.output.contains(QRegularExpression("\\nalerts\\.tone +Music 4\\n")));

    // Identical files print nothing and exit with success; differing files exit with differences.
    EXPECT_EQ(r.run({"diff", a, a}), success);
    EXPECT_TRUE(r.terminal.output.isEmpty());
    EXPECT_EQ(r.run({"diff", a, b}), differences);
    const QStringList lines = r.terminal.output.split('\n', Qt::SkipEmptyParts);
    // sample_image changed exactly three settings, so there are three lines, in name order.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("alerts.tone ") && lines[0].endsWith("Music 1  ->  Music 4"));
    EXPECT_EQ(r.run({"diff", a, b, "--json"}), differences);
    const QJsonObject d = QJsonDocument::fromJson(r.terminal.output.toUtf8()).object();
    // The JSON form names the same three changed settings under "settings".
    EXPECT_EQ(d["settings"].toObject().keys(),
              QStringList({"alerts.tone", "capcode.1.address", "frequency.receive"}));

    const QString json = r.file("b.json"), back = r.file("back.tbl");
    EXPECT_EQ(r.run({"export", b, "-o", json}), success);
    EXPECT_EQ(r.run({"import", json, "-o", back}), success);
    // export then import gives back the original table byte for byte.
    EXPECT_EQ(file_content(back), file_content(b));
    EXPECT_EQ(r.run({"show", b, "--json"}), success);
    // show --json prints exactly what export writes to its file.
    EXPECT_EQ(r.terminal.output.toUtf8(), file_content(json));

    // A bad settings file writes nothing and names the setting.
    QJsonObject o = QJsonDocument::fromJson(file_content(json)).object();
    QJsonObject s = o["settings"].toObject();
    // A value too large for the field's eight bits must be refused with the field's name.
    s["display.contrast"] = 300;
    o["settings"] = s;
    put_file(json, QJsonDocument(o).toJson());
    EXPECT_EQ(r.run({"import", json, "-o", r.file("bad.tbl")}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("display.contrast: value 300 does not fit 8 bits"));
    // A refused import leaves no output file.
    EXPECT_FALSE(QFile::exists(r.file("bad.tbl")));

    EXPECT_EQ(r.run({"fields"}), success);
    // fields lists each setting with its offset, bit range and allowed values; a missing file
    // given to show is a file failure.
    EXPECT_TRUE(r.terminal.output.contains(QRegularExpression("\\nalerts\\.volume +0x450 +0-7 +1 \\| 2 \\| 3 \\| 4 \\| 5\\n")));
    EXPECT_EQ(r.run({"show", r.file("missing.tbl")}), file_failed);
}

}  // namespace
}  // namespace vx::test
