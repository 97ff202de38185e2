#include "ui/window/programmer_panel.h"

#include <QLineEdit>
#include <QRadioButton>

#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/dialogs/connection_dialog.h"
#include "link/firmware_query.h"
#include "ui/dialogs/form2_dialog.h"
#include "link/pump.h"
#include "link/serial_link.h"
#include "link/simulated_programmer.h"
#include "ui/window/form1.h"
#include "ui/widgets/eb_slider.h"

namespace vx {

namespace {

/// The main window as the pager transfers see it.
class MainWindowSide : public TransferWindow {
public:
    explicit MainWindowSide(Form1& form) : form_(form) {}

    bool modify_mode() const override { return form_.ctl<QRadioButton>("ModifyOpt")->isChecked(); }
    int contrast() const override { return form_.ctl<EBSlider>("Slider1")->Value(); }
    void apply_bandwidth_mode(int value) override {
        form_.frequency().apply_bandwidth_mode(value, true);
    }
    void ResetFreq() override { form_.frequency().ResetFreq(); }
    void select_range_from_image() override { form_.frequency().select_range_from_image(); }
    void reload_controls() override {
        // A pager's image is being shown: the channel list follows its
        // spacing. It is loaded from the controls' start-up state, like a
        // table file, so that the image depends on the pager's bytes alone.
        form_.show_start_state_quietly();
        form_.state().loading_image = true;
        form_.init_ctl();
        form_.state().loading_image = false;
    }
    QString capcode_text(int index) const override {
        return form_.ctl<QLineEdit>(QString("txtAddr(%1)").arg(index))->text();
    }
    bool auto_increase(int index) const override { return form_.capcodes().auto_increase(index); }
    void increase_capcode(int index) override { form_.capcodes().set_capcode(index); }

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
    return ProgrammerLink(ports_.port(s.com_port), s, form_.pump(), form_.messages(),
                          form_.image());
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

void ProgrammerPanel::show_transfer_dialog() {
    MainWindowSide side(form_);
    Form2 dialog(form_, link(), side);
    dialog.exec();
    // The keys of the next pager (space in Write mode, F3, F4, F9) go to the
    // main window again, even where no window manager hands it the focus.
    form_.activateWindow();
    form_.pump().process_events();
}

void ProgrammerPanel::check_firmware() {
    ProgrammerLink l = link();
    query_firmware(l, form_.state().pager_rejected, form_.messages());
}

}  // namespace vx
