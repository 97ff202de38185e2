// SPDX-License-Identifier: GPL-3.0-or-later
// vx420_screenshots OUTPUT_FOLDER [--scaled]: starts the program's main
// window with the simulated programmer, paced as a real box on the line, and
// saves a PNG of each of its five pages, of the connection dialog, of the
// transfer dialog while it reads the simulated pager and while it writes the
// second bank, of the Changes window after an edit and after a write, of
// the status bar, and of Program From List working through a plan on four
// simulated boxes, one of which fails its read-back. With --scaled it saves
// only the window showing the page "Prompts Edit" and Program From List,
// named for the scale factor the display runs at (QT_SCALE_FACTOR).
// scripts/screenshots runs it under a virtual display.
//
// Only start_program() below knows the program's own classes; everything
// else drives the windows as a user would, through Qt and the objectNames
// of the windows and their controls.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QImageWriter>
#include <QKeyEvent>
#include <QTableWidget>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// ---- The program's own API: the window built as main() builds it ----------
#include "link/simulated_programmer.h"
#include "ui/window/programmer_panel.h"
#include "link/qt_pump.h"
#include "ui/context/app_state.h"
#include "ui/context/file_dialogs.h"
#include "ui/context/message_boxes.h"
#include "ui/widgets/program_look.h"
#include "ui/window/start_up.h"

namespace {

/// Sets the application up as main() does, starts the program with the
/// simulated programmer (port SIM), and calls `shown` with the main window
/// once it is shown. The result keeps the program alive.
std::shared_ptr<void> start_program(const std::function<void(QWidget*)>& shown) {
    QApplication::setApplicationName("vx420");
    QApplication::setOrganizationName("Tern Harbor");
    vx::apply_program_look();

    struct Program {
        vx::AppState state;
        vx::MessageBoxes messages;
        vx::QtFileDialogs dialogs;
        vx::QtPump pump;
        std::unique_ptr<vx::StartUp> start;
    };
    auto p = std::make_shared<Program>();
    p->state.link_options.simulator = true;
    p->state.link_options.simulators = 4;
    p->start =
        std::make_unique<vx::StartUp>(p->state, vx::Services{p->messages, p->dialogs, p->pump});
    for (const QString& box : p->state.link_options.simulated_ports())
        p->start->form().programmer().simulator(box).set_paced(true);
    // SIM3 holds a cell of bank 1 that does not keep what is written: the
    // read-back of a write fails there.
    p->start->form().programmer().simulator("SIM3").differ_on_read(1, 0x123);
    vx::Form1* form = &p->start->form();
    QObject::connect(p->start.get(), &vx::StartUp::shown, form, [form, shown] { shown(form); });
    return p;
}

}  // namespace
// ---- End of the program's own API ------------------------------------------

namespace {

/// A shown top-level window by its objectName, or nullptr.
QWidget* shown_window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) return w;
    return nullptr;
}

/// A shown message box, or nullptr.
QMessageBox* shown_message_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

/// Answers the shown message box with OK, so that it does not hold the
/// tour up, and tells what it said.
void answer_message_box() {
    if (QMessageBox* box = shown_message_box()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
        box->accept();
    }
}

/// Clicks later, from the event loop: a click that opens a modal dialog
/// must not block the step that made it.
void click_later(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

/// The tour: steps run one after another on a timer that keeps firing while
/// the program's modal dialogs and transfers run their own loops. A step
/// returns true when it is done.
class Tour {
public:
    explicit Tour(QString folder) : folder_(std::move(folder)) {}

    void add(const char* what, std::function<bool()> step) { steps_.push_back({what, step}); }

    void start() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(50);
    }

    /// Saves a window as NAME.png in the output folder, with the strongest
    /// PNG compression.
    bool save(QWidget* window, const QString& name) {
        const QString path = QDir(folder_).filePath(name + ".png");
        QImageWriter writer(path, "png");
        writer.setQuality(0);
        if (!writer.write(window->grab().toImage())) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                         qPrintable(writer.errorString()));
            failed_ = true;
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

    const char* current() const { return next_ < steps_.size() ? steps_[next_].what : "the end"; }
    bool failed() const { return failed_; }

private:
    struct Step {
        const char* what;
        std::function<bool()> run;
    };

    void tick() {
        if (failed_) {
            QApplication::exit(1);
            return;
        }
        if (next_ < steps_.size() && steps_[next_].run()) ++next_;
        if (next_ == steps_.size()) {
            timer_.stop();
            QApplication::exit(failed_ ? 1 : 0);
        }
    }

    QString folder_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool failed_ = false;
    QTimer timer_;
};

