// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/capcode_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/codings/capcode.h"
#include "core/codings/function_bits.h"
#include "ui/widgets/control_events.h"

namespace vx {

namespace {

// Fills the eight boxes of one summary row kind.
template <class Row>
void show_rows(const ConfigImage& image, const std::array<QLineEdit*, capcode_slots>& boxes,
               Row row) {
    for (int c = 0; c < capcode_slots; ++c)
        boxes[size_t(c)]->setText(QString::fromStdString(row(image, c)));
}

}  // namespace

CapcodePanel::CapcodePanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                           const CapcodeControls& controls, QObject* parent)
    : QObject(parent), doc_(doc), messages_(messages), c_(controls) {
    static_assert(CapcodeControls::count == capcode_slots);
    for (int c = 0; c < capcode_slots; ++c) {
        QLineEdit* box = c_.txtAddr[size_t(c)];
        // A box being typed into starts empty; the stored capcode stays
        // until a key is released.
        events::on_got_focus(box, [box] { box->clear(); });
        park_on_enter(focus, box);
        events::on_key_up(box, [this, c](QKeyEvent&) { entry_key_up(c); });
        events::on_lost_focus(box, [this] { read_capcode(); });
        connect(c_.cmdFunc[size_t(c)], &QPushButton::clicked, this,
                [this, c] { open_function_bits(c); });
        // The rows are views, not entries: a type byte outside the lists
        // shows as two digits and must not be cut off.
        for (const auto* row : {&c_.tlblType, &c_.tlblDisp, &c_.tlblPri, &c_.tlblRly})
            (*row)[size_t(c)]->setMaxLength(32767);
    }
    for (int i = 0; i < 2; ++i)
        connect(c_.optAuto[size_t(i)], &QCheckBox::toggled, this,
                [this, i](bool on) { auto_increase_[size_t(i)] = on; });
}

void CapcodePanel::read_capcode() {
    for (int c = 0; c < capcode_slots; ++c)
        c_.txtAddr[size_t(c)]->setText(
            QString::fromStdString(capcode_text(capcode_in_slot(doc_.image(), c))));
}

void CapcodePanel::read_Disp() { show_rows(doc_.image(), c_.tlblDisp, display_row); }
void CapcodePanel::read_Type() { show_rows(doc_.image(), c_.tlblType, type_row); }
void CapcodePanel::read_Pri() { show_rows(doc_.image(), c_.tlblPri, priority_row); }
void CapcodePanel::read_Rly() { show_rows(doc_.image(), c_.tlblRly, relay_row); }

void CapcodePanel::entry_key_up(int slot) {
    QLineEdit* box = c_.txtAddr[size_t(slot)];
    const EntryCheck check = check_capcode_entry(box->text().toStdString());
    if (check.is_empty()) return;
    if (check.is_refused()) {
        messages_.show(check.message, MsgIcon::Warning);
        read_capcode();
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored at every key, so the image follows the digits as they are typed.
    const auto value = static_cast<uint32_t>(check.value);
    doc_.change([slot, value](ConfigImage& image) { store_capcode(image, slot, value); });
}

void CapcodePanel::set_capcode(int index) {
    c_.txtAddr[size_t(index)]->setText(QString::number(capcode_in_slot(doc_.image(), index) + 1));
    entry_key_up(index);
    read_capcode();
}

bool CapcodePanel::auto_increase(int index) const { return auto_increase_.at(index); }

void CapcodePanel::open_function_bits(int slot) {
    func_capcode_ = slot;
    emit function_bits_asked(slot);
}

}  // namespace vx
