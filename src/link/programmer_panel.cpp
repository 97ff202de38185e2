#include "link/programmer_panel.h"

#include "link/connection_dialog.h"
#include "link/serial_link.h"
#include "link/simulated_programmer.h"
#include "main_window/form1.h"

namespace vx {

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
        form_.messages().show("Please check connection of programmer and VX800 !",
                              MsgIcon::None);
        l.close_port();
    }
    Form3 dialog(form_, *this);
    dialog.list_com_ports();
    dialog.exec();
}

void ProgrammerPanel::show_transfer_dialog() {}
void ProgrammerPanel::check_firmware() {}

}  // namespace vx