struct Page {
    const char* button;
    const char* file;
};

const Page pages[] = {
    {"EMoptCode", "page-freq-codes"},      {"EMoptStatus", "page-alert-status"},
    {"EMoptPrompts", "page-prompts-edit"}, {"EMoptSource", "page-source-prompts"},
    {"EMoptSerialOut", "page-serial-out"},
};

/// Whether the bar shows a transfer half-way through a phase.
bool half_way(QWidget* dialog) {
    auto* bar = dialog->findChild<QProgressBar*>("PB1");
    return bar && bar->value() * 2 >= bar->maximum() && bar->value() < bar->maximum();
}

QString text_of(QWidget* window, const char* label) {
    auto* l = window->findChild<QLabel*>(label);
    return l ? l->text() : QString();
}

/// Triggers a menu item later, from the event loop (it opens a modal dialog).
bool trigger_later(QWidget* window, const char* item) {
    auto* a = window->findChild<QAction*>(item);
    if (!a || !a->isEnabled()) return false;
    QTimer::singleShot(0, a, [a] { a->trigger(); });
    return true;
}

void plan_program_list(Tour& tour, QWidget* window, const QString& name);

/// Link and the connection dialog: OK connects to SIM and enables the
/// Pager menu. saved: the dialog's file, or nothing.
void plan_connection(Tour& tour, QWidget* window, const char* saved) {
    tour.add("the Link button", [window] {
        click_later(window->findChild<QAbstractButton*>("Command1"));
        return true;
    });
    tour.add("the connection dialog", [&tour, saved] {
        QWidget* dialog = shown_window("Form3");
        if (!dialog) return false;
        if (saved) tour.save(dialog, saved);
        click_later(dialog->findChild<QAbstractButton*>("Command2"));
        return true;
    });
    tour.add("the connection", [window] {
        answer_message_box();
        auto* read = window->findChild<QAction*>("mnuEntire");
        return !shown_window("Form3") && read && read->isEnabled();
    });
}

/// The window on the page "Prompts Edit", and Program From List, as they
/// show at this scale factor.
void plan_scaled(Tour& tour, QWidget* window) {
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").replace('.', '_');
    tour.add("EMoptPrompts", [window] {
        window->findChild<QAbstractButton*>("EMoptPrompts")->click();
        return true;
    });
    tour.add("the scaled window", [&tour, window, factor] {
        return tour.save(window, "window-prompts-edit-scale-" + factor);
    });
    plan_connection(tour, window, nullptr);
    plan_program_list(tour, window, "dialog-program-list-scale-" + factor);
}

