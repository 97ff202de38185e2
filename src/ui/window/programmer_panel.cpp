// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/programmer_panel.h"

#include "core/loading.h"
#include "link/programmer.h"
#include "link/pump.h"
#include "link/simulated_programmer.h"
#include "ui/dialogs/connection_dialog.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/dialogs/program_list_dialog.h"
#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/window/form1.h"
#include "ui/window/safety_net.h"

namespace vx {

namespace {

/// The main window as the transfer dialog sees it.
class MainWindowSide : public TransferWindow {
public:
    MainWindowSide(Form1& form, CapcodePanel& capcodes, std::function<void(const Outcome&)> take)
        : form_(form), capcodes_(capcodes), take_(std::move(take)) {}

    bool modify_mode() const override { return !form_.write_mode(); }
    bool auto_increase(int index) const override { return capcodes_.auto_increase(index); }
    Document& document() override { return form_.state().doc; }
    bool pager_rejected() const override { return form_.state().pager_rejected; }
    void show_capcodes() override { capcodes_.read_capcode(); }
    void take(const Outcome& o) override { take_(o); }
    bool backup_pager_before_write() const override {
        return form_.safety_net().backup_pager_before_write();
    }
    QString table_file() const override { return form_.state().current_table_path; }

private:
    Form1& form_;
    CapcodePanel& capcodes_;
    std::function<void(const Outcome&)> take_;
};

}  // namespace

ProgrammerPanel::ProgrammerPanel(Form1& form, FrequencyPanel& frequency, CapcodePanel& capcodes)
    : QObject(&form),
      form_(form),
      frequency_(frequency),
      capcodes_(capcodes),
      boxes_(std::make_unique<Boxes>(form.state().link_options, form.pump(), form.state().data_path,
                                     [&form](SimulatedProgrammer& box) { box.load_pager(form.image()); })) {}

ProgrammerPanel::~ProgrammerPanel() = default;

Programmer& ProgrammerPanel::box() { return box(form_.state().link.com_port); }

Programmer& ProgrammerPanel::box(const QString& port) {
    Programmer& p = boxes_->programmer(port);
    p.set_face(&form_.messages());
    return p;
}

void ProgrammerPanel::take(const Outcome& o) {
    AppState& s = form_.state();
    if (o.pager_rejected) s.pager_rejected = *o.pager_rejected;
    SafetyNet& net = form_.safety_net();
    switch (o.kind) {
        case OperationKind::Read:
            if (!o.ok()) break;
            // The pager's image replaces the window's: the window shows it,
            // from the controls' start-up state, as it shows a table file,
            // so that the image depends on the pager's bytes alone.
            net.keep_replaced_edits();
            s.doc.image = o.document->image;
            frequency_.select_range_from_image();
            form_.show_start_state_quietly();
            {
                FlagScope showing(s.loading_image);
                form_.init_ctl();
            }
            net.mark_reference(SafetyNet::ImageFrom::Pager);
            break;
        case OperationKind::Write: {
            // The document as written: adapted to the pager's firmware, and
            // marked. The Pager command shows it when the dialog closes.
            const ConfigImage before = s.doc.image;
            if (o.document) s.doc = *o.document;
            if (o.frequency_refused) frequency_.entry_refused();
            if (o.ok())
                net.written(before, s.doc.image,
                            o.version ? QString("V%1.%2").arg(o.version->major).arg(
                                            o.version->minor, 2, 10, QChar('0'))
                                      : QString());
            break;
        }
        case OperationKind::Verify:
            if (o.pager_image) net.show_verify_differences(*o.pager_image);
            break;
        default: break;
    }
    net.told(o);
}

void ProgrammerPanel::link_clicked() {
    SafetyNet& net = form_.safety_net();
    if (form_.pager_menu_enabled()) {
        // Connected before: test the same port again before asking.
        const Outcome o = run_on(box(), [](Programmer& p) {
            return p.test_link("Connection Success !",
                               "Please check connection of programmer and VX800 !");
        });
        net.told(o);
        if (o.answered) return;
    }
    Form3 dialog(form_, *this);
    dialog.list_com_ports();
    dialog.exec();
}

void ProgrammerPanel::show_transfer_dialog(TransferKind kind) {
    MainWindowSide side(form_, capcodes_, [this](const Outcome& o) { take(o); });
    Form2 dialog(&form_, kind, box(), form_.messages(), side);
    dialog.exec();
    // The keys of the next pager (space in Write mode, F3, F4, F9) go to the
    // main window again, even where no window manager hands it the focus.
    form_.activateWindow();
    form_.pump().process_events();
}

void ProgrammerPanel::program_from_list() {
    AppState& s = form_.state();
    ProgramListDialog dialog(&form_, s.doc, form_.messages(), form_.file_dialogs(), *boxes_,
                             s.current_table_path, s.app_path);
    dialog.exec();
}

void ProgrammerPanel::check_firmware() {
    const Outcome o = run_on(box(), [](Programmer& p) { return p.query_firmware(); });
    if (o.pager_rejected) form_.state().pager_rejected = *o.pager_rejected;
    form_.safety_net().told(o);
}

}  // namespace vx
