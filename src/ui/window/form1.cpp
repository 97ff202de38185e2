// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QStyle>

#include "core/codings/frequency.h"
#include "core/files/app_path.h"
#include "core/image/default_image.h"
#include "core/image/default_tables.h"
#include "link/pump.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/alert_length_dialog.h"
#include "ui/dialogs/function_bit_dialog.h"
#include "ui/pages/alerts_panel.h"
#include "ui/pages/binding.h"
#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/pages/page_builder.h"
#include "ui/pages/prompt_panel.h"
#include "ui/pages/serial_out_panel.h"
#include "ui/widgets/control_events.h"
#include "ui/widgets/reading_order.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/tiled_background.h"
#include "ui/window/safety_net.h"
#include "ui/window/table_files_ui.h"

namespace vx {

namespace {

struct PageInfo {
    const char* button;
    const char* caption;  // "&&" shows one ampersand on a button
    const char* page;
    void (*build)(ControlRegistry&, QWidget*, PageControls&);
};

const PageInfo page_table[] = {
    {"EMoptCode", "Freq. && Codes", pages::codes, build_codes_page},
    {"EMoptStatus", "Alert && Status", pages::status, build_status_page},
    {"EMoptPrompts", "Prompts Edit", pages::prompts, build_prompts_page},
    {"EMoptSource", "Source Prompts", pages::source, build_source_page},
    {"EMoptSerialOut", "Serial Out", pages::serial, build_serial_page},
};

constexpr Place page_place{4, 40, 992, 620};

/// The frequency range a start without default.tbl shows: "400-499MHz".
constexpr int start_range = 1;

// Controls whose names begin with these are the editors that Write mode locks.
bool locked_in_write_mode(const QString& name) {
    const QString prefix = name.left(3);
    return prefix == "opt" || prefix == "txt" || prefix == "cbo" || prefix == "chk" ||
           prefix == "cmd";
}

}  // namespace

Form1::Form1(AppState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      context_{state.doc,   services.messages, services.file_dialogs, *this, *this, services.pump,
               services.events ? *services.events : qt_window_events()} {
    setObjectName("Form1");
    back_ = new TiledBackground(this);
    controls_.add_named(back_, "picTabBack");
    setCentralWidget(back_);

    build_frame();
    build_menus();
    make_parts();
    net_->add_menus(menuBar()->findChild<QMenu*>("mnuFile"), action("mnuExit"),
                    menuBar()->findChild<QMenu*>("mnuHelp"));
    key_menus();

    connect(page_controls_.frequency.Command1, &QPushButton::clicked, this,
            [this] { run_link_operation([this] { programmer_->link_clicked(); }); });
    connect(back_, &TiledBackground::resized, this, [this] { apply_proportional_layout(); });
    qApp->installEventFilter(this);

    resize(design_width,
           design_height + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    select_page(pages::codes);
}

Form1::~Form1() {
    if (qApp) qApp->removeEventFilter(this);
}

QAction* Form1::action(const QString& name) const {
    auto it = actions_.find(name);
    if (it == actions_.end()) throw std::out_of_range("no menu item " + name.toStdString());
    return *it;
}

QWidget* Form1::picTabBack() const { return back_; }

void Form1::park_focus() { back_->setFocus(Qt::OtherFocusReason); }

// The editors, the window's own parts and the dialogs they ask for, each
// given the parts of the window context it uses.
void Form1::make_parts() {
    LiveDocument& doc = context_.document;
    Messages& messages = context_.messages;
    FocusParking& focus = context_.focus;
    const PageControls& c = page_controls_;
    frequency_ = new FrequencyPanel(doc, messages, focus, context_.refresh, c.frequency, this);
    capcodes_ = new CapcodePanel(doc, messages, focus, c.capcodes, this);
    alerts_ = new AlertsPanel(doc, messages, focus, context_.events, c.alerts, this);
    prompts_ = new PromptPanel(doc, messages, focus, c.prompts, this);
    serial_out_ = new SerialOutPanel(doc, messages, c.serial_out, this);
    net_ = new SafetyNet(state_, context_, *this);
    files_ = new TableFiles(state_, context_, *this, *frequency_, *net_, this);
    programmer_ = new ProgrammerPanel(state_, context_, *this, *frequency_, *capcodes_, *net_, this);
    binding_ = std::make_unique<Binding>(
        doc, controls_, page_controls_, Editors{*frequency_, *capcodes_, *alerts_, *prompts_, *serial_out_});
    binding_->connect_generic_handlers(this);

    connect(capcodes_, &CapcodePanel::function_bits_asked, this, [this](int slot) {
        Form5 dialog(this, context_.document, *capcodes_, slot);
        dialog.exec();
    });
    connect(alerts_, &AlertsPanel::alert_lengths_asked, this, [this] {
        Form6 dialog(this, context_.document, *alerts_);
        dialog.exec();
    });
    connect(net_, &SafetyNet::recent_file_chosen, files_, &TableFiles::open_path);
}

void Form1::build_frame() {
    for (int i = 0; i < 5; ++i) {
        const PageInfo& p = page_table[i];
        const Place at{8 + 152 * i, 6, 148, 30};
        // The page title lies under its button and shows while the page is active.
        auto* title = controls_.add_label(back_, QString("lbl") + p.button,
                                          QString(p.caption).replace("&&", "&"), at);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(
            "QLabel { background: #fdfdfd; border: 1px solid #7a8aa0; border-bottom: none;"
            " border-top-left-radius: 5px; border-top-right-radius: 5px; font-weight: bold; }");
    }
    for (int i = 0; i < 5; ++i) {
        const PageInfo& p = page_table[i];
        auto* button = controls_.add<QPushButton>(back_, p.button, {8 + 152 * i, 8, 148, 28});
        page_buttons_[size_t(i)] = button;
        button->setText(p.caption);
        button->setAutoDefault(false);
        const QString page = p.page;
        connect(button, &QPushButton::clicked, this, [this, page] { select_page(page); });
    }
    auto* modify = controls_.add<QRadioButton>(back_, "ModifyOpt", {796, 12, 90, 22});
    modify->setText("Modify");
    modify->setChecked(true);
    auto* write = controls_.add<QRadioButton>(back_, "WriteOpt", {890, 12, 90, 22});
    write_opt_ = write;
    write->setText("Write");
    connect(write, &QRadioButton::toggled, this, [this](bool on) { set_write_mode(on); });
    events::on_key_press(write, [this, write](QKeyEvent& e) {
        const bool space = e.key() == Qt::Key_Space;
        if (space) run_pager_command(TransferKind::Write);
        write->setFocus(Qt::OtherFocusReason);
        return space;
    });
    lbl_msg_ = controls_.add_label(back_, "lblMsg", "Message:", {8, 640, 300, 20});

    for (size_t i = 0; i < pages_.size(); ++i) {
        const PageInfo& p = page_table[i];
        auto* page = controls_.add<QFrame>(back_, p.page, page_place);
        page->setFrameStyle(QFrame::Panel | QFrame::Raised);
        page->setAutoFillBackground(true);
        page->setFocusPolicy(Qt::ClickFocus);
        p.build(controls_, page, page_controls_);
        pages_[i] = page;
    }
}

void Form1::build_menus() {
    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
    };
    auto add_menu = [this](const char* name, const char* title, std::initializer_list<Item> items) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(name);
        for (const Item& i : items) {
            if (!i.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(i.text);
            a->setObjectName(i.name);
            a->setShortcut(i.key);
            a->setShortcutContext(Qt::WindowShortcut);
            actions_.insert(i.name, a);
        }
        return menu;
    };
    add_menu("mnuFile", "File",
             {{"mnuLBFF", "Open", QKeySequence("Ctrl+O")},
              {"mnuSBTF", "Save", QKeySequence("Ctrl+S")},
              {"mnuSA", "Save As...", QKeySequence("Ctrl+A")},
              {nullptr, nullptr, {}},
              {"mnuExit", "Exit", QKeySequence("Ctrl+E")}});
    pager_menu_ = add_menu("mnuPager", "Pager",
                           {{"mnuEntire", "Read", QKeySequence(Qt::Key_F3)},
                            {"mnuEB", "Write", QKeySequence(Qt::Key_F4)},
                            {"mnuEB1", "Verfy", QKeySequence(Qt::Key_F9)},
                            {nullptr, nullptr, {}},
                            {"mnuProgramList", "Program From List...", {}}});
    add_menu("mnuHelp", "Help", {{"mnuAbout", "About", {}}, {"mnuFirmware", "Check Firmware", {}}});

    connect(action("mnuLBFF"), &QAction::triggered, this, [this] { files_->Open(); });
    connect(action("mnuSBTF"), &QAction::triggered, this, [this] { files_->Save(); });
    connect(action("mnuSA"), &QAction::triggered, this, [this] { files_->SaveAs(); });
    connect(action("mnuExit"), &QAction::triggered, this, [this] { close(); });
    connect(action("mnuEntire"), &QAction::triggered, this, [this] { run_pager_command(TransferKind::Read); });
    connect(action("mnuEB"), &QAction::triggered, this, [this] { run_pager_command(TransferKind::Write); });
    connect(action("mnuEB1"), &QAction::triggered, this, [this] { run_pager_command(TransferKind::Verify); });
    connect(action("mnuProgramList"), &QAction::triggered, this,
            [this] { run_link_operation([this] { programmer_->program_from_list(); }); });
    connect(action("mnuAbout"), &QAction::triggered, this, [this] {
        FrmAbout about(this);
        about.exec();
    });
    connect(action("mnuFirmware"), &QAction::triggered, this,
            [this] { run_link_operation([this] { programmer_->check_firmware(); }); });
    set_pager_menu_enabled(false);
}

void Form1::key_menus() {
    // Alt and the first letter open a menu from the keyboard, every menu of
    // the bar (File, Pager, View, Help); the titles stay as they read.
    for (QAction* title : menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (!menu || menu->title().isEmpty()) continue;
        const auto letter = Qt::Key(menu->title().at(0).toUpper().unicode());
        auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, letter)), this);
        shortcut->setObjectName(menu->objectName() + "Key");
        connect(shortcut, &QShortcut::activated, this, [this, menu] {
            if (menu->menuAction()->isEnabled()) menuBar()->setActiveAction(menu->menuAction());
        });
    }
}