void plan(Tour& tour, QWidget* window) {
    for (const Page& page : pages) {
        tour.add(page.button, [window, page] {
            window->findChild<QAbstractButton*>(page.button)->click();
            return true;
        });
        tour.add(page.file, [&tour, window, page] { return tour.save(window, page.file); });
    }
    plan_connection(tour, window, "dialog-connection");
    tour.add("Read", [window] { return trigger_later(window, "mnuEntire"); });
    // The transfer dialog: saved during the read of the bank, or at its end
    // when the read was too quick to be seen on the way.
    tour.add("the transfer dialog", [&tour] {
        QWidget* dialog = shown_window("Form2");
        if (!dialog) return false;
        // While the bank comes in: the bar fills once it is all there.
        const bool reading = text_of(dialog, "Label1") == " Read ......" &&
                             !text_of(dialog, "lblOverall").contains("100%");
        if (!reading && !shown_message_box()) return false;
        return tour.save(dialog, "dialog-pager-program");
    });
    tour.add("the end of the read", [] {
        answer_message_box();
        return !shown_window("Form2");
    });
    // An edit after the read, and the Changes window that lists it.
    tour.add("an edit", [window] {
        window->findChild<QAbstractButton*>("chkCtl(31)")->click();
        window->findChild<QAction*>("mnuChanges")->trigger();
        return true;
    });
    tour.add("the Changes window", [&tour] {
        QWidget* changes = shown_window("frmChanges");
        auto* list = changes ? changes->findChild<QTableWidget*>("tblChanges") : nullptr;
        return list && list->rowCount() > 0 && tour.save(changes, "window-changes");
    });
    tour.add("the status bar", [&tour, window] {
        auto* bar = window->findChild<QStatusBar*>("stbMain");
        return bar && text_of(window, "lblStatusModified") == "Edited" &&
               tour.save(bar, "status-bar");
    });
    // A write: the transfer dialog on the second bank, and the Changes
    // window once the image as written is the reference.
    tour.add("Write mode", [window] {
        window->findChild<QAbstractButton*>("WriteOpt")->click();
        return trigger_later(window, "mnuEB");
    });
    tour.add("the transfer dialog writing", [&tour] {
        QWidget* dialog = shown_window("Form2");
        if (!dialog || text_of(dialog, "Label1") != " Waiting ......" || !half_way(dialog))
            return false;
        return tour.save(dialog, "dialog-pager-program-write");
    });
    tour.add("the end of the write", [] {
        answer_message_box();
        return !shown_window("Form2");
    });
    tour.add("the Changes window after the write", [&tour] {
        QWidget* changes = shown_window("frmChanges");
        auto* adapted = changes ? changes->findChild<QTableWidget*>("tblAdapted") : nullptr;
        return adapted && adapted->isVisible() && tour.save(changes, "window-changes-after-write");
    });
    plan_program_list(tour, window, "dialog-program-list");
}

/// The state of box b's tile in Program From List ("passed", "busy" ...).
QString tile_state(QWidget* dialog, int b) {
    QWidget* tile = dialog->findChild<QWidget*>(QString("grpBox(%1)").arg(b));
    return tile ? tile->property("state").toString() : QString();
}

