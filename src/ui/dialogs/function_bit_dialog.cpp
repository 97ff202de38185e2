// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/function_bit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/pages/capcode_panel.h"
#include "ui/widgets/entry_boxes.h"
#include "core/codings/function_bits.h"
#include "core/live_document.h"
#include "ui/widgets/ncommand.h"

namespace vx {

namespace {

// Counts the bit's letter up from 'A': 0 gives "Fun. Bit A" and 3 gives "Fun. Bit D".
QString bit_caption(int f) { return QString("Fun. Bit %1").arg(QChar('A' + f)); }

// The caption goes in as the group box's title, not its object name, which stays empty.
QGroupBox* frame(QWidget* parent, const QString& caption, QRect at) {
    auto* g = place_child<QGroupBox>(parent, QString(), at);
    g->setTitle(caption);
    return g;
}

// Fills a named list; load() later chooses its entry from the image.
QComboBox* list(QWidget* parent, const QString& name, const QStringList& items, QRect at) {
    auto* c = place_child<QComboBox>(parent, name, at);
    c->addItems(items);
    c->setCurrentIndex(-1);  // a byte no entry carries shows no entry
    return c;
}

const QStringList display_items = {"STD Numeric", "PRC Numeric", "Alpha",
                                   "Ideo",        "Tone Only",   "Disable"};

// Seventeen entries: "Personal" at index 0, "Mail Drop 1" to "Mail Drop F" at 1 to 15, and "Group"
// at 16; the list index, not the stored byte, is what type_byte_for_index is given.
QStringList type_items() {
    QStringList items = {"Personal"};
    for (char d : std::string("123456789ABCDEF")) items << QString("Mail Drop %1").arg(d);
    items << "Group";
    return items;
}

}  // namespace

Form5::Form5(QWidget* parent, LiveDocument& doc, CapcodePanel& capcodes, int slot)
    : QDialog(parent), doc_(doc), capcodes_(capcodes), slot_(slot) {
    setObjectName("Form5");
    setWindowTitle("Capcode Function Bit Setting");
    setModal(true);
    // build() reads width() to place the close box and OK, so the fixed size must be set first: at
    // 560 wide the OK button lands at x 452.
    setFixedSize(560, 340);
    build();
    connect_handlers();
    // The handlers are connected before load() fills the lists and boxes, which is why load()
    // raises loading_dialog_ around its changes.
    load();
}

void Form5::build() {
    auto* heading = place_child<QLabel>(this, "Label_Heading", {16, 10, 190, 24});
    heading->setText("Capcode   Function Bit");
    place_child<QLabel>(this, "Label3", {210, 10, 60, 24});
    // Label3 was placed without keeping a pointer, so it is fetched by name to get the same bold,
    // two-points-larger font as the heading.
    for (QLabel* l : {heading, findChild<QLabel*>("Label3")}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
    }
    auto* close = new Close(this);
    close->setObjectName("Close1");
    close->move(width() - Close::width_px - 8, 8);
    connect(close, &Close::Click, this, &QDialog::reject);

    auto* display = frame(this, "Message Disable and Display", {12, 44, 260, 150});
    auto* type = frame(this, "Message Type", {288, 44, 260, 150});
    auto* relay = frame(this, "Relay Output Control", {12, 202, 260, 84});
    auto* priority = frame(this, "Priority Alert Control", {288, 202, 260, 84});
    for (int f = 0; f < function_bits; ++f) {
        // Rows are 30 pixels apart: bit 0 sits at y 24 and bit 3 at y 114, inside the 150-high
        // frames.
        const int y = 24 + 30 * f;
        place_child<QLabel>(display, indexed("lblDisp", f), {10, y + 2, 80, 20})
            ->setText(bit_caption(f));
        list(display, indexed("cboDisp", f), display_items, {96, y, 150, 24});
        place_child<QLabel>(type, indexed("lblType", f), {10, y + 2, 80, 20})
            ->setText(bit_caption(f));
        list(type, indexed("cboType", f), type_items(), {96, y, 150, 24});
        // Relay and priority boxes sit two to a row: bit 0 at (10, 22), bit 1 at (130, 22), bit 2
        // at (10, 50), bit 3 at (130, 50).
        const QRect box{10 + 120 * (f % 2), 22 + 28 * (f / 2), 110, 24};
        place_child<QCheckBox>(relay, indexed("chkRly", f), box)->setText(bit_caption(f));
        place_child<QCheckBox>(priority, indexed("chkPri", f), box)->setText(bit_caption(f));
    }

    auto* ok = place_child<QPushButton>(this, "Command1", {width() - 108, 298, 96, 30});
    ok->setText("OK");
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void Form5::connect_handlers() {
    for (int f = 0; f < function_bits; ++f) {
        auto* display = findChild<QComboBox*>(indexed("cboDisp", f));
        connect(display, &QComboBox::currentIndexChanged, this, [this, f](int index) {
            if (loading_dialog_ || index < 0) return;
            // The list index is the stored byte itself: choosing "Alpha" (index 2) stores 2; the
            // summary row is then read again from the image.
            doc_.store(display_address(slot_, f), static_cast<uint8_t>(index));
            capcodes_.read_Disp();
        });
        auto* type = findChild<QComboBox*>(indexed("cboType", f));
        connect(type, &QComboBox::currentIndexChanged, this, [this, f](int index) {
            if (loading_dialog_ || index < 0) return;
            doc_.store(type_address(slot_, f), type_byte_for_index(index));
            capcodes_.read_Type();
        });
        // The boxes have no loading guard: a box ticked while the dialog
        // loads writes its bit back unchanged.
        auto* priority = findChild<QCheckBox*>(indexed("chkPri", f));
        connect(priority, &QCheckBox::toggled, this, [this, f](bool on) {
            doc_.change([&](ConfigImage& image) { set_bit(image, priority_place(slot_, f), on); });
            capcodes_.read_Pri();
        });
        auto* relay = findChild<QCheckBox*>(indexed("chkRly", f));
        connect(relay, &QCheckBox::toggled, this, [this, f](bool on) {
            doc_.change([&](ConfigImage& image) {
                set_bit(image, relay_place(slot_, f), on);
                // The relay summary is updated inside the same change, after the bit is set, so it
                // is worked out from the new bit.
                update_relay_summary(image);
            });
            capcodes_.read_Rly();
        });
    }
}

void Form5::load() {
    const ConfigImage& image = doc_.image();
    // The heading number counts from 1: slot 0 shows "#1".
    findChild<QLabel*>("Label3")->setText(QString("#%1").arg(slot_ + 1));
    // While raised, the list handlers ignore the index changes made here, so opening the dialog
    // writes nothing for the lists and refreshes no summary row.
    loading_dialog_ = true;
    for (int f = 0; f < function_bits; ++f) {
        findChild<QComboBox*>(indexed("cboDisp", f))
            ->setCurrentIndex(display_list_index(image[display_address(slot_, f)]));
        findChild<QComboBox*>(indexed("cboType", f))
            ->setCurrentIndex(type_list_index(image[type_address(slot_, f)]));
        findChild<QCheckBox*>(indexed("chkPri", f))
            ->setChecked(bit_on(image, priority_place(slot_, f)));
        findChild<QCheckBox*>(indexed("chkRly", f))
            ->setChecked(bit_on(image, relay_place(slot_, f)));
    }
    loading_dialog_ = false;
}

}  // namespace vx
