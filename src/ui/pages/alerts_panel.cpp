// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/alerts_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QScopedValueRollback>

#include "core/codings/alerts.h"
#include "core/codings/pager_options.h"
#include "core/codings/pager_password.h"
#include "core/codings/relay_time.h"
#include "ui/widgets/control_events.h"
#include "ui/widgets/eb_slider.h"
#include "ui/widgets/entry_boxes.h"

namespace vx {

namespace {
// What the relay time and password boxes take from the keyboard.
constexpr int relay_time_max_length = 4;
constexpr int password_max_length = 4;
}  // namespace

AlertsPanel::AlertsPanel(LiveDocument& doc, Messages& messages, FocusParking& focus, WindowEvents& events,
                         const AlertsControls& controls, QObject* parent)
    : QObject(parent), doc_(doc), messages_(messages), focus_(focus), events_(events), c_(controls) {
    connect(c_.cmdAlert, &QPushButton::clicked, this,
            [this] { open_alert_lengths(); });
    connect_battery();
    connect_contrast();
    connect_relay_time();
    connect_password();
    connect_lists();
    connect_menu();
}

void AlertsPanel::open_alert_lengths() { emit alert_lengths_asked(); }

void AlertsPanel::refuse(QLineEdit* box, const char* message, void (AlertsPanel::*reload)()) {
    messages_.show(message, MsgIcon::Warning);
    (this->*reload)();
    box->setFocus(Qt::OtherFocusReason);
}

// Battery gauge ---------------------------------------------------------------

void AlertsPanel::connect_battery() {
    for (int i = 0; i < 3; ++i) {
        connect(c_.cboBatLev[size_t(i)], &QComboBox::currentIndexChanged,
                this, [this, i](int index) {
                    if (index < 0) return;
                    doc_.store(battery_level_address + i, battery_level_codes.at(index));
                    // The level stays stored: the user may be on the way
                    // to setting the others.
                    if (!battery_levels_in_order(doc_.image()))
                        messages_.show(msg_battery_order, MsgIcon::Error);
                });
    }
    connect(c_.chkRchrg, &QCheckBox::toggled, this, [this](bool on) {
        doc_.change([on](ConfigImage& image) { store_rechargeable(image, on); });
        enable_battery_levels(on);
    });
}

void AlertsPanel::enable_battery_levels(bool on) {
    for (int i = 0; i < 3; ++i) {
        c_.cboBatLev[size_t(i)]->setEnabled(on);
        c_.lblBatLev[size_t(i)]->setEnabled(on);
    }
}

void AlertsPanel::read_BatLev() {
    for (int i = 0; i < 3; ++i)
        if (auto index = battery_level_index(doc_.image()[battery_level_address + i]))
            c_.cboBatLev[size_t(i)]->setCurrentIndex(*index);
}

// Screen contrast -------------------------------------------------------------

void AlertsPanel::connect_contrast() {
    EBSlider* slider = c_.Slider1;
    connect(slider, &EBSlider::Changed, this, [this, slider] {
        const int v = slider->Value();
        doc_.store(contrast_address, static_cast<uint8_t>(v));
        // The word "Screen" previews the contrast: darker for a higher value.
        show_contrast_grey(contrast_grey(v));
        c_.lblValue->setText(QString::number(v));
        // Lets the preview repaint while the user drags; never in the middle
        // of setting the controls from an image.
        if (!showing_contrast_) events_.process_events();
    });
}

void AlertsPanel::show_contrast_grey(int grey) {
    c_.lblContrast->setStyleSheet(QString("color: rgb(%1, %1, %1);").arg(grey));
}

// Relay time ------------------------------------------------------------------

void AlertsPanel::connect_relay_time() {
    QLineEdit* box = c_.txtRlyTM;
    select_all_on_focus(box);
    park_on_enter(focus_, box);
    events::on_lost_focus(box, [this, box] {
        const EntryCheck check = check_relay_time_entry(box->text().toStdString());
        if (check.is_empty()) return;
        if (check.is_refused()) return refuse(box, check.message, &AlertsPanel::read_RlyTM);
        // The seconds shown are rounded: passing through the box without
        // editing it keeps the stored count (12 steps show as 0008 but 8
        // seconds would store 11).
        if (!box->isModified()) return;
        const auto count = static_cast<uint16_t>(check.value);
        doc_.change([count](ConfigImage& image) { store_relay_count(image, count); });
        read_RlyTM();
    });
}

void AlertsPanel::read_RlyTM() {
    // A count beyond 9999 seconds (erased memory) shows whole, so that
    // leaving the box refuses it rather than storing its first four digits.
    show_stored_text(c_.txtRlyTM,
                     QString::fromStdString(relay_time_text(doc_.image())), relay_time_max_length);
}

// Pager password --------------------------------------------------------------

void AlertsPanel::connect_password() {
    QLineEdit* box = c_.txtPass;
    events::on_got_focus(box, [box] {
        box->clear();
        box->setMaxLength(password_max_length);  // after an erased password was shown
    });
    park_on_enter(focus_, box);
    events::on_key_up(box, [this, box](QKeyEvent&) {
        const EntryCheck check = check_password_entry(box->text().toStdString());
        if (check.is_empty()) return;
        if (check.is_refused()) return refuse(box, check.message, &AlertsPanel::read_pass);
        // Stored at every key: the image always holds what has been typed.
        const int digits = check.value;
        doc_.change([digits](ConfigImage& image) { store_password(image, digits); });
    });
    events::on_lost_focus(box, [this] { read_pass(); });
}

void AlertsPanel::read_pass() {
    show_stored_text(c_.txtPass,
                     QString::fromStdString(password_text(doc_.image())), password_max_length);
}

// Lockout, out of service, tone -----------------------------------------------

void AlertsPanel::connect_lists() {
    connect(c_.cboSLC, &QComboBox::currentIndexChanged, this,
            [this](int index) {
                if (index >= 0)
                    doc_.change(
                        [index](ConfigImage& image) { apply_sequential_lockout(image, index); });
            });
    connect(c_.cboORC, &QComboBox::currentIndexChanged, this,
            [this](int index) {
                if (index >= 0)
                    doc_.change(
                        [index](ConfigImage& image) { apply_out_of_service(image, index); });
            });
    connect(c_.cboTone, &QComboBox::currentIndexChanged, this,
            [this](int index) {
                if (index >= 0) doc_.store(tone_address, tone_codes.at(index));
            });
}

void AlertsPanel::read_SetAlarm() {
    if (auto index = tone_index(doc_.image()[tone_address]))
        c_.cboTone->setCurrentIndex(*index);
}

// Pager menu ------------------------------------------------------------------

void AlertsPanel::connect_menu() {
    for (int k = 0; k < menu_items; ++k)
        connect(c_.chkMenu[size_t(k)], &QCheckBox::toggled, this,
                [this] { menu_clicked(); });
}

void AlertsPanel::menu_clicked() {
    if (loading_controls_.up()) return;
    std::array<bool, menu_items> off{};
    for (int k = 0; k < menu_items; ++k)
        off[size_t(k)] = c_.chkMenu[size_t(k)]->isChecked();
    doc_.change([&off](ConfigImage& image) { pack_menu_items(image, off); });
    // The tone list is offered only while "Set Alert Off" is ticked;
    // otherwise the pager goes back to the first tone.
    const bool alert_off = off[6];
    c_.cboTone->setVisible(alert_off);
    c_.Label_cboTone->setVisible(alert_off);
    if (alert_off) return;
    // "Tone 1" and its code, also when the list shows it already over a
    // code no entry carries (then selecting it would store nothing).
    QComboBox* tone = c_.cboTone;
    if (tone->currentIndex() == 0)
        doc_.store(tone_address, tone_codes[0]);
    else
        tone->setCurrentIndex(0);
}

// What init_ctl shows ---------------------------------------------------------

void AlertsPanel::show_rd_key_switches() {
    const bool lamp = c_.chkCtl17->isChecked();
    c_.chkCtl3->setVisible(lamp);
    c_.chkCtl21->setVisible(lamp);
}

void AlertsPanel::show_direct_lamp_switch() {
    c_.chkCtl20->setVisible(c_.cboCtl3->currentIndex() != 0);
}

void AlertsPanel::push_key_lamp_switched(bool on) {
    // The RD key switches only mean something with the lamp on; the pager
    // also takes its lamp state from the first character of the CHIRP OFF
    // record.
    show_rd_key_switches();
    doc_.change([on](ConfigImage& image) { store_lamp_marker(image, on); });
}

void AlertsPanel::show_sequential_lockout() {
    c_.cboSLC->setCurrentIndex(sequential_lockout_index(doc_.image()));
}

void AlertsPanel::show_out_of_service() {
    c_.cboORC->setCurrentIndex(out_of_service_index(doc_.image()));
}

void AlertsPanel::show_contrast() {
    const int v = doc_.image()[contrast_address];
    {
        const QScopedValueRollback<bool> showing(showing_contrast_, true);
        c_.Slider1->setValue(v);
    }
    show_contrast_grey(contrast_grey_on_load(v));
    c_.lblValue->setText(QString::number(c_.Slider1->Value()));
}

void AlertsPanel::show_pager_menu() {
    const auto quiet = loading_controls_.raise();
    // All boxes ticked first, then the items the pager offers unticked, so
    // that each box runs its handler only as the original did.
    const auto off = menu_items_switched_off(doc_.image());
    for (QCheckBox* box : c_.chkMenu) box->setChecked(true);
    for (int k = 0; k < menu_items; ++k)
        if (!off[size_t(k)]) c_.chkMenu[size_t(k)]->setChecked(false);
}

void AlertsPanel::show_rechargeable() {
    const bool rechargeable = is_rechargeable(doc_.image());
    c_.chkRchrg->setChecked(rechargeable);
    enable_battery_levels(rechargeable);
}

// Status panel ----------------------------------------------------------------

void AlertsPanel::read_Alert() {
    const ConfigImage& image = doc_.image();
    auto show = [this](int j, const std::optional<std::string>& text) {
        if (text)
            c_.lblLength[size_t(j)]->setText(QString::fromStdString(*text));
    };
    show(0, personal_alert_status(image[personal_alert_address]));
    for (int m = 1; m <= mail_drops; ++m) show(m, mail_alert_status(image, m));
    // Memory in kilobytes; mail drop 15 has no memory byte and keeps "02".
    auto memory = [this](int j, uint8_t byte) {
        c_.lblMemory[size_t(j)]->setText(QString::fromStdString(memory_kb_text(byte)));
    };
    memory(0, image[personal_memory_address]);
    for (int m = 1; m <= 14; ++m) memory(m, image[mail_drop_memory_address(m)]);
}

}  // namespace vx