void Form1::set_pager_menu_enabled(bool on) {
    // A disabled menu's items and their keys must do nothing as well.
    pager_menu_->setEnabled(on);
    pager_menu_->menuAction()->setEnabled(on);
    for (QAction* a : pager_menu_->actions()) a->setEnabled(on);
}

bool Form1::pager_menu_enabled() const { return pager_menu_->menuAction()->isEnabled(); }

bool Form1::write_mode() const {
    return write_opt_->isChecked();
}

void Form1::select_page(const QString& page) {
    QWidget* w = nullptr;
    for (size_t i = 0; i < pages_.size(); ++i) {
        page_buttons_[i]->setVisible(page != page_table[i].page);
        if (page == page_table[i].page) w = pages_[i];
    }
    if (!w) throw std::out_of_range("no page " + page.toStdString());
    back_->raise();
    current_page_ = w;
    w->raise();
    w->setFocus(Qt::OtherFocusReason);
}

void Form1::set_write_mode(bool write) {
    for (QWidget* w : controls_.controls())
        if (locked_in_write_mode(w->objectName())) w->setEnabled(!write);
    if (!write) {
        serial_out_->apply_output_enables(page_controls_.serial_out.chkCtl107->isChecked());
    }
    if (net_) net_->show_mode(write);
}

