// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Frequency frame and the synthesiser panel picPLL on "Freq. && Codes":
// range list, frequency entry and its check, both synthesiser modes.

#include <QObject>
#include <cstdint>

#include "core/document.h"
#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/loading_flag.h"

namespace vx {

class FrequencyPanel : public QObject {
    Q_OBJECT
  public:
    /// refresh is asked to show the whole document again after a range's
    /// defaults were laid in.
    FrequencyPanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                   WindowRefresh& refresh, const FrequencyControls& controls, QObject* parent);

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
    /// Whether the last check of the entry refused it (and no key has been
    /// pressed in the box since). A Pager command that finds it so takes it
    /// (it is cleared) and starts nothing.
    bool entry_rejected() const { return entry_rejected_; }
    bool take_entry_rejected();
    /// Selects the range list from byte 0x065 without loading range defaults
    /// (as after a pager read or a table-file load); a recognised byte also
    /// shows chkCtl(3).
    void select_range_from_image();

    /// The base frequency in Hz as read_BaseFreq last found it.
    int64_t base_freq_hz() const { return base_freq_hz_; }

    /// Raised while code selects the range or channel list: their handlers
    /// then only take the new place (the range list lowers it as it does).
    LoadingFlag& loading_controls() { return loading_controls_; }
    /// Raised while a table file or a pager's image is shown: the channel
    /// list then shows the entry that made the stored spacing.
    LoadingFlag& loading_image() { return loading_image_; }

  private:
    /// The frequency entry check of txtFreq: stores the entry and its
    /// synthesiser registers, or warns and keeps the focus in the box.
    void check_entry();
    void on_range_chosen(int index);
    void on_channel_chosen(int index);
    void select_wide_band(BandMode mode);
    void on_key_up();

    LiveDocument& doc_;
    Messages& messages_;
    FocusParking& focus_;
    WindowRefresh& refresh_;
    const FrequencyControls c_;
    int64_t base_freq_hz_ = 0;
    bool entry_rejected_ = false;
    LoadingFlag loading_controls_;
    LoadingFlag loading_image_;
};

}  // namespace vx
