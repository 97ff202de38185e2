// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Serial Out": how the pager passes received messages on through
// its own serial port.

#include <QFontDatabase>

#include "ui/pages/page_builder.h"

namespace vx {

// Builds the "Serial Output Settings" frame and stores each control it creates in out.serial_out,
// so later code reaches them through SerialOutControls rather than by name. The frame's bound
// controls are created first, which is why chkCtl(107) can then be fetched by name. The four port
// lists are laid out from one table, followed by the output options. Last come the header and
// trailer rows: each is a check box tagged with its block index, placed above a fixed-width edit.
void build_serial_page(ControlRegistry& controls, QWidget* page, PageControls& out) {
    SerialOutControls& s = out.serial_out;
    PageBuilder p(controls, page);
    auto* f = p.frame(frames::serial, "Serial Output Settings", {8, 6, 640, 380});
    PageBuilder b = p.in(f);
    b.bound_controls(frames::serial);
    s.chkCtl107 = b.bound<QCheckBox>("chkCtl(107)");

    // shown is a reference to a SerialOutControls slot, so the loop writes each new combo straight
    // into its field.
    struct List {
        const char* name;
        const char* caption;
        QStringList items;
        QComboBox*& shown;
    };
    const List lists[] = {
        {"cboBaudRate", "Baud Rate", {"2400 bps", "4800 bps", "9600 bps", "19200 bps"}, s.cboBaudRate},
        {"cboParity", "Parity", {"None", "Odd", "Even"}, s.cboParity},
        {"cboDataBits", "Data Bits", {"7 bits", "8 bits"}, s.cboDataBits},
        {"cboStopBits", "Stop Bits", {"One", "Two"}, s.cboStopBits},
    };
    // The bound 4 must match the number of rows in lists.
    for (int r = 0; r < 4; ++r) {
        // Rows sit 32 px apart from 62, so Stop Bits (r = 3) is at 158. Each label sits 2 px lower
        // than its combo so the two line up.
        const int y = 62 + 32 * r;
        b.label(QString("Label_") + lists[r].name, lists[r].caption, {16, y + 2, 90, 20});
        lists[r].shown = b.combo(lists[r].name, lists[r].items, {110, y, 130, 24});
    }
    s.chkRTS = b.check("chkRTS", "RTS Control", {16, 194, 200, 22}, "RTS pin output control");

    s.chkTMBFMsg = b.check("chkTMBFMsg", "Time Strings Out", {290, 62, 300, 22},
                           "Time string( HH:MM:SS) will send out before message");
    s.chkDateOut =
        b.check("chkDateOut", "Date Out", {310, 94, 120, 22}, "Date output before time string");
    s.cboOptDate = b.combo("cboOptDate", {"DD/MM/YY", "MM/DD/YY"}, {436, 93, 120, 24});
    s.chkSOutEnd = b.check("chkSOutEnd", "Serial Output Ending Code", {290, 128, 210, 22},
                           "It will add an ending code and follow end of message");
    // Label33 and lblHex bracket txtSOutEnd and are kept in s beside it.
    s.Label33 = b.label("Label33", "(", {502, 130, 8, 20});
    s.txtSOutEnd =
        b.edit("txtSOutEnd", "0", 0, {512, 127, 40, 24}, "Value is limited from 0 to 7F (Hex)");
    s.lblHex = b.label("lblHex", ")Hex", {556, 130, 40, 20});
    const QString line_tip = "It will auto add line feed end of line. Length from 1~254.";
    s.chkLineLen = b.check("chkLineLen", "Line length", {290, 162, 120, 22}, line_tip);
    s.txtAutoLFeed = b.edit("txtAutoLFeed", "0", 0, {414, 161, 60, 24}, line_tip);

    // Header and trailer bytes: 21 groups of two hexadecimal digits. An input
    // mask cannot hold ";" as a literal, so the serial-output editor keeps
    // the groups itself.
    const char* names[] = {"chkHChar", "chkTChar"};
    const char* captions[] = {"Header Characters(Hex)", "Trailer Characters(Hex)"};
    const char* tips[] = {"It will add header characters before message",
                          "It will add trailer characters and follow end of message"};
    for (int k = 0; k < 2; ++k) {
        // The header row is at 240 and the trailer row at 304. Each edit sits 26 px below its
        // check box.
        const int y = 240 + 64 * k;
        auto* c = b.check(names[k], captions[k], {16, y, 300, 22}, tips[k]);
        // The tag holds the block index as text, 0 for header and 1 for trailer. It is the same
        // index used in MEdtHC(k), chkCap[k] and MEdtHC[k].
        c->setProperty("tag", QString::number(k));
        auto* e = b.edit(QString("MEdtHC(%1)").arg(k), "", 0, {16, y + 26, 600, 26});
        // A fixed-width font keeps the two-digit hex groups in straight columns.
        e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        s.chkCap[size_t(k)] = c;
        s.MEdtHC[size_t(k)] = e;
    }
}

}  // namespace vx
