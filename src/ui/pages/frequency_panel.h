// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Frequency frame and the synthesiser panel picPLL on "Freq. && Codes":
// range list, frequency entry and its check, both synthesiser modes.

#include <QObject>
#include <cstdint>

#include "core/document.h"
#include "ui/pages/page_controls.h"

namespace vx {

class Form1;

class FrequencyPanel : public QObject {
    Q_OBJECT
  public:
    FrequencyPanel(Form1& form, const FrequencyControls& controls);

    /// base_freq_hz from 0x64..0x67.
    void read_BaseFreq();
    /// txtFreq from 0x68..0x6B, then the panel.
    void read_freq();
    /// The picPLL labels from the image.
    void read_pll();
    /// Re-applies the frequency box's text through the entry check.
    void ResetFreq();
    /// The synthesiser mode of a loaded table file: the document's mode,
    /// its bytes in 0xD8B and 0x0C..0x0D, and the bandwidth controls.
    void apply_bandwidth_mode(BandMode mode);
    /// The bandwidth controls for a mode the document already has (after a
    /// write chose it for the pager's firmware).
    void show_mode(BandMode mode);
    /// A refused frequency: the Pager commands stop, and the box has the
    /// focus for the correction.
    void entry_refused();
    /// Selects the range list from byte 0x065 without loading range defaults
    /// (as after a pager read or a table-file load); a recognised byte also
    /// shows chkCtl(3).
    void select_range_from_image();

    /// The base frequency in Hz as read_BaseFreq last found it.
    int64_t base_freq_hz() const { return base_freq_hz_; }

  private:
    /// The frequency entry check of txtFreq: stores the entry and its
    /// synthesiser registers, or warns and keeps the focus in the box.
    void check_entry();
    void on_range_chosen(int index);
    void on_channel_chosen(int index);
    void select_wide_band(BandMode mode);
    void on_key_up();

    Form1& form_;
    const FrequencyControls c_;
    int64_t base_freq_hz_ = 0;
};

}  // namespace vx
