// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Alert && Status": alerts and status, the pager's menu, manual
// write and the prompt options with the power-up logo.

#include "ui/pages/page_builder.h"
#include "core/catalogue/prompt_fields.h"
#include "ui/widgets/eb_slider.h"

namespace vx {

namespace {

// Builds the "Alerts and Status" frame. The frame's bound controls are created first so they can
// be fetched by name. It then adds the lists, battery gauge levels, contrast slider and relay time
// it builds itself, storing each in out.alerts.
void build_alerts_frame(PageBuilder& page, PageControls& out) {
    auto* f = page.frame(frames::alerts, "Alerts and Status", {8, 6, 560, 410});
    PageBuilder b = page.in(f);
    b.bound_controls(frames::alerts);
    // Design states that match the design's unticked lamp switch and the
    // "Page Count" display: the switches that depend on them start hidden.
    for (const char* name : {"chkCtl(3)", "chkCtl(21)", "chkCtl(20)"})
        b.bound<QCheckBox>(name)->setVisible(false);
    // The same chkCtl(3) widget is stored in both frequency and alerts controls.
    out.frequency.chkCtl3 = b.bound<QCheckBox>("chkCtl(3)");
    AlertsControls& a = out.alerts;
    a.chkCtl17 = b.bound<QCheckBox>("chkCtl(17)");
    a.chkCtl3 = b.bound<QCheckBox>("chkCtl(3)");
    a.chkCtl20 = b.bound<QCheckBox>("chkCtl(20)");
    a.chkCtl21 = b.bound<QCheckBox>("chkCtl(21)");
    a.cboCtl3 = b.bound<QComboBox>("cboCtl(3)");
    a.chkRchrg = b.check("chkRchrg", "Rechargeable Battery", alerts_check_row(12));

    b.label("Label_cboSLC", "Sequential Lockout", alerts_list_label(5));
    a.cboSLC = b.combo("cboSLC",
            {"Disable", "30 seconds", "60 seconds", "120 seconds", "175 seconds", "240 seconds"},
            alerts_list_row(5),
            "The pager ignores duplicate transmissions that occur within the selected time "
            "period.");
    b.label("Label_cboORC", "Out-of Service", alerts_list_label(6));
    a.cboORC = b.combo("cboORC", {"Disable", "1 min", "2 min", "5 min", "10 min"}, alerts_list_row(6),
            "When out of range for the time selected, the Out-of-Range indicator displays on the "
            "pager LCD.");
    // The tone list shows only while "Set Alert Off" is ticked.
    a.Label_cboTone = b.label("Label_cboTone", "Alert Tone", alerts_list_label(7));
    // Both the tone label and cboTone start hidden.
    a.Label_cboTone->setVisible(false);
    a.cboTone = b.combo("cboTone",
                        {"Tone 1", "Tone 2", "Tone 3", "Tone 4", "Music 1", "Music 2", "Music 3",
                         "Music 4", "Music 5", "Music 6", "Music 7", "Music 8", "Flash Only"},
                        alerts_list_row(7));
    a.cboTone->setVisible(false);
    const QStringList levels = {"4.17V", "4.11V", "4.05V", "3.99V", "3.93V", "3.88V",
                                "3.82V", "3.77V", "3.71V", "3.66V", "3.60V", "3.55V"};
    const char* level_names[] = {"Battery Gauge Level-Low", "Battery Gauge Level-Med",
                                 "Battery Gauge Level-High"};
    // The loop runs from High down to Low, with row = 8 + (2 - i). So i = 2 lands on row 8 and i =
    // 0 on row 10: High sits on top, while the arrays stay indexed with Low at 0.
    for (int i = 2; i >= 0; --i) {
        const int row = 8 + (2 - i);
        a.lblBatLev[size_t(i)] =
            b.label(QString("lblBatLev(%1)").arg(i), level_names[i], alerts_list_label(row));
        a.cboBatLev[size_t(i)] = b.combo(QString("cboBatLev(%1)").arg(i), levels, alerts_list_row(row));
    }

    a.lblContrast = b.label("lblContrast", "Screen", {256, 340, 46, 20});
    b.label("Label_Contrast", "Contrast", {302, 340, 62, 20});
    // The slider's range is 1 to 8 and it starts at 4, which matches lblValue's initial text "4".
    auto* slider = b.add<EBSlider>("Slider1", {400, 338, 112, 24});
    slider->setMin(1);
    slider->setMax(8);
    slider->setSliderWidth(150);
    slider->setValue(4);
    a.Slider1 = slider;
    a.lblValue = b.value("lblValue", "4", {518, 339, 30, 22});

    b.label("Label_txtRlyTM", "Relay Time(4 Dec)", {256, 372, 174, 20},
            "Relay Turn On Timing control from 1 to 9999 Seconds.");
    a.txtRlyTM = b.edit("txtRlyTM", "", 4, {432, 370, 60, 24},
                        "Relay Turn On Timing control from 1 to 9999 Seconds.");
    b.label("Label_RlyUnit", "S", {496, 372, 20, 20});
}

// Takes only AlertsControls. The seven chkMenu(k) boxes are stacked 24 px apart from 24, so
// chkMenu(6), "Set Alert Off", sits at 168.
void build_menu_frame(PageBuilder& page, AlertsControls& out) {
    auto* f = page.frame(frames::menu, "Menu Of Pager", {576, 6, 408, 200});
    PageBuilder b = page.in(f);
    b.bound_controls(frames::menu);
    const char* items[] = {"Zoom In/Out Off", "Set Scroll Off", "Set Time Off", "Set Alarm Off",
                           "Auto Sleep Off",  "Pager Off Disable", "Set Alert Off"};
    for (int k = 0; k < 7; ++k)
        out.chkMenu[size_t(k)] =
            b.check(QString("chkMenu(%1)").arg(k), items[k], {206, 24 + 24 * k, 190, 22});
}

void build_manual_frame(PageBuilder& page, PageControls& out) {
    auto* f = page.frame(frames::manual_write, "Manual Write", {576, 212, 408, 140});
    PageBuilder b = page.in(f);
    b.bound_controls(frames::manual_write);
    // chkCtl(9) becomes the third entry of frequency.bandwidth_only.
    out.frequency.bandwidth_only[2] = b.bound<QCheckBox>("chkCtl(9)");
    const QString tip = "The password may be required for writed or manual writed.";
    b.label("Label_txtPass", "Password(4 Dec)", {270, 24, 130, 20}, tip);
    out.alerts.txtPass = b.edit("txtPass", "", 4, {270, 46, 70, 24}, tip);
}

// The language list is built before bound_controls, and cboCtl(6) and cboLogo are fetched from
// that call. cboCtl(6) is the control setting_controls pairs with display.date_order.
void build_prompts_frame(PageBuilder& page, PageControls& out) {
    PromptControls& p = out.prompts;
    auto* f = page.frame(frames::prompts, "Prompts", {576, 358, 408, 258});
    PageBuilder b = page.in(f);
    b.label("Label_cboLng", "Prompt Language Type", {12, 24, 146, 20});
    p.cboLng = b.combo("cboLng", {"English", "Spainish", "French", "German", "Danish", "Swedish"},
                       {160, 22, 150, 24});
    b.bound_controls(frames::prompts);
    out.serial_out.cboCtl6 = b.bound<QComboBox>("cboCtl(6)");
    p.cboLogo = b.bound<QComboBox>("cboLogo");
    p.lblPrompt[0] = b.label("lblPrompt(0)", "Power Up Logo", {12, 110, 146, 20});
    b.prompt(0, {160, 106, 168, 24}, p);
    b.align_buttons(1, -1, {334, 106, 22, 24}, p);
    // Prompts 24, 25, 29 and 30 take rows 28 px apart from 142. Each field sits 2 px above its
    // label.
    const int on_this_page[] = {24, 25, 29, 30};
    for (int k = 0; k < 4; ++k) {
        const int i = on_this_page[k];
        p.lblPrompt[size_t(i)] = b.label(QString("lblPrompt(%1)").arg(i),
                                         prompt_label_text(prompt_name(i)), {12, 142 + 28 * k, 146, 20});
        b.prompt(i, {160, 140 + 28 * k, 168, 24}, p);
    }
}

}  // namespace

// Builds the four frames in order, each through its own PageBuilder from page.in(frame), then
// creates the page-level bound controls.
void build_status_page(ControlRegistry& controls, QWidget* page, PageControls& out) {
    PageBuilder b(controls, page);
    build_alerts_frame(b, out);
    build_menu_frame(b, out.alerts);
    build_manual_frame(b, out);
    build_prompts_frame(b, out);
    b.bound_controls(pages::status);
}

}  // namespace vx