void Form1::keep_write_mode_lock() {
    if (write_mode()) set_write_mode(true);
}

void Form1::run_link_operation(const std::function<void()>& operation) {
    // The window stays alive while the box works (the link test and the
    // firmware query run beside it, the transfers under their dialog), so a
    // second click or key (a double click on Link, F3 during a link test)
    // would start a second exchange on the port the first one holds open and
    // report a working box as missing. One exchange at a time; the others
    // are ignored.
    if (link_busy_ || programmer_->busy()) return;
    link_busy_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{link_busy_};
    operation();
}

void Form1::run_pager_command(TransferKind kind) {
    run_link_operation([this, kind] {
        park_focus();  // the field that had the focus checks and stores its entry
        state_.transfer_kind = kind;
        context_.events.process_events();
        // The entry the focus left was refused: its warning was all.
        if (frequency_->take_entry_rejected()) return;
        programmer_->show_transfer_dialog(kind);
        if (kind == TransferKind::Write) {
            // The pager's firmware chose the synthesiser mode, and the write
            // may have raised capcodes.
            frequency_->show_mode(state_.doc.mode());
            init_ctl();
        }
    });
}

void Form1::init_ctl() {
    binding_->init_ctl();
    keep_write_mode_lock();
}

void Form1::show_start_state_quietly() {
    LiveDocument& doc = state_.doc;
    const auto step = doc.batch();  // the image ends as it started: nothing to tell
    const ConfigImage shown = doc.image();
    doc.set_image(start_image_);
    {
        std::vector<QSignalBlocker> quiet;
        quiet.reserve(controls_.controls().size());
        for (QWidget* w : controls_.controls()) quiet.emplace_back(w);
        init_ctl();
    }
    doc.set_image(shown);
}

