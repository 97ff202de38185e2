// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/frequency_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/pages/entry_boxes_ui.h"
#include "core/codings/frequency.h"
#include "core/codings/numeric_entry.h"
#include "ui/widgets/control_events.h"
#include "ui/window/form1.h"

namespace vx {

namespace {
// The box takes seven digits from the keyboard; a longer stored value (an
// erased frequency) is still shown whole.
constexpr int freq_max_length = 7;
}  // namespace

FrequencyPanel::FrequencyPanel(Form1& form, const FrequencyControls& controls)
    : QObject(&form), form_(form), c_(controls) {
    connect(c_.cboDft, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_range_chosen(index); });
    connect(c_.cboChannel, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_channel_chosen(index); });

    QLineEdit* box = c_.txtFreq;
    select_all_on_focus(box);
    events::on_key_press(box, [this](QKeyEvent& e) {
        form_.state().entry_rejected = false;
        if (!events::is_enter(e)) return false;
        form_.park_focus();  // leaving the box checks and stores the entry
        return true;
    });
    events::on_key_up(box, [this](QKeyEvent&) { on_key_up(); });
    events::on_lost_focus(box, [this] { check_entry(); });
}

void FrequencyPanel::on_range_chosen(int index) {
    AppState& s = form_.state();
    s.doc.set_range(index);
    if (s.loading_controls) {
        s.loading_controls = false;
        return;
    }
    if (index < 0) return;
    if (s.doc.mode() == BandMode::Channel) {
        c_.cboChannel->setVisible(index == 0);
        if (index == 0) {
            FlagScope quiet(s.loading_controls);
            c_.cboChannel->setCurrentIndex(0);
        }
    }
    // The range's factory registers; the frequency is not checked again
    // until the next entry.
    form_.document().change([index](ConfigImage& image) { apply_range_defaults(image, index); });
    form_.init_ctl();
}

void FrequencyPanel::on_channel_chosen(int index) {
    form_.document().set_channel(channel_choice_from_index(index));
    if (form_.state().loading_controls) return;
    c_.txtFreq->setText("1530000");
    check_entry();
}

void FrequencyPanel::on_key_up() {
    QLineEdit* box = c_.txtFreq;
    const QString text = box->text();
    if (text.isEmpty() || parse_number(text.toStdString())) return;
    form_.messages().show(not_a_number_message, MsgIcon::Warning);
    read_freq();
    box->setFocus(Qt::OtherFocusReason);
}

void FrequencyPanel::check_entry() {
    AppState& s = form_.state();
    if (s.doc.range() < 0) return;  // no range chosen yet: nothing to check against
    QLineEdit* box = c_.txtFreq;
    const std::string text = box->text().toStdString();
    read_BaseFreq();
    const FrequencyEntry entry{text, s.doc.range(), s.doc.mode() == BandMode::Bandwidth,
                               s.doc.channel()};
    const EntryResult result =
        form_.document().change([&](ConfigImage& image) { return apply_frequency_entry(image, entry); });
    switch (result.verdict) {
        case EntryVerdict::Empty:
            s.entry_rejected = false;
            break;
        case EntryVerdict::Stored:
            break;
        case EntryVerdict::NotANumber:
            // Text that is no number can arrive without a key release (pasted
            // with the mouse): refuse it like a typed one and put the stored
            // frequency back.
            form_.messages().show(QString::fromStdString(result.message), MsgIcon::Warning);
            s.entry_rejected = true;
            read_freq();
            box->setFocus(Qt::OtherFocusReason);
            return;
        case EntryVerdict::OutOfRange:
        case EntryVerdict::SpacingError:
            form_.messages().show(QString::fromStdString(result.message), MsgIcon::Warning);
            s.entry_rejected = true;
            box->setFocus(Qt::OtherFocusReason);
            return;
    }
    read_freq();
}

void FrequencyPanel::read_BaseFreq() {
    base_freq_hz_ = base_frequency_hz(form_.image());
}

void FrequencyPanel::read_freq() {
    QLineEdit* box = c_.txtFreq;
    const QString text = QString::fromStdString(stored_frequency_text(form_.image()));
    box->clear();
    show_stored_text(box, text, freq_max_length);
    read_pll();
}

void FrequencyPanel::read_pll() {
    AppState& s = form_.state();
    const ConfigImage& image = form_.image();
    read_BaseFreq();
    const PllTexts t = pll_texts(image);
    c_.lblBfreq->setText(QString::fromStdString(t.bfreq));
    c_.lblINCD->setText(QString::fromStdString(t.incd));
    c_.lblPLLR->setText(QString::fromStdString(t.pllr));
    c_.lblCHANNEL->setText(QString::fromStdString(t.channel));

    // The channel list belongs to channel mode on the lowest range; a loaded
    // image tells which of its entries made the stored spacing.
    const bool channel_list = s.doc.mode() == BandMode::Channel && s.doc.range() == 0;
    {
        FlagScope quiet(s.loading_controls);
        if (channel_list && s.loading_image)
            c_.cboChannel->setCurrentIndex(channel_index_for_spacing(stored_spacing_hz(image)));
        c_.cboChannel->setVisible(channel_list);
    }

    c_.lblPLLN->setText(QString::fromStdString(t.plln));
}

void FrequencyPanel::ResetFreq() {
    QLineEdit* box = c_.txtFreq;
    box->setText(box->text());
    check_entry();
}

void FrequencyPanel::apply_bandwidth_mode(BandMode mode) {
    form_.document().set_mode(mode);
    for (QWidget* w : c_.bandwidth_only) w->setVisible(mode == BandMode::Bandwidth);
    // Loading a table records nothing of the mode in 0xD8B bit 1.
    form_.document().change(
        [mode](ConfigImage& image) { apply_mode_bytes(image, mode == BandMode::Bandwidth, false); });
    select_wide_band(mode);
}

void FrequencyPanel::show_mode(BandMode mode) {
    for (QWidget* w : c_.bandwidth_only) w->setVisible(mode == BandMode::Bandwidth);
    select_wide_band(mode);
}

void FrequencyPanel::select_wide_band(BandMode mode) {
    // Channel mode has no narrow band: "WB" (its handler stores bit 3 = 0 too).
    if (mode == BandMode::Channel) c_.cboCtl1->setCurrentIndex(0);
}

void FrequencyPanel::entry_refused() {
    form_.state().entry_rejected = true;
    c_.txtFreq->setFocus(Qt::OtherFocusReason);
}

void FrequencyPanel::select_range_from_image() {
    AppState& s = form_.state();
    const int index = range_index_of_image(form_.image());
    if (index < 0) return;
    {
        FlagScope quiet(s.loading_controls);
        c_.cboDft->setCurrentIndex(index);
    }
    c_.chkCtl3->setVisible(true);
}

}  // namespace vx
