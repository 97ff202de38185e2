/*
 * Ties the range list cboDft to the image. Picking a range lays that range's factory registers
 * into the image, and select_range_from_image picks the range that the image's base frequency
 * names. Both use AppState::loading_controls to mark a change as made by code.
 */
#include "editors/frequency_panel.h"

#include <QComboBox>

#include "editors/frequency.h"
#include "main_window/form1.h"

namespace vx {

FrequencyPanel::FrequencyPanel(Form1& form) : QObject(&form), form_(form) {
    auto* range = form.ctl<QComboBox>("cboDft");
    connect(range, &QComboBox::currentIndexChanged, this, [this](int index) {
        AppState& s = form_.state();
        // Reached through setCurrentIndex in select_range_from_image: the flag is lowered and the
        // image is left alone.
        if (s.loading_controls) {
            s.loading_controls = false;
            return;
        }
        // An index of -1 means the list was cleared, with no range to apply.
        if (index < 0) return;
        auto* channel = form_.control("cboChannel");
        if (s.bandwidth_selectable == 0) {
            channel->setVisible(index == 0);
            if (index == 0) {
                // The flag is raised around this reset the same way select_range_from_image raises
                // it around its own change.
                s.loading_controls = true;
                form_.ctl<QComboBox>("cboChannel")->setCurrentIndex(0);
                s.loading_controls = false;
            }
        }
        apply_range_defaults(form_.image(), index);
        form_.init_ctl();
    });
}

void FrequencyPanel::read_BaseFreq() {}
void FrequencyPanel::read_freq() {}
void FrequencyPanel::read_pll() {}
void FrequencyPanel::ResetFreq() {}
void FrequencyPanel::apply_bandwidth_mode(int, bool) {}

void FrequencyPanel::select_range_from_image() {
    AppState& s = form_.state();
    const int index = range_index_for_base_byte(form_.image()[0x065]);
    // No known range: the current selection and the checkbox are left as they are.
    if (index < 0) return;
    s.loading_controls = true;
    form_.ctl<QComboBox>("cboDft")->setCurrentIndex(index);
    // When the index is already current no signal fires, so the flag must be lowered here as well.
    s.loading_controls = false;
    form_.control("chkCtl(3)")->setVisible(true);
}

}  // namespace vx