/// Program From List on the four simulated boxes SIM1 ... SIM4 (SIM stays
/// the window's): the plan opened, boxes 1 and 3 started, then box 2 once
/// they are done; saved as NAME while box 1 has passed, box 3 has failed
/// its read-back, box 2 is half-way and box 4 waits for its pager. Then
/// Escape, Yes to its question, and Close.
void plan_program_list(Tour& tour, QWidget* window, const QString& name) {
    static QTemporaryDir dir;
    const QString plan = dir.filePath("ward5.csv");
    QFile f(plan);
    if (f.open(QIODevice::WriteOnly))
        f.write("label,capcode.1.address,capcode.2.address,capcode.2.enabled\n"
                "Ward 5 nurse,1200301,1200900,on\nWard 5 doctor,1200302,1200900,on\n"
                "Ward 6 nurse,1200303,1200901,on\nWard 6 doctor,1200304,1200901,on\n"
                "Ward 7 nurse,1200305,1200902,on\nFront desk,1200306,1200902,on\n"
                "Porter,1200307,1200902,on\nNight manager,1200308,1200902,on\n");
    f.close();
    tour.add("Program From List", [window] { return trigger_later(window, "mnuProgramList"); });
    tour.add("the plan", [] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog) return false;
        click_later(dialog->findChild<QAbstractButton*>("cmdOpenPlan"));
        return true;
    });
    tour.add("the plan's file", [plan] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
                // Typed into its name box, then Open, as a user does.
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                if (!name) return false;
                name->setText(plan);
                static_cast<QDialog*>(files)->accept();
                return true;
            }
        return false;
    });
    tour.add("Begin", [] {
        QWidget* dialog = shown_window("frmProgramList");
        auto* table = dialog ? dialog->findChild<QAbstractItemView*>("tblPlan") : nullptr;
        if (!table || table->model()->rowCount() == 0) return false;
        dialog->findChild<QAbstractButton*>("chkShared(capcode.2.address)")->click();
        // The four boxes SIM1 ... SIM4; SIM stays for the window's own work.
        auto* boxes = dialog->findChild<QListWidget*>("lstBoxes");
        for (int i = 0; i < boxes->count(); ++i)
            boxes->item(i)->setCheckState(boxes->item(i)->text().startsWith("SIM") && boxes->item(i)->text() != "SIM"
                                              ? Qt::Checked
                                              : Qt::Unchecked);
        dialog->findChild<QAbstractButton*>("cmdBegin")->click();
        return true;
    });
    tour.add("boxes 1 and 3", [] {
        QWidget* dialog = shown_window("frmProgramList");
        auto* first = dialog ? dialog->findChild<QAbstractButton*>("cmdStartBox(0)") : nullptr;
        auto* third = dialog ? dialog->findChild<QAbstractButton*>("cmdStartBox(2)") : nullptr;
        if (!first || !third || !first->isEnabled() || !third->isEnabled()) return false;
        first->click();
        third->click();
        return true;
    });
    tour.add("box 2", [] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog || tile_state(dialog, 0) != "passed" || tile_state(dialog, 2) != "failed") return false;
        dialog->findChild<QAbstractButton*>("cmdStartBox(1)")->click();
        return true;
    });
    tour.add("the boxes at work", [&tour, name] {
        QWidget* dialog = shown_window("frmProgramList");
        auto* bar = dialog ? dialog->findChild<QProgressBar*>("pbBox(1)") : nullptr;
        if (!bar || tile_state(dialog, 1) != "busy" || bar->value() < 30 || bar->value() > 80) return false;
        if (!tour.save(dialog, name)) return true;
        // Where the screen has no room for every tile (a large scale
        // factor), the ones below are scrolled to and saved too.
        auto* tiles = dialog->findChild<QScrollArea*>("scrTiles");
        QWidget* last = dialog->findChild<QWidget*>("grpBox(3)");
        if (tiles && last && !tiles->viewport()->rect().contains(QRect(last->mapTo(tiles->viewport(), QPoint(0, 0)), last->size()))) {
            tiles->ensureWidgetVisible(last, 0, 0);
            tour.save(dialog, name + "-lower-tiles");
        }
        return true;
    });
    tour.add("Escape", [] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog) return false;
        QTimer::singleShot(0, dialog, [dialog] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        });
        return true;
    });
    tour.add("stop after the pagers on the boxes", [] {
        QMessageBox* box = shown_message_box();
        if (!box || !box->button(QMessageBox::Yes)) return false;
        std::fprintf(stderr, "question: %s\n", qPrintable(box->text()));
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    tour.add("the list closed", [] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog) return true;
        auto* summary = dialog->findChild<QLabel*>("lblSummary");
        if (summary && summary->text().startsWith("Stopped"))
            dialog->findChild<QAbstractButton*>("cmdCloseList")->click();
        return false;
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool scaled = argc == 3 && QString(argv[2]) == "--scaled";
    if (argc != 2 && !scaled) {
        std::fprintf(stderr, "usage: vx420_screenshots OUTPUT_FOLDER [--scaled]\n");
        return 2;
    }
    if (!QDir().mkpath(argv[1])) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    Tour tour(QString::fromLocal8Bit(argv[1]));
    const auto program = start_program([&tour, scaled](QWidget* window) {
        if (scaled)
            plan_scaled(tour, window);
        else
            plan(tour, window);
        tour.start();
    });
    // A step that never ends (a dialog that does not open, a read that
    // fails) ends the run instead of hanging it.
    QTimer::singleShot(180000, [&tour] {
        std::fprintf(stderr, "gave up waiting for %s\n", tour.current());
        std::fflush(stdout);
        std::_Exit(1);
    });
    const int status = app.exec();
    return tour.failed() ? 1 : status;
}
