// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/frequency_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/codings/frequency.h"
#include "core/codings/numeric_entry.h"
#include "ui/widgets/control_events.h"
#include "ui/widgets/entry_boxes.h"

namespace vx {

namespace {
// The box takes seven digits from the keyboard; a longer stored value (an
// erased frequency) is still shown whole.
constexpr int freq_max_length = 7;
}  // namespace

FrequencyPanel::FrequencyPanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                               WindowRefresh& refresh, const FrequencyControls& controls,
                               QObject* parent)
    : QObject(parent),
      doc_(doc),
      messages_(messages),
      focus_(focus),
      refresh_(refresh),
      c_(controls) {
    connect(c_.cboDft, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_range_chosen(index); });
    connect(c_.cboChannel, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_channel_chosen(index); });

    QLineEdit* box = c_.txtFreq;
    select_all_on_focus(box);
    events::on_key_press(box, [this](QKeyEvent& e) {
        entry_rejected_ = false;
        if (!events::is_enter(e)) return false;
        focus_.park_focus();  // leaving the box checks and stores the entry
        return true;
    });
    events::on_key_up(box, [this](QKeyEvent&) { on_key_up(); });
    events::on_lost_focus(box, [this] { check_entry(); });
}

void FrequencyPanel::on_range_chosen(int index) {
    doc_.set_range(index);
    if (loading_controls_.up()) {
        loading_controls_.lower();
        return;
    }
    if (index < 0) return;
    if (doc_.mode() == BandMode::Channel) {
        c_.cboChannel->setVisible(index == 0);
        if (index == 0) {
            const auto quiet = loading_controls_.raise();
            c_.cboChannel->setCurrentIndex(0);
        }
    }
    // The range's factory registers; the frequency is not checked again
    // until the next entry.
    doc_.change([index](ConfigImage& image) { apply_range_defaults(image, index); });
    refresh_.init_ctl();
}

void FrequencyPanel::on_channel_chosen(int index) {
    doc_.set_channel(channel_choice_from_index(index));
    if (loading_controls_.up()) return;
    c_.txtFreq->setText("1530000");
    check_entry();
}

void FrequencyPanel::on_key_up() {
    QLineEdit* box = c_.txtFreq;
    const QString text = box->text();
    if (text.isEmpty() || parse_number(text.toStdString())) return;
    messages_.show(not_a_number_message, MsgIcon::Warning);
    read_freq();
    box->setFocus(Qt::OtherFocusReason);
}

void FrequencyPanel::check_entry() {
    if (doc_.range() < 0) return;  // no range chosen yet: nothing to check against
    QLineEdit* box = c_.txtFreq;
    const std::string text = box->text().toStdString();
    read_BaseFreq();
    const FrequencyEntry entry{text, doc_.range(), doc_.mode() == BandMode::Bandwidth,
                               doc_.channel()};
    const EntryResult result =
        doc_.change([&](ConfigImage& image) { return apply_frequency_entry(image, entry); });
    switch (result.verdict) {
        case EntryVerdict::Empty:
            entry_rejected_ = false;
            break;
        case EntryVerdict::Stored:
            break;
        case EntryVerdict::NotANumber:
            // Text that is no number can arrive without a key release (pasted
            // with the mouse): refuse it like a typed one and put the stored
            // frequency back.
            messages_.show(QString::fromStdString(result.message), MsgIcon::Warning);
            entry_rejected_ = true;
            read_freq();
            box->setFocus(Qt::OtherFocusReason);
            return;
        case EntryVerdict::OutOfRange:
        case EntryVerdict::SpacingError:
            messages_.show(QString::fromStdString(result.message), MsgIcon::Warning);
            entry_rejected_ = true;
            box->setFocus(Qt::OtherFocusReason);
            return;
    }
    read_freq();
}

void FrequencyPanel::read_BaseFreq() { base_freq_hz_ = base_frequency_hz(doc_.image()); }

void FrequencyPanel::read_freq() {
    QLineEdit* box = c_.txtFreq;
    const QString text = QString::fromStdString(stored_frequency_text(doc_.image()));
    box->clear();
    show_stored_text(box, text, freq_max_length);
    read_pll();
}

void FrequencyPanel::read_pll() {
    const ConfigImage& image = doc_.image();
    read_BaseFreq();
    const PllTexts t = pll_texts(image);
    c_.lblBfreq->setText(QString::fromStdString(t.bfreq));
    c_.lblINCD->setText(QString::fromStdString(t.incd));
    c_.lblPLLR->setText(QString::fromStdString(t.pllr));
    c_.lblCHANNEL->setText(QString::fromStdString(t.channel));

    // The channel list belongs to channel mode on the lowest range; a loaded
    // image tells which of its entries made the stored spacing.
    const bool channel_list = doc_.mode() == BandMode::Channel && doc_.range() == 0;
    {
        const auto quiet = loading_controls_.raise();
        if (channel_list && loading_image_.up())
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
    doc_.set_mode(mode);
    for (QWidget* w : c_.bandwidth_only) w->setVisible(mode == BandMode::Bandwidth);
    // Loading a table records nothing of the mode in 0xD8B bit 1.
    doc_.change(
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
    entry_rejected_ = true;
    c_.txtFreq->setFocus(Qt::OtherFocusReason);
}

bool FrequencyPanel::take_entry_rejected() {
    const bool rejected = entry_rejected_;
    entry_rejected_ = false;
    return rejected;
}

void FrequencyPanel::select_range_from_image() {
    const int index = range_index_of_image(doc_.image());
    if (index < 0) return;
    {
        const auto quiet = loading_controls_.raise();
        c_.cboDft->setCurrentIndex(index);
    }
    c_.chkCtl3->setVisible(true);
}

}  // namespace vx
