// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/serial_out_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/codings/numeric_entry.h"
#include "core/codings/serial_out.h"
#include "core/codings/serial_out_caps.h"
#include "ui/pages/serial_out_groups_ui.h"
#include "ui/widgets/control_events.h"
#include "ui/widgets/entry_boxes.h"

namespace vx {

namespace {

// An index of -1, which a combo box reports when it has no current item, is never passed to store.
void on_selection(QObject* owner, QComboBox* list, std::function<void(int)> store) {
    QObject::connect(list, &QComboBox::currentIndexChanged, owner, [store](int index) {
        if (index >= 0) store(index);
    });
}

// QCheckBox::toggled also fires when code calls setChecked and the state changes, so
// read_SerialOut runs these handlers too.
void on_tick(QObject* owner, QCheckBox* box, std::function<void(bool)> handler) {
    QObject::connect(box, &QCheckBox::toggled, owner, handler);
}

// A key that types one hexadecimal digit.
bool is_hex_key(const QKeyEvent& e) {
    // The ASCII test comes before the narrowing to char; without it a character such as U+0141
    // would be cut to 0x41 and pass as the digit 'A'.
    const QString t = e.text();
    return t.size() == 1 && t[0].unicode() < 128 && is_hex_digit(char(t[0].unicode()));
}

}  // namespace

// The constructor only connects handlers; the controls show nothing from the image until
// read_SerialOut runs.
SerialOutPanel::SerialOutPanel(LiveDocument& doc, Messages& messages,
                               const SerialOutControls& controls, QObject* parent)
    : QObject(parent), doc_(doc), messages_(messages), c_(controls) {
    connect_line_lists();
    connect_options();
    connect_end_code();
    connect_line_length();
    connect_caps();
}

// Line settings of the pager's serial port -----------------------------------

void SerialOutPanel::connect_line_lists() {
    // The list position indexes baud_codes, so the list's entries must stay in the order of that
    // table.
    on_selection(this, c_.cboBaudRate,
                 [this](int i) { doc_.store(baud_code_address, baud_codes.at(i)); });
    // Parity, data bits and stop bits share the byte at line_format_address, so each goes through
    // its own apply function instead of a whole-byte store.
    on_selection(this, c_.cboParity,
                 [this](int i) { doc_.change([i](ConfigImage& image) { apply_parity(image, i); }); });
    on_selection(this, c_.cboDataBits,
                 [this](int i) { doc_.change([i](ConfigImage& image) { apply_data_bits(image, i); }); });
    on_selection(this, c_.cboStopBits,
                 [this](int i) { doc_.change([i](ConfigImage& image) { apply_stop_bits(image, i); }); });
}

// What the pager sends before the message, and RTS ----------------------------

void SerialOutPanel::connect_options() {
    QCheckBox* date = c_.chkDateOut;
    QComboBox* order = c_.cboOptDate;
    // The RTS bit has the inverted sense: ticked writes 0 into bit 6, and read_SerialOut ticks the
    // box when that bit is 0.
    on_tick(this, c_.chkRTS,
            [this](bool on) { doc_.set_bits(serial_flags_address, 6, on ? 0 : 1, 1); });
    // Bit 5 is inverted as well; the date box follows this tick, and the date order list opens
    // only when both ticks are on.
    on_tick(this, c_.chkTMBFMsg, [this, date, order](bool on) {
        doc_.set_bits(serial_flags_address, 5, on ? 0 : 1, 1);
        date->setEnabled(on);
        order->setEnabled(on && date->isChecked());
    });
    // Bit 4 has the direct sense: ticked writes 1.
    on_tick(this, c_.chkDateOut, [this, order](bool on) {
        doc_.set_bits(serial_flags_address, 4, on ? 1 : 0, 1);
        order->setEnabled(on);
    });
    // The date order is the pager's own date display order as well: both
    // lists show the one bit.
    QComboBox* display_order = c_.cboCtl6;
    // Setting cboCtl6 runs its own handler, which sets this list to the index it already has; a
    // combo box emits nothing for an unchanged index, so the two lists do not loop.
    on_selection(this, c_.cboOptDate, [this, display_order](int i) {
        doc_.change([i](ConfigImage& image) { date_order_field.set(image, static_cast<uint8_t>(i)); });
        display_order->setCurrentIndex(i);
    });
    // cboCtl6 stores nothing itself; it moves cboOptDate, whose handler writes the date order bit.
    on_selection(this, c_.cboCtl6, [order](int i) { order->setCurrentIndex(i); });
}

// Ending code -----------------------------------------------------------------

void SerialOutPanel::connect_end_code() {
    QLineEdit* box = c_.txtSOutEnd;
    on_tick(this, c_.chkSOutEnd, [this](bool on) { end_code_ticked(on); });
    select_all_on_focus(box);
    events::on_key_press(box, [this](QKeyEvent& e) {
        // Only digits go in: Backspace and Enter are refused as well.
        if (!is_character_key(e) || is_hex_key(e)) return false;
        messages_.show(msg_hex_keys, MsgIcon::None);
        return true;
    });
    // An empty box is left as it is and nothing is stored. A refused entry shows its message and
    // reloads every control of the frame from the image, which puts the stored code back into the
    // box.
    events::on_lost_focus(box, [this, box] {
        const EntryCheck check = check_end_code_entry(box->text().toStdString());
        if (check.is_empty()) return;
        if (check.is_refused()) {
            messages_.show(check.message, MsgIcon::None);
            read_SerialOut();
            return;
        }
        const auto code = static_cast<uint8_t>(check.value);
        // The box is rewritten in the form hex_byte_text gives, so it shows what was stored rather
        // than what was typed.
        box->setText(QString::fromStdString(hex_byte_text(code)));
        doc_.store(end_code_address, code);
    });
}

// remembered_end_code_ lets a code survive an untick: a box holding text that does not parse, or
// the no_end_code value, falls back to the last code stored.
void SerialOutPanel::end_code_ticked(bool on) {
    QLineEdit* box = c_.txtSOutEnd;
    if (on) {
        // The code in the box, unless it says "none"; else the last one.
        const auto v = parse_hex(box->text().toStdString());
        if (v && *v < no_end_code) remembered_end_code_ = static_cast<int>(*v);
        doc_.store(end_code_address, static_cast<uint8_t>(remembered_end_code_));
        // The box is refilled from the image after the store, so it shows the byte actually
        // written.
        box->setText(QString::fromStdString(hex_byte_text(doc_.image()[end_code_address])));
    } else {
        // The box text is left alone, so a later tick finds the same code in it again.
        doc_.store(end_code_address, no_end_code);
    }
    box->setEnabled(on);
    show_end_code_box(on);
}

void SerialOutPanel::show_end_code_box(bool on) {
    c_.txtSOutEnd->setVisible(on);
    c_.lblHex->setVisible(on);
    c_.Label33->setVisible(on);
}

// Automatic line feed ---------------------------------------------------------

void SerialOutPanel::connect_line_length() {
    QLineEdit* box = c_.txtAutoLFeed;
    on_tick(this, c_.chkLineLen, [this](bool on) { line_length_ticked(on); });
    // A refusal reloads the frame from the image, which resets the box, and then returns the focus
    // to the box for another try.
    auto refuse = [this, box](const char* message) {
        messages_.show(message, MsgIcon::Warning);
        read_SerialOut();
        box->setFocus(Qt::OtherFocusReason);
    };
    // Every key release checks the partial text, so a refused entry is caught while it is being
    // typed, not only when the box is left.
    events::on_key_up(box, [box, refuse](QKeyEvent&) {
        const EntryCheck check = check_line_length_typing(box->text().toStdString());
        if (check.is_refused()) refuse(check.message);
    });
    events::on_lost_focus(box, [this, box, refuse] {
            const EntryCheck check = check_line_length_entry(box->text().toStdString());
        if (check.is_refused()) return refuse(check.message);
        // An empty box has no length to store: it shows the stored one again.
        if (check.is_accepted()) doc_.store(line_length_address, static_cast<uint8_t>(check.value));
        // Whether a length was stored or the box was empty, the box ends up showing the stored
        // byte in decimal.
        box->setText(QString::number(doc_.image()[line_length_address]));
    });
}

// A ticked box takes the typed number rounded to an integer if is_line_length accepts it;
// otherwise the box is reset to remembered_line_length_, which is stored. Unticking stores 0,
// which read_SerialOut counts as off, as it does 0xFF.
void SerialOutPanel::line_length_ticked(bool on) {
    QLineEdit* box = c_.txtAutoLFeed;
    if (on) {
        const auto number = parse_number(box->text().toStdString());
        const auto length = number ? round_to_int32(*number) : std::nullopt;
        if (length && is_line_length(*length))
            remembered_line_length_ = *length;
        else
            box->setText(QString::number(remembered_line_length_));
        doc_.store(line_length_address, static_cast<uint8_t>(remembered_line_length_));
    } else {
        doc_.store(line_length_address, 0);
    }
    box->setVisible(on);
    box->setEnabled(on);
}

// Header and trailer characters -----------------------------------------------

void SerialOutPanel::connect_caps() {
    // Block 0 is the header box with its tick chkCap[0], block 1 the trailer box with chkCap[1].
    for (int b = 0; b < 2; ++b) {
        QLineEdit* box = c_.MEdtHC[size_t(b)];
        on_tick(this, c_.chkCap[size_t(b)], [this, b](bool on) { cap_ticked(b, on); });
        make_group_box(box);
        // Returning false lets the line edit handle the key itself; returning true swallows it.
        // Delete is not counted as editing, so it still works while the groups have a gap.
        events::on_key_press(box, [this, b, box](QKeyEvent& e) {
            if (leaves_groups_alone(e)) return false;
            const bool editing = is_hex_key(e) || e.key() == Qt::Key_Backspace;
            if (is_character_key(e) && !editing) {
                messages_.show(msg_hex_keys, MsgIcon::None);
                return true;
            }
            // Digits go in only while the groups have no gap.
            if (editing && tell_gaps(b)) return true;
            edit_groups(box, e);  // any other key would break the groups
            return true;
        });
        // The focus is sent back while a gap remains, yet Save_CapTbl and Restore_CapTbl still
        // run; Save_CapTbl stores nothing when cap_bytes gives no bytes, and Restore_CapTbl then
        // shows the image again.
        events::on_lost_focus(box, [this, b, box] {
            if (tell_gaps(b)) box->setFocus(Qt::OtherFocusReason);
            Save_CapTbl(b);
            Restore_CapTbl(b);
            // Nothing stored: the bytes typed after the gap go as well.
            if (doc_.image()[cap_length_address(b)] == 0) fill_groups(box, {});
        });
    }
}

// One message is shown for each gap: text with two gaps shows msg_cap_gap twice.
bool SerialOutPanel::tell_gaps(int block) {
    const auto gaps = cap_gaps(c_.MEdtHC[size_t(block)]->text().toStdString());
    for (size_t i = 0; i < gaps.size(); ++i) messages_.show(msg_cap_gap, MsgIcon::None);
    return !gaps.empty();
}

// Only the length byte is cleared on untick, so ticking again lets Restore_CapTbl bring the same
// bytes back under the remembered length.
void SerialOutPanel::cap_ticked(int block, bool on) {
    c_.MEdtHC[size_t(block)]->setEnabled(on);
    if (on)
        Restore_CapTbl(block);
    else
        doc_.store(cap_length_address(block), 0);  // the bytes stay for a later tick
}

// remembered_cap_length_ changes only after a successful store, so text that gives no bytes keeps
// the earlier length.
void SerialOutPanel::Save_CapTbl(int block) {
    const auto bytes = cap_bytes(c_.MEdtHC[size_t(block)]->text().toStdString());
    if (!bytes) return;
    doc_.change([&](ConfigImage& image) { store_cap_bytes(image, block, *bytes); });
    remembered_cap_length_[block] = static_cast<int>(bytes->size());
}

// When the image holds length 0 but a length is remembered, the remembered length is written back
// first. With both at 0 the box is left as it is.
void SerialOutPanel::Restore_CapTbl(int block) {
    int n = doc_.image()[cap_length_address(block)];
    if (n == 0 && remembered_cap_length_[block] != 0) {
        n = remembered_cap_length_[block];
        doc_.store(cap_length_address(block), static_cast<uint8_t>(n));
    }
    if (n == 0) return;
    fill_groups(c_.MEdtHC[size_t(block)], cap_text(doc_.image(), block, n));
}

// Loading ---------------------------------------------------------------------

void SerialOutPanel::read_SerialOut() {
    const ConfigImage& image = doc_.image();
    // A baud code with no list entry leaves the list where it was.
    if (auto i = baud_index(image[baud_code_address])) c_.cboBaudRate->setCurrentIndex(*i);
    c_.cboParity->setCurrentIndex(parity_index(image[line_format_address]));
    c_.cboDataBits->setCurrentIndex(data_bits_index(image[line_format_address]));
    c_.cboStopBits->setCurrentIndex(stop_bits_index(image[line_format_address]));

    c_.chkTMBFMsg->setChecked(image.get_bits(serial_flags_address, 5, 1) == 0);
    c_.chkDateOut->setEnabled(c_.chkTMBFMsg->isChecked());
    c_.chkDateOut->setChecked(image.get_bits(serial_flags_address, 4, 1) == 1);
    c_.cboOptDate->setCurrentIndex(date_order_field.get(image));
    c_.cboOptDate->setEnabled(c_.chkDateOut->isChecked());
    c_.chkRTS->setChecked(image.get_bits(serial_flags_address, 6, 1) == 0);

    // The value boxes are filled before their check boxes are set, so that
    // the handlers a changed tick runs store the values just read.
    const uint8_t end_code = image[end_code_address];
    c_.txtSOutEnd->setText(QString::fromStdString(hex_byte_text(end_code)));
    c_.chkSOutEnd->setChecked(end_code != no_end_code);
    show_end_code_box(c_.chkSOutEnd->isChecked());

    const uint8_t line = image[line_length_address];
    c_.txtAutoLFeed->setText(QString::number(line));
    c_.chkLineLen->setChecked(line != 0 && line != 0xFF);
    c_.txtAutoLFeed->setVisible(c_.chkLineLen->isChecked());

    for (int b = 0; b < 2; ++b) {
        const int n = image[cap_length_address(b)];
        // A length outside 1..cap_block_bytes counts as no block: the tick is cleared and the
        // length byte in the image is set to 0, so reading can change the document.
        if (n >= 1 && n <= cap_block_bytes) {
            remembered_cap_length_[b] = n;
            c_.chkCap[size_t(b)]->setChecked(true);
            Restore_CapTbl(b);
        } else {
            remembered_cap_length_[b] = 0;
            c_.chkCap[size_t(b)]->setChecked(false);
            doc_.store(cap_length_address(b), 0);
            // A box left from an earlier image would show bytes not sent.
            fill_groups(c_.MEdtHC[size_t(b)], {});
        }
    }
}

// Enables ----------------------------------------------------------------------

void SerialOutPanel::apply_output_enables(bool on) {
    // The date box needs both the frame switch and the time tick on; the date order list also
    // needs the date tick.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.cboBaudRate, c_.cboParity, c_.cboDataBits,
                                                      c_.cboStopBits, c_.chkTMBFMsg})
        w->setEnabled(on);
    const bool time = c_.chkTMBFMsg->isChecked();
    c_.chkDateOut->setEnabled(on && time);
    c_.cboOptDate->setEnabled(on && time && c_.chkDateOut->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{c_.chkRTS, c_.chkSOutEnd, c_.chkLineLen,
                                                      c_.chkCap[0], c_.chkCap[1]})
        w->setEnabled(on);
    c_.txtSOutEnd->setEnabled(on && c_.chkSOutEnd->isChecked());
    c_.txtAutoLFeed->setEnabled(on && c_.chkLineLen->isChecked());
    show_cap_enables();
}

void SerialOutPanel::show_output_enables() {
    // With serial output on, every control is enabled according to its own tick; with it off, the
    // ticks are disabled but keep their state, and the two value boxes are hidden.
    if (c_.chkCtl107->isChecked()) return apply_output_enables(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             c_.cboBaudRate, c_.cboParity, c_.cboDataBits, c_.cboStopBits, c_.chkTMBFMsg,
             c_.cboOptDate, c_.chkRTS, c_.chkSOutEnd, c_.chkLineLen, c_.chkCap[0], c_.chkCap[1]})
        w->setEnabled(false);
    c_.txtSOutEnd->setVisible(false);
    c_.txtAutoLFeed->setVisible(false);
    show_cap_enables();
}

void SerialOutPanel::show_cap_enables() {
    // The header and trailer boxes follow their own ticks only.
    for (size_t b = 0; b < 2; ++b) c_.MEdtHC[b]->setEnabled(c_.chkCap[b]->isChecked());
}

}  // namespace vx