void Form1::build_default_image() {
    state_.doc.set_image(build_default_image_bytes());
    setWindowTitle(QString("Tern Harbor ") + QString::fromLatin1(version_stamp.data(), int(version_stamp.size())));
    lbl_msg_->setVisible(false);
    page_controls_.frequency.cboDft->setCurrentIndex(0);
    state_.doc.set_mode(BandMode::Bandwidth);
}

void Form1::fit_to_screen() {
    const QScreen* s = screen();
    if (!s) return;
    // Before the window is mapped its frame is not known yet: leave room for
    // a title bar and a border as the style draws them.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty()) {
        const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
        frame = QSize(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    }
    const int menu = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    const QRect avail = s->availableGeometry();
    const QSize room = avail.size() - frame - QSize(0, menu);
    const QSize design(design_width, design_height);
    const QSize client = fitted_client_size(design, room);
    resize(client.width(), client.height() + menu);
    // Shrunk to the screen: placed on it, frame and all (move places the frame).
    if (client != design)
        move(avail.x() + (avail.width() - client.width() - frame.width()) / 2,
             avail.y() + (avail.height() - client.height() - menu - frame.height()) / 2);
}

void Form1::load() {
    if (state_.app_path.isEmpty()) state_.app_path = default_app_path();
    design_client_size_ = QSize(design_width, design_height);
    record_layout();
    build_default_image();
    // The logo is centred and stored while the window loads; the window is
    // ready once it is.
    prompts_->start_up_logo();
    // The image the controls show after a start without default.tbl: every
    // load starts from the controls showing it.
    start_image_ = image();
    apply_range_defaults(start_image_, start_range);
    state_.current_table_path = state_.app_path + "/default.tbl";
    const bool loaded =
        QFile::exists(state_.current_table_path) && files_->open_path(state_.current_table_path);
    // A refused default.tbl leaves the factory image, shown like one.
    if (!loaded) page_controls_.frequency.cboDft->setCurrentIndex(start_range);
    state_.doc.change([](ConfigImage& image) { write_version_stamp(image); });
    net_->prune();
    net_->mark_reference(loaded ? SafetyNet::ImageFrom::File : SafetyNet::ImageFrom::StartUp);
}

// Each control's design place and font size, kept for the layout and shown
// in its tag, after a "#": ",#left#top#width#height#fontsize#" (binding
// ignores that field).
void Form1::record_layout() {
    if (layout_recorded_) return;
    for (QWidget* w : controls_.controls()) {
        const QRect g = w->geometry();
        const double font = w->font().pointSizeF();
        design_layout_.push_back({g, font});
        const QString record =
            QString(",#%1#%2#%3#%4#%5#").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(font);
        w->setProperty("tag", w->property("tag").toString() + record);
    }
    layout_recorded_ = true;
}

