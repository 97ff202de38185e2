// SPDX-License-Identifier: GPL-3.0-or-later
// Where the command line's results go and what it refuses to take: standard
// output for "-", no output over its own input or over a device, table
// files of the wrong length kept away from pagers; what the pager held
// before a write kept on request; and an interrupt in the middle of a write.

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <QSettings>
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "link/box_names.h"
#include "cli_fixture.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "core/catalogue/field_catalogue.h"
#include "core/files/settings_file.h"
#include "support/csv.h"
#include "support/banks.h"
#include "support/files.h"

namespace vx::test {
namespace {

using namespace cli;

QByteArray start_bytes() { return bytes_of(start_document().image); }

ConfigImage image_of(const SimulatedProgrammer::Bank& bank) {
    ConfigImage image;
    image.copy_in(0, bank);
    return image;
}

TEST(CommandLineOutputs, ADashIsStandardOutputAndNoOutputReplacesItsInputOrADevice) {
    CliRig r;
    const QDir cwd = QDir::current();
    QDir::setCurrent(r.dir.path());  // a file named "-" would land here
    EXPECT_EQ(r.run({"read", "--port", "SIM", "-o", "-"}), success);
    EXPECT_EQ(r.terminal.output_bytes.size(), 4106);
    const QString table = r.file("t.tbl");
    put_file(table, start_bytes());
    const QString json = r.file("t.json");
    put_file(json, settings_text(start_document().image));
    EXPECT_EQ(r.run({"import", json, "-o", "-"}), success);
    EXPECT_EQ(r.terminal.output_bytes, start_bytes());
    EXPECT_EQ(r.run({"export", table, "-o", "-"}), success);
    EXPECT_EQ(r.terminal.output_bytes, settings_text(start_document().image));
    EXPECT_FALSE(QFileInfo::exists(r.file("-")));
    QDir::setCurrent(cwd.path());

    const struct {
        QStringList args;
        const char* told;
    } refused[] = {
        {{"export", table, "-o", table}, "is the input file"},
        {{"import", json, "-o", json}, "is the input file"},
        {{"read", "--port", "SIM", "-o", r.dir.path()}, "it is a folder"},
        {{"read", "--port", "SIM", "-o", "/dev/null"}, "it is a device, not a file"},
        {{"export", table, "-o", "/dev/null"}, "it is a device, not a file"},
        {{"read", "--port", "SIM", "-o", r.file("no/such/x.tbl")}, "its folder does not exist"},
    };
    for (const auto& c : refused) {
        r.box().clear_requests();
        EXPECT_EQ(r.run(c.args), file_failed) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.terminal.errors.contains(c.told)) << r.terminal.errors.toStdString();
        // Refused before the pager is read: nothing read for nowhere.
        EXPECT_TRUE(r.box().requests().empty()) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(file_content(table), start_bytes());

    // Standard output that loses bytes (a full disk) fails the command.
    r.terminal.lost_output = "No space left on device";
    for (const QStringList& args : {QStringList{"read", "--port", "SIM", "-o", "-"}, {"export", table, "-o", "-"},
                                    {"show", table}, {"fields"}}) {
        EXPECT_EQ(r.run(args), file_failed) << args.join(' ').toStdString();
        EXPECT_TRUE(r.terminal.errors.contains("Standard output could not be written: No space left on device"))
            << r.terminal.errors.toStdString();
    }
    r.terminal.lost_output.reset();
    EXPECT_TRUE(QFileInfo("/dev/null").isSymLink() || !QFileInfo("/dev/null").isFile());
}

TEST(CommandLineOutputs, ATableOfTheWrongLengthIsKeptAwayFromPagers) {
    CliRig r;
    const QString short_table = r.file("short.tbl"), long_table = r.file("long.tbl");
    put_file(short_table, start_bytes().left(1000));
    put_file(long_table, start_bytes() + QByteArray(10, '\0'));
    for (const QString& path : {short_table, long_table}) {
        const QString size = QString::number(QFileInfo(path).size());
        for (const char* command : {"write", "verify"}) {
            r.box().clear_requests();
            EXPECT_EQ(r.run({command, path, "--port", "SIM"}), file_failed) << command;
            EXPECT_TRUE(r.terminal.errors.contains("is " + size + " bytes long")) << command;
            EXPECT_TRUE(r.box().requests().empty()) << command;
        }
        // Reading it is harmless: the others warn and go on.
        EXPECT_EQ(r.run({"show", path}), success);
        EXPECT_TRUE(r.terminal.errors.startsWith("Warning: ")) << r.terminal.errors.toStdString();
        EXPECT_EQ(r.run({"export", path}), success);
        EXPECT_TRUE(r.terminal.errors.contains(size + " bytes long"));
    }
}

// A settings file on standard input is read as strictly as one named on the
// command line: byte for byte, nothing after a NUL dropped, no invalid
// UTF-8 passed over.
TEST(CommandLineOutputs, ImportFromStandardInputIsAsStrictAsFromAFile) {
    CliRig r;
    const QByteArray good = settings_text(start_document().image);
    r.terminal.input_bytes = good;
    EXPECT_EQ(r.run({"import", "-", "-o", r.file("in.tbl")}), success);
    EXPECT_EQ(file_content(r.file("in.tbl")), start_bytes());
    const QByteArray bad[] = {
        good + QByteArray("\0{\"x\": 1}", 10),
        QByteArray(good).replace("Music 1", "Music \xFF"),
    };
    for (const QByteArray& json : bad) {
        r.terminal.input_bytes = json;
        EXPECT_EQ(r.run({"import", "-", "-o", r.file("bad.tbl")}), file_failed);
        EXPECT_TRUE(r.terminal.errors.startsWith("The [-] is refused: ")) << r.terminal.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(r.file("bad.tbl")));
    }
}

// A text setting holding control bytes (a NUL among them) is still one
// whole line in show, diff and verify: its control bytes show as pictures.
TEST(CommandLineOutputs, ControlBytesInTextsKeepEveryLineWhole) {
    CliRig r;
    ConfigImage a = start_document().image, b = a;
    b[0x3E9] = 0x00;  // inside the version stamp, after the model
    b[0x3EA] = 0x10;
    put_file(r.file("a.tbl"), bytes_of(a));
    put_file(r.file("b.tbl"), bytes_of(b));
    ASSERT_EQ(r.run({"show", r.file("b.tbl")}), success);
    EXPECT_FALSE(r.terminal.output.contains(QChar(0)));
    const int fields = int(field_catalogue().size());
    EXPECT_EQ(r.terminal.output.count('\n'), fields);
    ASSERT_EQ(r.run({"diff", r.file("a.tbl"), r.file("b.tbl")}), differences);
    EXPECT_FALSE(r.terminal.output.contains(QChar(0)));
    EXPECT_TRUE(r.terminal.output.contains(QString(QChar(0x2400)) + QChar(0x2410)))
        << r.terminal.output.toStdString();
    EXPECT_EQ(r.terminal.output.count('\n'), 1);
}

// Scripts pass --yes blindly: every command takes it. No line of the port
// list ends in blanks.
TEST(CommandLineOutputs, EveryCommandTakesYesAndPortLinesEndInText) {
    CliRig r;
    put_file(r.file("t.tbl"), start_bytes());
    const QString t = r.file("t.tbl");
    const QStringList commands[] = {
        {"ports", "--simulator"}, {"info", "--port", "SIM"}, {"verify", t, "--port", "SIM"},
        {"show", t}, {"diff", t, t}, {"export", t}, {"fields"},
        {"read", "--port", "SIM", "-o", r.file("r.tbl")}, {"write", t, "--port", "SIM"},
    };
    for (QStringList args : commands) {
        args << "--yes";
        EXPECT_EQ(r.run(args), success) << args.join(' ').toStdString() << r.terminal.errors.toStdString();
    }
    r.run({"ports", "--simulator"});
    for (const QString& line : r.terminal.output.split('\n'))
        EXPECT_FALSE(line.endsWith(' ')) << "[" << line.toStdString() << "]";
}

// A box the technician named in the window is listed with its name, and
// the name stands for its port; a named box that is not plugged in is
// refused before anything is sent.
TEST(CommandLineBoxes, ABoxsNameStandsForItsPort) {
    QSettings().clear();
    BoxNames().set_name("port:SIM2", "Bench 2 left");
    BoxNames().set_name("serial:NOT-HERE", "Bench 3");
    CliRig r;
    r.options.simulators = 2;
    EXPECT_EQ(r.run({"ports", "--simulators", "2"}), success);
    EXPECT_TRUE(r.terminal.output.contains("SIM1                  simulated programmer\n")) << r.terminal.output.toStdString();
    EXPECT_TRUE(r.terminal.output.contains("SIM2                  simulated programmer  \"Bench 2 left\"\n"))
        << r.terminal.output.toStdString();
    EXPECT_EQ(r.run({"info", "--simulators", "2", "--port", "Bench 2 left"}), success) << r.terminal.errors.toStdString();
    EXPECT_EQ(r.boxes.simulator("SIM2").opens(), 1);
    EXPECT_EQ(r.boxes.simulator("SIM1").opens(), 0);
    EXPECT_EQ(r.run({"info", "--simulators", "2", "--port", "Bench 3"}), usage_error);
    EXPECT_TRUE(r.terminal.errors.contains("the box named \"Bench 3\" (adapter serial number NOT-HERE) is not plugged in"))
        << r.terminal.errors.toStdString();
    QSettings().clear();
}

// Several boxes at once: each line says which box it is about, and the
// exit status is the first failure's.
TEST(CommandLineBoxes, SeveralPortsWorkAtOnce) {
    CliRig r;
    r.options.simulators = 2;
    put_file(r.file("t.tbl"), start_bytes());
    r.boxes.simulator("SIM2").load_pager(start_document().image);
    r.boxes.simulator("SIM2").add_fault({SimAnswer::Silent});
    EXPECT_EQ(r.run({"write", r.file("t.tbl"), "--port", "SIM1", "--port", "SIM2"}), no_programmer);
    QStringList told = r.told();
    told.sort();
    EXPECT_EQ(told, QStringList({"SIM1: Transmit Success!", "SIM2: The target board is not found !"}));
    r.boxes.simulator("SIM2").clear_faults();
    EXPECT_EQ(r.run({"verify", r.file("t.tbl"), "--port", "SIM1", "--port", "SIM2"}), success);
    EXPECT_EQ(r.terminal.output,
              "SIM1: The pager holds the file as a write adapts it to firmware 3.10.\n"
              "SIM2: The pager holds the file as it is.\n");
    EXPECT_EQ(r.run({"info", "--port", "SIM1", "--port", "SIM2"}), success);
    EXPECT_TRUE(r.terminal.output.startsWith("SIM1: type:     POCSAG 1200 BPS\n")) << r.terminal.output.toStdString();
    EXPECT_EQ(r.run({"read", "--port", "SIM1", "--port", "SIM2", "-o", r.file("x.tbl")}), usage_error);
    EXPECT_EQ(r.run({"write", r.file("t.tbl"), "--port", "SIM1", "--port", "SIM2", "--repeat"}), usage_error);
}

// Why a port cannot be opened is told on the line after the window's words.
TEST(CommandLineOutputs, APortThatCannotBeOpenedSaysWhy) {
    CliRig r;
    r.box().set_open_error("SIM: Permission denied");
    EXPECT_EQ(r.run({"info", "--port", "SIM"}), no_programmer);
    EXPECT_EQ(r.told(), QStringList({"The target board no response !", "SIM: Permission denied"}));
    EXPECT_EQ(r.run({"read", "--port", "SIM", "-o", r.file("x.tbl")}), no_programmer);
    EXPECT_EQ(r.told(), QStringList({"The target board is not found !", "SIM: Permission denied"}));
}

TEST(CommandLineSafety, BackupPagerKeepsWhatThePagerHeldBeforeTheFirstErase) {
    CliRig r;
    ConfigImage old = start_document().image;
    store_capcode(old, 0, 1111111);
    r.box().load_pager(old);
    ConfigImage file = start_document().image;
    store_capcode(file, 0, 1222222);
    put_file(r.file("new.tbl"), bytes_of(file));

    // Without the option a write reads no bank before erasing.
    ASSERT_EQ(r.run({"write", r.file("new.tbl"), "--port", "SIM"}), success);
    auto reads_of_bank0_before_erase = [&] {
        int n = 0;
        for (const SimRequest& q : r.box().requests()) {
            if (q.request.kind.command == erase_bank.command) break;
            n += q.request.kind.command == read_block.command && q.request.address == bank_base(0) &&
                 q.request.count == bank_size;
        }
        return n;
    };
    EXPECT_EQ(reads_of_bank0_before_erase(), 0);

    r.box().load_pager(old);
    r.box().clear_requests();
    ASSERT_EQ(r.run({"write", r.file("new.tbl"), "--port", "SIM", "--backup-pager"}), success);
    EXPECT_EQ(reads_of_bank0_before_erase(), 1);
    const QStringList before = QDir(r.file("data/backups")).entryList({"*_before-write_*"}, QDir::Files);
    ASSERT_EQ(before.size(), 1);
    EXPECT_TRUE(before[0].endsWith("_before-write_1111111.tbl")) << before[0].toStdString();
    const QByteArray kept = file_content(r.file("data/backups/" + before[0]));
    EXPECT_EQ(kept.left(trailer_start), bytes_of(old).left(trailer_start));
    EXPECT_EQ(capcode_in_slot(image_of(r.box().bank(0)), 0), 1222222u);
    const auto log = parse_csv(QString::fromUtf8(file_content(r.file("data/programming-log.csv"))));
    const QString backups = log.back().value(int(log_columns().indexOf("backup_file")));
    EXPECT_TRUE(backups.contains("_before-write_1111111.tbl; ")) << backups.toStdString();
    EXPECT_TRUE(backups.contains(QRegularExpression("_write_1222222(-2)?\\.tbl$"))) << backups.toStdString();
}


TEST(CommandLineSafety, AnInterruptStopsAWriteSafelyAndLeavesItsRow) {
    // In the link test, writing the first bank, reading it back, writing the second.
    for (const int when : {200, 3000, 7000, 9500, 12000}) {
        CliRig r;
        ConfigImage file = start_document().image;
        store_capcode(file, 0, 1222222);
        put_file(r.file("new.tbl"), bytes_of(file));
        int events = 0;
        r.pump.on_events = [&] {
            if (++events == when) std::raise(SIGINT);
        };
        EXPECT_EQ(r.run({"write", r.file("new.tbl"), "--port", "SIM"}), 130) << when;
        r.pump.on_events = nullptr;
        EXPECT_TRUE(r.terminal.errors.contains("Interrupted")) << r.terminal.errors.toStdString();
        EXPECT_FALSE(r.terminal.errors.contains("Transmit Error")) << when;
        EXPECT_FALSE(r.box().is_open()) << when;
        EXPECT_TRUE(bank_usable(r.box().bank(0)) || bank_usable(r.box().bank(1))) << when;
        const auto log = parse_csv(QString::fromUtf8(file_content(r.file("data/programming-log.csv"))));
        ASSERT_EQ(log.size(), 2u) << when;
        EXPECT_EQ(log[1].value(int(log_columns().indexOf("result"))), "interrupted") << when;
    }
    // The program's own handling of the signal is given back afterwards.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(CommandLineSafety, EachCommandPrunesOldBackupsOnce) {
    CliRig r;
    DataFolder folder(r.file("data"));
    const QDateTime long_ago = QDateTime::currentDateTime().addDays(-400);
    for (int i = 0; i < 1005; ++i)
        ASSERT_TRUE(folder.save_backup(start_document().image, "read", long_ago.addSecs(-i)).ok());
    EXPECT_EQ(r.run({"read", "--port", "SIM", "-o", r.file("p.tbl")}), success);
    EXPECT_EQ(QDir(folder.backup_folder()).entryList({"*.tbl"}, QDir::Files).size(), 1001);
}

}  // namespace
}  // namespace vx::test
