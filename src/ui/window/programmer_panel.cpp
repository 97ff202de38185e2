// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/programmer_panel.h"

#include <QLineEdit>
#include <QRadioButton>

#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/dialogs/connection_dialog.h"
#include "core/codings/national_charsets.h"
#include "link/transfers.h"
#include "ui/dialogs/form2_dialog.h"
#include "link/pump.h"
#include "link/serial_link.h"
#include "link/simulated_programmer.h"
#include "ui/window/form1.h"
#include "ui/window/safety_net.h"
#include "ui/widgets/eb_slider.h"

namespace vx {

namespace {

/// The main window as the transfer dialog sees it.
class MainWindowSide : public TransferWindow {
public:
    MainWindowSide(Form1& form, FrequencyPanel& frequency, CapcodePanel& capcodes,
                   const ConfigImage* typed)
        : form_(form), frequency_(frequency), capcodes_(capcodes), typed_(typed) {}

    bool modify_mode() const override { return !form_.write_mode(); }
    bool auto_increase(int index) const override { return capcodes_.auto_increase(index); }
    void show_capcodes() override { capcodes_.read_capcode(); }
    void load_pager_bank(const std::vector<uint8_t>& bank) override {
        form_.safety_net().keep_replaced_edits();
        form_.image().copy_in(0, bank);
        frequency_.select_range_from_image();
        to_pc_charset(form_.image());
        // A pager's image is being shown: the channel list follows its
        // spacing. It is loaded from the controls' start-up state, like a
        // table file, so that the image depends on the pager's bytes alone.
        form_.show_start_state_quietly();
        {
            FlagScope showing(form_.state().loading_image);
            form_.init_ctl();
        }
        form_.safety_net().mark_reference(SafetyNet::ImageFrom::Pager);
    }
    void frequency_refused() override { frequency_.entry_refused(); }
    SafetyNet* safety_net() override { return &form_.safety_net(); }
    bool backup_pager_before_write() const override {
        return form_.safety_net().backup_pager_before_write();
    }
    ConfigImage as_typed(const ConfigImage& image) const override {
        ConfigImage out = image;
        if (typed_) restore_prompt_characters(out, *typed_);
        return out;
    }

private:
    Form1& form_;
    FrequencyPanel& frequency_;
    CapcodePanel& capcodes_;
    const ConfigImage* typed_;
};

}  // namespace

ProgrammerPanel::ProgrammerPanel(Form1& form, FrequencyPanel& frequency, CapcodePanel& capcodes)
    : QObject(&form),
      form_(form),
      frequency_(frequency),
      capcodes_(capcodes),
      ports_(form.state().link_options, form.pump(),
             [&form](SimulatedProgrammer& box) { box.load_pager(form.image()); }) {}

ProgrammerPanel::~ProgrammerPanel() = default;

ProgrammerLink ProgrammerPanel::link() { return link(form_.messages()); }

ProgrammerLink ProgrammerPanel::link(Messages& messages) {
    LinkState& s = form_.state().link;
    return ProgrammerLink(ports_.port(s.com_port), s, form_.pump(), messages);
}

void ProgrammerPanel::link_clicked() {
    SafetyNet& net = form_.safety_net();
    auto record = net.begin("link");
    if (form_.pager_menu_enabled()) {
        // Connected before: test the same port again before asking.
        ProgrammerLink l = link(record->messages());
        if (l.link_programmer()) {
            // Closed again: an open port would be refused by the next
            // operation's first open, and would be held while nothing runs.
            l.close_port();
            net.link_tested(true);
            record->messages().show("Connection Success !", MsgIcon::None);
            net.finish(*record, nullptr, nullptr);
            return;
        }
        net.link_tested(false);
        record->messages().show("Please check connection of programmer and VX800 !",
                                MsgIcon::None);
        l.close_port();
    }
    Form3 dialog(form_, *this, record->messages());
    dialog.list_com_ports();
    dialog.exec();
    net.link_tested(dialog.connected());
    net.finish(*record, nullptr, nullptr);
}

void ProgrammerPanel::show_transfer_dialog(TransferKind kind, const ConfigImage* typed) {
    MainWindowSide side(form_, frequency_, capcodes_, typed);
    Form2 dialog(&form_, kind, form_.state().doc,
                 [this](Messages& messages) { return link(messages); }, form_.messages(),
                 form_.state().pager_rejected, side);
    dialog.exec();
    // The keys of the next pager (space in Write mode, F3, F4, F9) go to the
    // main window again, even where no window manager hands it the focus.
    form_.activateWindow();
    form_.pump().process_events();
}

void ProgrammerPanel::check_firmware() {
    SafetyNet& net = form_.safety_net();
    auto record = net.begin("firmware");
    ProgrammerLink l = link(record->messages());
    const FirmwareResult r = query_firmware(l);
    if (r.pager_rejected) form_.state().pager_rejected = *r.pager_rejected;
    net.finish(*record, &r, nullptr);
}

}  // namespace vx
