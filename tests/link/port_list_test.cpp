// SPDX-License-Identifier: GPL-3.0-or-later
// The port list of the connection dialog: order, duplicates, preselection.

#include <gtest/gtest.h>

#include "link/port_list.h"

namespace vx::test {
namespace {

// Collects the entries' labels in list order.
QStringList labels(const PortList& list) {
    QStringList l;
    for (const PortEntry& e : list.entries) l << e.label;
    return l;
}

// Builds a system port at "/dev/" plus the name, with an optional vendor id and every other field
// empty.
SystemPort port(const QString& name, std::optional<uint16_t> vendor = std::nullopt) {
    return {name, "/dev/" + name, vendor, std::nullopt, {}, {}, {}};
}

// Digit runs compare as numbers, so ttyS2 < ttyS3 < ttyS10. With no simulator and no Prolific
// adapter, the first entry is preselected.
TEST(PortList, NumbersInNamesCompareAsNumbers) {
    const std::vector<SystemPort> system = {port("ttyS10"), port("ttyS2"), port("ttyUSB0"),
                                            port("ttyS3"), port("ttyACM1")};
    const PortList list = build_port_list(system, {});
    EXPECT_EQ(labels(list),
              QStringList({"ttyACM1", "ttyS2", "ttyS3", "ttyS10", "ttyUSB0"}));
    EXPECT_EQ(list.selected, 0);
}

// A name that is a prefix of another sorts first ("a" before "a1"). Equal names are not less.
// Letters decide before digits do, as in ttyS9 before ttyUSB0.
TEST(PortList, NaturalOrder) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"COM2", "COM10", true}, {"COM10", "COM2", false}, {"COM3", "COM3", false},
        {"ttyS9", "ttyUSB0", true}, {"a", "a1", true}, {"x99", "x100", true},
        {"SIM", "ttyS0", true},
    };
    for (const auto& [a, b, less] : cases) EXPECT_EQ(natural_less(a, b), less) << a << " " << b;
}

// A port listed twice appears once. An extra path equal to a system port's path ("/dev/ttyS1")
// merges with that port. Extra paths and the simulator sort in with the system ports.
TEST(PortList, EachPortOnceWithTheExtraPathsAndTheSimulator) {
    LinkOptions options;
    options.simulator = true;
    options.extra_ports = {"/dev/pts/7", "/dev/ttyS1", "/dev/pts/7"};
    const PortList list = build_port_list({port("ttyS1"), port("ttyS1"), port("ttyS0")}, options);
    EXPECT_EQ(labels(list), QStringList({"/dev/pts/7", "SIM", "ttyS0", "ttyS1"}));
    EXPECT_EQ(list.entries[0].name, "/dev/pts/7");
    EXPECT_EQ(list.entries[2].name, "ttyS0");
}

// Eleven simulators sort as SIM1 to SIM11, not SIM1, SIM10, SIM11. The first one is preselected.
// Turning on the single simulator as well puts "SIM" first and makes twelve simulated ports.
TEST(PortList, SeveralSimulatedBoxesInCountingOrder) {
    LinkOptions options;
    options.simulators = 11;
    const PortList list = build_port_list({port("ttyS0")}, options);
    EXPECT_EQ(labels(list), QStringList({"SIM1", "SIM2", "SIM3", "SIM4", "SIM5", "SIM6", "SIM7",
                                         "SIM8", "SIM9", "SIM10", "SIM11", "ttyS0"}));
    EXPECT_EQ(list.entries[list.selected].name, "SIM1");
    options.simulator = true;
    EXPECT_EQ(build_port_list({}, options).entries.front().name, "SIM");
    EXPECT_EQ(options.simulated_ports().size(), 12);
}

// Preselection takes the simulator when asked for; otherwise the first Prolific adapter, even
// behind other ports and other vendors; otherwise the first port. An empty list gives -1.
TEST(PortList, Preselection) {
    struct Case {
        const char* what;
        std::vector<SystemPort> system;
        bool simulator;
        QString selected;  // "" for none
    };
    const Case cases[] = {
        {"the simulator when asked for", {port("ttyUSB0", prolific_vendor_id)}, true, "SIM"},
        {"a Prolific adapter",
         {port("ttyS0"), port("ttyUSB1", 0x0403), port("ttyUSB2", prolific_vendor_id)},
         false,
         "ttyUSB2"},
        {"else the first port", {port("ttyS4"), port("ttyUSB0", 0x0403)}, false, "ttyS4"},
        {"nothing when there is no port", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkOptions options;
        options.simulator = c.simulator;
        const PortList list = build_port_list(c.system, options);
        if (c.selected.isEmpty()) {
            EXPECT_EQ(list.selected, -1);
        } else {
            ASSERT_GE(list.selected, 0);
            EXPECT_EQ(list.entries[list.selected].name, c.selected);
        }
    }
}

}  // namespace
}  // namespace vx::test
