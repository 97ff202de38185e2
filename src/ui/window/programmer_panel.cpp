// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/programmer_panel.h"

#include <QWidget>
#include <utility>

#include "core/loading.h"
#include "link/programmer.h"
#include "link/simulated_programmer.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/dialogs/program_list_dialog.h"
#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/window/safety_net.h"

namespace vx {

namespace {

/// The main window as the transfer dialog sees it.
class MainWindowSide : public TransferWindow {
public:
    MainWindowSide(const AppState& state, LiveDocument& doc, const PagerWindow& window,
                   CapcodePanel& capcodes, const SafetyNet& net, const bool& pager_rejected,
                   std::function<void(const Outcome&)> take)
        : state_(state),
          doc_(doc),
          window_(window),
          capcodes_(capcodes),
          net_(net),
          pager_rejected_(pager_rejected),
          take_(std::move(take)) {}

    bool modify_mode() const override { return !window_.write_mode(); }
    bool auto_increase(int index) const override { return capcodes_.auto_increase(index); }
    const Document& document() const override { return doc_.document(); }
    void change_document(const std::function<void(Document&)>& change) override {
        doc_.change_document(change);
    }
    bool pager_rejected() const override { return pager_rejected_; }
    void show_capcodes() override { capcodes_.read_capcode(); }
    void take(const Outcome& o) override { take_(o); }
    bool backup_pager_before_write() const override { return net_.backup_pager_before_write(); }
    QString table_file() const override { return state_.current_table_path; }

private:
    const AppState& state_;
    LiveDocument& doc_;
    const PagerWindow& window_;
    CapcodePanel& capcodes_;
    const SafetyNet& net_;
    const bool& pager_rejected_;
    std::function<void(const Outcome&)> take_;
};

/// The main window as Program From List sees it: its image is the base.
class ListWindowSide : public ListWindow {
public:
    ListWindowSide(const AppState& state, const LiveDocument& doc, const SafetyNet& net)
        : state_(state), doc_(doc), net_(net) {}
    const Document& base() const override { return doc_.document(); }
    QString base_words() const override {
        return "the window's image (" + net_.image_words() + (net_.modified() ? ", edited" : "") + ")";
    }
    PlanRun::Options options() const override {
        PlanRun::Options options;
        options.table_file = state_.current_table_path;
        options.backup_pager = net_.backup_pager_before_write();
        return options;
    }
    QString data_path() const override { return state_.data_path; }

private:
    const AppState& state_;
    const LiveDocument& doc_;
    const SafetyNet& net_;
};

}  // namespace

ProgrammerPanel::ProgrammerPanel(AppState& state, const WindowContext& context,
                                 PagerWindow& window, FrequencyPanel& frequency,
                                 CapcodePanel& capcodes, SafetyNet& net, QObject* parent)
    : QObject(parent),
      state_(state),
      doc_(context.document),
      messages_(context.messages),
      files_(context.file_dialogs),
      events_(context.events),
      refresh_(context.refresh),
      window_(window),
      frequency_(frequency),
      capcodes_(capcodes),
      net_(net),
      window_messages_(messages_, window.window_widget()),
      boxes_(std::make_unique<Boxes>(state.link_options, context.pump, state.data_path,
                                     [&doc = context.document](SimulatedProgrammer& box) {
                                         box.load_pager(doc.image());
                                     })) {}

ProgrammerPanel::~ProgrammerPanel() {
    // The list's run uses the boxes: it goes before them.
    delete list_.data();
}

Programmer& ProgrammerPanel::box() { return box(state_.link.com_port); }

Programmer& ProgrammerPanel::box(const QString& port) {
    Programmer& p = boxes_->programmer(port);
    p.set_face(&window_messages_);
    return p;
}

void ProgrammerPanel::take(const Outcome& o) {
    if (o.pager_rejected) pager_rejected_ = *o.pager_rejected;
    switch (o.kind) {
        case OperationKind::Read: {
            if (!o.ok()) break;
            // The pager's image replaces the window's: the window shows it,
            // from the controls' start-up state, as it shows a table file,
            // so that the image depends on the pager's bytes alone.
            net_.keep_replaced_edits();
            const auto step = doc_.batch();  // one change, told when it is shown
            doc_.set_image(o.document->image);
            frequency_.select_range_from_image();
            refresh_.show_start_state_quietly();
            {
                const auto showing = frequency_.loading_image().raise();
                refresh_.init_ctl();
            }
            net_.mark_reference(SafetyNet::ImageFrom::Pager);
            break;
        }
        case OperationKind::Write: {
            // The document as written: adapted to the pager's firmware, and
            // marked. The Pager command shows it when the dialog closes.
            const ConfigImage before = doc_.image();
            if (o.document) doc_.set_document(*o.document);
            if (o.frequency_refused) frequency_.entry_refused();
            if (o.ok())
                net_.written(before, doc_.image(),
                             o.version ? "V" + o.version->text() : QString());
            break;
        }
        case OperationKind::Verify:
            if (o.pager_image) {
                net_.show_verify_differences(*o.pager_image);
                differences_shown_ = true;
            }
            break;
        default: break;
    }
    net_.told(o);
}

bool ProgrammerPanel::start(const std::function<bool(Programmer&)>& operation,
                            std::function<void(const Outcome&)> then) {
    if (busy_) return false;
    busy_ = true;
    const bool started = start_then(box(), operation, this, [this, then = std::move(then)](const Outcome& o) {
        then(o);
        busy_ = false;
    });
    if (!started) busy_ = false;
    return started;
}

bool ProgrammerPanel::refused_for_batch(const QString& operation) {
    const QString port = state_.link.com_port;
    if (!list_ || !list_->holds(port)) return false;
    window_messages_.show("The box on " + port + " is programming pagers from a list. " + operation +
                              " can use it once the list has finished or the box is taken out of it.",
                          MsgIcon::Warning);
    return true;
}

void ProgrammerPanel::link_clicked() {
    if (busy_) return;
    if (refused_for_batch("Link")) return;
    if (!window_.pager_menu_enabled()) return show_connection_dialog();
    // Connected before: test the same port again before asking.
    start(
        [](Programmer& p) {
            return p.test_link("Connection Success !", "Please check connection of programmer and VX800 !");
        },
        [this](const Outcome& o) {
            net_.told(o);
            if (!o.answered) show_connection_dialog();
        });
}

void ProgrammerPanel::show_connection_dialog() {
    Form3 dialog(window_.window_widget(), *this);
    dialog.list_com_ports();
    dialog.exec();
}

PortList ProgrammerPanel::list_com_ports() { return boxes_->list_com_ports(); }

Programmer& ProgrammerPanel::choose_port(const QString& port) {
    state_.link.com_port = port;
    net_.update_status();  // the status bar names the port at once
    return box();
}

void ProgrammerPanel::connection_ended(const Outcome& o) {
    if (o.answered) window_.set_pager_menu_enabled(true);
    net_.told(o);
}

void ProgrammerPanel::show_transfer_dialog(TransferKind kind) {
    static const char* const names[] = {"Read", "Write", "Verify"};
    if (refused_for_batch(names[int(kind)])) return;
    MainWindowSide side(state_, doc_, window_, capcodes_, net_, pager_rejected_,
                        [this](const Outcome& o) { take(o); });
    QWidget* window = window_.window_widget();
    differences_shown_ = false;
    Form2 dialog(window, kind, box(), messages_, side);
    dialog.exec();
    // The keys of the next pager (space in Write mode, F3, F4, F9) go to the
    // main window again, even where no window manager hands it the focus.
    window->activateWindow();
    // After a "Verify Error" the differences stay in front of the main
    // window, which would otherwise come forward as it takes the keyboard.
    if (QWidget* changes = net_.changes_window(); changes && std::exchange(differences_shown_, false))
        changes->raise();
    events_.process_events();
}

ProgramListDialog* ProgrammerPanel::program_list() const { return list_.data(); }

void ProgrammerPanel::program_from_list() {
    // One list at a time: the one open (or put away before Begin) comes
    // forward again, as it was left.
    if (!list_) {
        if (!list_side_) list_side_ = std::make_unique<ListWindowSide>(state_, doc_, net_);
        list_ = new ProgramListDialog(window_.window_widget(), *list_side_, messages_, files_, *boxes_,
                                      state_.app_path);
    }
    list_->show();
    list_->raise();
    list_->activateWindow();
}

void ProgrammerPanel::check_firmware() {
    if (refused_for_batch("Check Firmware")) return;
    start([](Programmer& p) { return p.query_firmware(); }, [this](const Outcome& o) { take(o); });
}

}  // namespace vx
