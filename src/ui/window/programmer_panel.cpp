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
#include "ui/widgets/eb_slider.h"

namespace vx {

namespace {

/// The main window as the transfer dialog sees it.
class MainWindowSide : public TransferWindow {
public:
    explicit MainWindowSide(Form1& form) : form_(form) {}

    bool modify_mode() const override { return form_.ctl<QRadioButton>("ModifyOpt")->isChecked(); }
    bool auto_increase(int index) const override { return form_.capcodes().auto_increase(index); }
    void show_capcodes() override { form_.capcodes().read_capcode(); }
    void load_pager_bank(const std::vector<uint8_t>& bank) override {
        form_.image().copy_in(0, bank);
        form_.frequency().select_range_from_image();
        to_pc_charset(form_.image());
        // A pager's image is being shown: the channel list follows its
        // spacing. It is loaded from the controls' start-up state, like a
        // table file, so that the image depends on the pager's bytes alone.
        form_.show_start_state_quietly();
        form_.state().loading_image = true;
        form_.init_ctl();
        form_.state().loading_image = false;
    }
    void frequency_refused() override { form_.frequency().entry_refused(); }

private:
    Form1& form_;
};

}  // namespace

ProgrammerPanel::ProgrammerPanel(Form1& form)
    : QObject(&form),
      form_(form),
      ports_(form.state().link_options, form.pump(),
             [&form](SimulatedProgrammer& box) { box.load_pager(form.image()); }) {}

ProgrammerPanel::~ProgrammerPanel() = default;

ProgrammerLink ProgrammerPanel::link() {
    LinkState& s = form_.state().link;
    return ProgrammerLink(ports_.port(s.com_port), s, form_.pump(), form_.messages());
}

void ProgrammerPanel::link_clicked() {
    if (form_.pager_menu_enabled()) {
        // Connected before: test the same port again before asking.
        ProgrammerLink l = link();
        if (l.link_programmer()) {
            // Closed again: an open port would be refused by the next
            // operation's first open, and would be held while nothing runs.
            l.close_port();
            form_.messages().show("Connection Success !", MsgIcon::None);
            return;
        }
        form_.messages().show("Please check connection of programmer and VX800 !", MsgIcon::None);
        l.close_port();
    }
    Form3 dialog(form_, *this);
    dialog.list_com_ports();
    dialog.exec();
}

void ProgrammerPanel::show_transfer_dialog(TransferKind kind) {
    MainWindowSide side(form_);
    Form2 dialog(&form_, kind, form_.state().doc, link(), form_.state().pager_rejected, side);
    dialog.exec();
    // The keys of the next pager (space in Write mode, F3, F4, F9) go to the
    // main window again, even where no window manager hands it the focus.
    form_.activateWindow();
    form_.pump().process_events();
}

void ProgrammerPanel::check_firmware() {
    ProgrammerLink l = link();
    const FirmwareResult r = query_firmware(l);
    if (r.pager_rejected) form_.state().pager_rejected = *r.pager_rejected;
    form_.messages().show(r.message, MsgIcon::None);
}

}  // namespace vx