void Form1::apply_proportional_layout() {
    if (!layout_recorded_ || design_client_size_.isEmpty()) return;
    const double sx = double(back_->width()) / design_client_size_.width();
    const double sy = double(back_->height()) / design_client_size_.height();
    setUpdatesEnabled(false);
    const std::vector<QWidget*>& controls = controls_.controls();
    for (size_t i = 0; i < controls.size() && i < design_layout_.size(); ++i) {
        QWidget* w = controls[i];
        const DesignLayout& d = design_layout_[i];
        const double font_size = d.font_size * std::min(sx, sy);
        if (font_size > 0) {
            QFont f = w->font();
            f.setPointSizeF(font_size);
            w->setFont(f);
        }
        // A list keeps its own height; in a window smaller than designed it
        // shrinks with its font, or it would cover the row below it.
        const int height = w->objectName().startsWith("cbo")
                               ? int(d.place.height() * std::min(1.0, std::min(sx, sy)))
                               : int(d.place.height() * sy);
        w->setGeometry(int(d.place.x() * sx), int(d.place.y() * sy), int(d.place.width() * sx),
                       height);
    }
    scale_bars(std::min(1.0, sx));
    setUpdatesEnabled(true);
    prompts_->Set_PromptEd_Width();
}

void Form1::scale_bars(double factor) {
    // The menus and the status bar shrink with the pages when the window is
    // smaller than designed (a screen with few pixels to the inch of text,
    // such as a scale factor of 2 on a small screen), so that their text
    // is not twice the size of the pages'. They follow the width alone: their
    // height is no part of the pages' and so cannot feed back into it.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    if (menuBar()->font() == font) return;
    menuBar()->setFont(font);
    statusBar()->setFont(font);
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) m->setFont(font);
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return QMainWindow::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::ShortcutOverride) {
        // The menu keys win over a text box's own Ctrl+A and the like.
        const QKeySequence key(k->keyCombination());
        for (const char* name : {"mnuLBFF", "mnuSBTF", "mnuSA", "mnuExit"})
            if (action(name)->shortcut() == key) {
                e->ignore();
                return true;
            }
        if (QAction* changes = menuBar()->findChild<QAction*>("mnuChanges");
            changes && changes->shortcut() == key) {
            e->ignore();
            return true;
        }
        return QMainWindow::eventFilter(watched, e);
    }
    // The window sees keys first: in Write mode the space bar writes. A held
    // bar writes once, and its repeats are swallowed too, so that they reach
    // no field the mode leaves open (the serial header and trailer).
    if (k->key() == Qt::Key_Space && write_mode()) {
        if (!k->isAutoRepeat()) run_pager_command(TransferKind::Write);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

bool Form1::focusNextPrevChild(bool next) {
    // The pages lie on top of each other and all count as shown: Qt's own
    // chain would walk into the covered ones. The chain is the strip above
    // the pages (page buttons and the mode), then the page in front.
    QList<QWidget*> stops;
    for (QWidget* w : tab_stops(back_))
        if (w->parentWidget() == back_) stops << w;
    const QList<QWidget*> page = current_page_ ? tab_stops(current_page_) : QList<QWidget*>{};
    stops += page;
    if (stops.isEmpty()) return QMainWindow::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const qsizetype at = stops.indexOf(focusWidget());
    if (at < 0) {
        // The focus sits on no stop (the page itself, the page background):
        // Tab starts at the page's first control, Shift+Tab at its last.
        const QList<QWidget*>& from = page.isEmpty() ? stops : page;
        (next ? from.first() : from.last())->setFocus(reason);
        return true;
    }
    const qsizetype n = stops.size();
    stops[(at + (next ? 1 : n - 1)) % n]->setFocus(reason);
    return true;
}

void Form1::closeEvent(QCloseEvent* e) {
    // Exit ends the program at once: no question, nothing saved. Edits never
    // saved, read or written are kept as a backup in the data folder.
    net_->at_exit();
    e->accept();
    QCoreApplication::quit();
}

}  // namespace vx
