// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: five pages of editors over one configuration image, the
// Modify and Write modes, the menus and the Pager commands. Form1 is the top
// floor of the window: it builds the pages, makes the editors and the
// window's own parts, hands each the parts of the window context it needs,
// and wires them together. Nothing below it knows it.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "core/messages.h"
#include "link/outcome.h"
#include "ui/context/app_state.h"
#include "ui/context/file_dialogs.h"
#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/control_registry.h"
#include "ui/window/programmer_panel.h"

class QAction;
class QMenu;
class QLabel;
class QRadioButton;

namespace vx {

class Pump;
class FrequencyPanel;
class CapcodePanel;
class AlertsPanel;
class PromptPanel;
class SerialOutPanel;
class TableFiles;
class TiledBackground;
class SafetyNet;
class Binding;

/// What the window needs from the outside: the user's messages and file
/// dialogs, the clock of the boxes' waits, and the window's events (the
/// application's own where none are given).
struct Services {
    Messages& messages;
    FileDialogs& file_dialogs;
    Pump& pump;
    WindowEvents* events = nullptr;
};

class Form1 : public QMainWindow,
              private FocusParking,
              private WindowRefresh,
              private PagerWindow {
    Q_OBJECT
public:
    Form1(AppState& state, Services services, QWidget* parent = nullptr);
    ~Form1() override;

    AppState& state() { return state_; }
    /// The document the window edits; every store goes through it.
    LiveDocument& document() { return state_.doc; }
    const ConfigImage& image() const { return state_.doc.image(); }

    /// A control of the window by its name ("txtFreq", "chkCtl(107)").
    /// Throws std::out_of_range for a name the window does not have.
    QWidget* control(const QString& name) const { return controls_.control(name); }
    template <class T>
    T* ctl(const QString& name) const {
        return controls_.ctl<T>(name);
    }
    bool has_control(const QString& name) const { return controls_.has_control(name); }
    /// Every control in the window's control order.
    const std::vector<QWidget*>& controls() const { return controls_.controls(); }
    QAction* action(const QString& name) const;

    /// The page background; giving it the focus makes a pending entry store itself.
    QWidget* picTabBack() const;
    void park_focus() override;

    // The window's parts beside the pages.
    TableFiles& files() { return *files_; }
    ProgrammerPanel& programmer() { return *programmer_; }
    SafetyNet& safety_net() { return *net_; }

    /// Refreshes every control from the image.
    void init_ctl() override;
    /// Puts every control back, without running a single handler, into the
    /// state it shows right after start-up (the start image). A table file
    /// or a pager's image is then loaded from that same state every time, so
    /// that what the loading stores into the image depends on the new bytes
    /// alone, never on what was shown before. The range list keeps its
    /// selection: a base frequency that names no range leaves it as shown.
    void show_start_state_quietly() override;
    /// The start-up steps of the window's load.
    void load();
    /// The factory image with the window's caption; the synthesiser in
    /// bandwidth mode.
    void build_default_image();
    /// Sizes the window for its screen: the design size when it fits the
    /// screen's available area, else the largest of the same proportions.
    void fit_to_screen();
    /// The design client size recorded at load.
    QSize design_client_size() const { return design_client_size_; }

    void set_pager_menu_enabled(bool on) override;
    bool pager_menu_enabled() const override;
    /// Write mode selected (WriteOpt).
    bool write_mode() const override;
    /// In Write mode, locks the editors again: loading the image enables
    /// some of them by their values (source prompts, battery levels, serial
    /// output), which must not unlock them while Write mode is selected.
    void keep_write_mode_lock();
    void select_page(const QString& page);
    /// Pager > Read, Write, Verfy.
    void run_pager_command(TransferKind kind);
    /// Runs an exchange with the programmer unless one is already running.
    void run_link_operation(const std::function<void()>& operation);
    bool link_busy() const { return link_busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    /// Tab and Shift+Tab go through the page buttons, the mode and the
    /// active page's controls in reading order, never into a covered page.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* window_widget() override { return this; }
    void build_menus();
    void key_menus();
    void build_frame();
    void make_parts();
    void record_layout();
    void apply_proportional_layout();
    /// The menus' and the status bar's font, factor times the program's.
    void scale_bars(double factor);
    void set_write_mode(bool write);

    AppState& state_;
    /// The parts of the window that the pages, editors and dialogs use.
    WindowContext context_;
    /// The window's controls by name, in the control order.
    ControlRegistry controls_;
    /// The controls the page builders made for the editors.
    PageControls page_controls_;
    std::array<QWidget*, 5> page_buttons_{};
    std::array<QWidget*, 5> pages_{};
    QRadioButton* write_opt_ = nullptr;
    QLabel* lbl_msg_ = nullptr;
    QHash<QString, QAction*> actions_;
    QMenu* pager_menu_ = nullptr;
    QWidget* current_page_ = nullptr;
    TiledBackground* back_ = nullptr;
    QSize design_client_size_;
    /// The image the controls show right after start-up.
    ConfigImage start_image_;
    /// Each control's design place and font size, in the control order.
    struct DesignLayout {
        QRect place;
        double font_size = 0;
    };
    std::vector<DesignLayout> design_layout_;
    bool layout_recorded_ = false;
    bool link_busy_ = false;

    FrequencyPanel* frequency_ = nullptr;
    CapcodePanel* capcodes_ = nullptr;
    AlertsPanel* alerts_ = nullptr;
    PromptPanel* prompts_ = nullptr;
    SerialOutPanel* serial_out_ = nullptr;
    TableFiles* files_ = nullptr;
    ProgrammerPanel* programmer_ = nullptr;
    SafetyNet* net_ = nullptr;
    std::unique_ptr<Binding> binding_;
};

/// Design size of the window's client area, in pixels.
inline constexpr int design_width = 1000;
inline constexpr int design_height = 664;

}  // namespace vx
