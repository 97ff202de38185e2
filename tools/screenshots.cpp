// SPDX-License-Identifier: GPL-3.0-or-later
// vx420_screenshots OUTPUT_FOLDER [--scaled]: starts the program's main
// window with the simulated programmer, paced as a real box on the line, and
// saves a PNG of each of its five pages, of the connection dialog, of the
// transfer dialog while it reads the simulated pager and while it writes the
// second bank, of the Changes window after an edit and after a write, of
// the status bar, and of Program From List working through a plan on three
// simulated boxes. With --scaled it saves only the window showing the page
// "Prompts Edit", named for the scale factor the display runs at
// (QT_SCALE_FACTOR). scripts/screenshots runs it under a virtual display.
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
#include <QTableWidget>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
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
    p->state.link_options.simulators = 3;
    p->start =
        std::make_unique<vx::StartUp>(p->state, vx::Services{p->messages, p->dialogs, p->pump});
    for (const QString& box : p->state.link_options.simulated_ports())
        p->start->form().programmer().simulator(box).set_paced(true);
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

/// The window on the page "Prompts Edit", as it shows at this scale factor.
void plan_scaled(Tour& tour, QWidget* window) {
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").replace('.', '_');
    tour.add("EMoptPrompts", [window] {
        window->findChild<QAbstractButton*>("EMoptPrompts")->click();
        return true;
    });
    tour.add("the scaled window", [&tour, window, factor] {
        return tour.save(window, "window-prompts-edit-scale-" + factor);
    });
}

void plan_program_list(Tour& tour, QWidget* window);

void plan(Tour& tour, QWidget* window) {
    for (const Page& page : pages) {
        tour.add(page.button, [window, page] {
            window->findChild<QAbstractButton*>(page.button)->click();
            return true;
        });
        tour.add(page.file, [&tour, window, page] { return tour.save(window, page.file); });
    }
    tour.add("the Link button", [window] {
        click_later(window->findChild<QAbstractButton*>("Command1"));
        return true;
    });
    // The connection dialog: saved as it opens, then OK connects to SIM and
    // enables the Pager menu.
    tour.add("the connection dialog", [&tour] {
        QWidget* dialog = shown_window("Form3");
        if (!dialog) return false;
        tour.save(dialog, "dialog-connection");
        click_later(dialog->findChild<QAbstractButton*>("Command2"));
        return true;
    });
    tour.add("the connection", [window] {
        answer_message_box();
        auto* read = window->findChild<QAction*>("mnuEntire");
        if (shown_window("Form3") || !read || !read->isEnabled()) return false;
        QTimer::singleShot(0, read, [read] { read->trigger(); });
        return true;
    });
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
    plan_program_list(tour, window);
}

/// Program From List on the three simulated boxes: the plan opened, the
/// boxes started, saved once pagers are done and others on their way.
void plan_program_list(Tour& tour, QWidget* window) {
    static QTemporaryDir dir;
    const QString plan = dir.filePath("ward4.csv");
    QFile f(plan);
    if (f.open(QIODevice::WriteOnly))
        f.write("label,capcode.1.address,capcode.2.address\n"
                "Ward 4 nurse,1200301,1200900\nWard 4 doctor,1200302,1200900\n"
                "Ward 4 night,1200303,1200900\nWard 5 nurse,1200304,1200901\n"
                "Ward 5 doctor,1200305,1200901\nFront desk,1200306,\n");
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
        if (!dialog || dialog->findChild<QTableWidget*>("tblPlan")->rowCount() == 0) return false;
        dialog->findChild<QAbstractButton*>("chkAllowRepeats")->click();
        // The three boxes SIM1 ... SIM3; SIM stays for the window's own work.
        auto* boxes = dialog->findChild<QListWidget*>("lstBoxes");
        for (int i = 0; i < boxes->count(); ++i)
            if (boxes->item(i)->text() == "SIM") boxes->item(i)->setCheckState(Qt::Unchecked);
        dialog->findChild<QAbstractButton*>("cmdBegin")->click();
        return true;
    });
    // Each box's Start as soon as it waits for its pager; saved when the
    // first pagers are done and the next ones half-way.
    tour.add("the boxes at work", [&tour] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog) return false;
        answer_message_box();
        for (int b = 0; b < 3; ++b)
            if (auto* start = dialog->findChild<QAbstractButton*>(QString("cmdStartBox(%1)").arg(b));
                start && start->isEnabled())
                start->click();
        auto* bar = dialog->findChild<QProgressBar*>("pbBox(0)");
        const bool done = text_of(dialog, "lblTotals").startsWith("Done 3");
        if (!done || !bar || bar->value() * 3 < bar->maximum()) return false;
        return tour.save(dialog, "dialog-program-list");
    });
    tour.add("the list closed", [] {
        QWidget* dialog = shown_window("frmProgramList");
        if (!dialog) return true;
        if (auto* close = dialog->findChild<QAbstractButton*>("cmdCloseList"); close->isEnabled())
            close->click();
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
