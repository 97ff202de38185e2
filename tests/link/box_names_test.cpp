// SPDX-License-Identifier: GPL-3.0-or-later
// Which box is which: the ports' stable names, the technician's names for
// the boxes (kept by the adapter's serial number, or the port where there
// is none), and a name standing for its box's port.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "link/box_names.h"
#include "link/port_list.h"

namespace vx::test {
namespace {

/// Each test starts without names (the program's own settings folder).
class BoxNamesTest : public ::testing::Test {
protected:
    // Clearing in both SetUp and TearDown means a test neither sees names an earlier one stored
    // nor leaves its own behind for later runs.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

// Builds a small by-id folder in a temporary directory: three device files, four links (one
// dangling) and one ordinary file. The result maps each linked device's canonical path to one link
// path.
TEST_F(BoxNamesTest, EachPortsStableNameIsTheLinkThatLeadsToIt) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("by-id");
    // These empty files exist only so the links have targets that resolve; ttyACM0 gets no link
    // and so must be absent from the result.
    for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyACM0"}) {
        QFile f(dir.filePath(device));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString by_id = dir.filePath("by-id");
    struct Link {
        const char* name;
        const char* device;
    };
    // The link to ttyUSB7 dangles because that file is never created, so it must be left out.
    for (const Link& l : {Link{"usb-Prolific_Technology_Inc._USB-Serial_Controller_A1B2-if00-port0", "ttyUSB0"},
                          Link{"usb-FTDI_FT232R_USB_UART_C3D4-if00-port0", "ttyUSB1"},
                          // A second interface of one device: the first name stays.
                          Link{"usb-FTDI_FT232R_USB_UART_C3D4-if01-port0", "ttyUSB1"},
                          Link{"usb-gone-if00-port0", "ttyUSB7"}})
        ASSERT_TRUE(QFile::link(dir.filePath(l.device), by_id + "/" + l.name));
    // An ordinary file in the folder is not a link and must be skipped.
    QFile plain(by_id + "/not-a-link");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    const std::map<QString, QString> names = stable_port_names(by_id);
    // Keys go through canonicalFilePath so that a temporary path reached through a symlink still
    // matches what the function resolves.
    const std::map<QString, QString> expected{
        {QFileInfo(dir.filePath("ttyUSB0")).canonicalFilePath(),
         by_id + "/usb-Prolific_Technology_Inc._USB-Serial_Controller_A1B2-if00-port0"},
        {QFileInfo(dir.filePath("ttyUSB1")).canonicalFilePath(), by_id + "/usb-FTDI_FT232R_USB_UART_C3D4-if00-port0"}};
    EXPECT_EQ(names, expected);
    // A folder that does not exist gives an empty map, not a failure.
    EXPECT_TRUE(stable_port_names(dir.filePath("no-such-folder")).empty());
}

// box_key prefers the serial number and ignores the port when one is given. Only an empty serial
// falls back to "port:" plus the port name.
TEST_F(BoxNamesTest, ANameIsKeptByTheAdaptersSerialOrElseItsPort) {
    EXPECT_EQ(box_key("ttyUSB0", "A1B2"), "serial:A1B2");
    EXPECT_EQ(box_key("SIM2", ""), "port:SIM2");
    BoxNames names;
    // Names are stored trimmed, so "  Bench 2 left " reads back as "Bench 2 left". key_named trims
    // its argument too (" Spare" matches) but compares case-sensitively, so "bench 2 left" finds
    // nothing.
    names.set_name("serial:A1B2", "  Bench 2 left ");
    names.set_name("port:SIM2", "Spare");
    EXPECT_EQ(names.name_of("serial:A1B2"), "Bench 2 left");
    EXPECT_EQ(names.key_named("Bench 2 left"), "serial:A1B2");
    EXPECT_EQ(names.key_named(" Spare"), "port:SIM2");
    EXPECT_FALSE(names.key_named("bench 2 left"));
    // One name, one box: naming another box so takes it from the first.
    names.set_name("port:SIM3", "Spare");
    EXPECT_EQ(names.key_named("Spare"), "port:SIM3");
    EXPECT_EQ(names.name_of("port:SIM2"), "");
    // Setting an empty name removes it, so key_named no longer finds the old name.
    names.set_name("serial:A1B2", "");
    EXPECT_EQ(names.name_of("serial:A1B2"), "");
    EXPECT_FALSE(names.key_named("Bench 2 left"));

    // ticked() reads as false before any set_ticked. After set_ticked({}) it equals an empty list,
    // which keeps "never stored" apart from "stored as none". Order is kept as given.
    EXPECT_FALSE(names.ticked());
    names.set_ticked({"serial:A1B2", "port:SIM3"});
    EXPECT_EQ(names.ticked(), QStringList({"serial:A1B2", "port:SIM3"}));
    names.set_ticked({});
    EXPECT_EQ(names.ticked(), QStringList());
}

// With two simulators, SIM1 and SIM2 are valid ports. A box name resolves through its key to the
// plugged-in port carrying that serial (A1B2 gives ttyUSB3) or to the named port. Text that is
// already a real port name, a by-id path, an unnamed simulator or an unknown port passes through
// unchanged with no problem.
TEST_F(BoxNamesTest, ANameStandsForItsBoxsPortWhereverItIsPluggedIn) {
    const std::vector<SystemPort> system = {
        {"ttyUSB3", "/dev/ttyUSB3", prolific_vendor_id, 0x2303, "USB-Serial Controller", "A1B2",
         "/dev/serial/by-id/usb-Prolific-A1B2-if00-port0"},
        {"ttyS0", "/dev/ttyS0", std::nullopt, std::nullopt, "", "", ""}};
    LinkOptions options;
    options.simulators = 2;
    BoxNames names;
    names.set_name("serial:A1B2", "Bench 1");
    names.set_name("serial:Z9", "Bench 2");
    names.set_name("port:SIM2", "Sim box");
    names.set_name("port:ttyS0", "ttyUSB3");  // a name that is another port's
    struct Case {
        const char* given;
        const char* port;
        bool problem;
    };
    // "ttyUSB3" is also ttyS0's name, yet it gives ttyUSB3: an actual port name wins over a box
    // name.
    for (const Case& c : {Case{"Bench 1", "ttyUSB3", false}, Case{"Sim box", "SIM2", false},
                          Case{"Bench 2", "Bench 2", true}, Case{"ttyUSB3", "ttyUSB3", false},
                          Case{"/dev/serial/by-id/usb-Prolific-A1B2-if00-port0",
                               "/dev/serial/by-id/usb-Prolific-A1B2-if00-port0", false},
                          Case{"SIM1", "SIM1", false}, Case{"ttyUSB9", "ttyUSB9", false}}) {
        const PortChoice choice = port_for(c.given, system, options);
        EXPECT_EQ(choice.port, c.port) << c.given;
        EXPECT_EQ(!choice.problem.isEmpty(), c.problem) << c.given << ": " << choice.problem.toStdString();
    }
    // The message quotes the name and the serial from the stored key, since no port can be given.
    EXPECT_EQ(port_for("Bench 2", system, options).problem,
              "the box named \"Bench 2\" (adapter serial number Z9) is not plugged in");
}

}  // namespace
}  // namespace vx::test
