// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/binding.h"

#include <QScopedValueRollback>
#include "core/codings/frequency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>

#include "ui/pages/bound_fields.h"
#include "core/catalogue/control_tag.h"
#include "ui/pages/alerts_panel.h"
#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "core/codings/languages.h"
#include "core/codings/pager_options.h"
#include "core/codings/serial_out.h"
#include "ui/pages/prompt_panel.h"
#include "ui/pages/serial_out_panel.h"
#include "ui/window/form1.h"
#include "ui/widgets/eb_slider.h"

namespace vx {

namespace {

ControlTag tag_of(QWidget* w) {
    auto t = parse_tag(w->property("tag").toString().toStdString());
    if (!t) throw std::logic_error("control without a field binding");
    return *t;
}

int index_in_name(const QString& name) {
    const int open = name.indexOf('('), close = name.indexOf(')');
    return name.mid(open + 1, close - open - 1).toInt();
}

// Runs one loading step; a step that fails leaves its controls as they were
// and the load goes on, so the window never stops half-way through an image.
template <class F>
void step(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning() << "loading" << what << "failed:" << e.what();
    }
}

}  // namespace

Binding::Binding(Form1& form, const PageControls& controls, Editors editors)
    : form_(form), c_(controls), editors_(editors) {}

void Binding::on_check_changed(QCheckBox* box) {
    const ControlTag t = tag_of(box);
    form_.document().set_bits(t.address, t.bit, check_value_to_store(t, box->isChecked()), t.width);
    const int index = index_in_name(box->objectName());
    if (index == 17) {
        // Push Key Lamp: the RD key switches only mean something with the
        // lamp on; the pager also takes its lamp state from the first
        // character of the CHIRP OFF record.
        show_rd_key_switches(box->isChecked());
        const bool lamp = box->isChecked();
        form_.document().change([lamp](ConfigImage& image) { store_lamp_marker(image, lamp); });
    } else if (index == 107) {
        editors_.serial_out.apply_output_enables(box->isChecked());
    }
}

void Binding::show_rd_key_switches(bool lamp) {
    c_.frequency.chkCtl3->setVisible(lamp);
    c_.alerts.chkCtl21->setVisible(lamp);
}

void Binding::on_list_changed(QComboBox* list, int selection) {
    if (selection < 0) return;  // no selection: nothing to store
    const ControlTag t = tag_of(list);
    if (t.kind != TagKind::Cbo && t.kind != TagKind::CboBaud) return;
    form_.document().change([&](ConfigImage& image) {
        image.set_bits(t.address, t.bit, static_cast<uint8_t>(selection), t.width);
        if (t.kind == TagKind::CboBaud && selection < 3) apply_pocsag_baud_bytes(image, selection);
    });
    if (list == c_.alerts.cboCtl3) c_.alerts.chkCtl20->setVisible(selection != 0);
}

void Binding::on_source_changed(QCheckBox* box) {
    const ControlTag t = tag_of(box);
    form_.document().set_bits(t.address, t.bit, box->isChecked() ? 1 : 0, t.width);
    const int index = index_in_name(box->objectName());
    c_.prompts.txtPrompt.at(size_t(index))->setEnabled(box->isChecked());
}

void Binding::connect_generic_handlers() {
    for (const auto& f : bound_fields()) {
        QWidget* w = form_.control(QString::fromStdString(f.name));
        const auto t = parse_tag(f.tag);
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            const bool source = t->kind == TagKind::ChkSource;
            QObject::connect(box, &QCheckBox::toggled, &form_, [this, box, source] {
                source ? on_source_changed(box) : on_check_changed(box);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(w);
                   list && (t->kind == TagKind::Cbo || t->kind == TagKind::CboBaud)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, &form_,
                             [this, list](int i) { on_list_changed(list, i); });
        }
    }
}

void Binding::init_ctl() {
    AppState& s = form_.state();
    const QScopedValueRollback<bool> refreshing(s.refreshing_controls, true);
    // What the controls store while they follow the image is told once.
    const auto told_once = s.doc.batch();
    const ConfigImage& image = s.doc.image();
    const AlertsControls& a = c_.alerts;

    step("capcodes", [&] { editors_.capcodes.read_capcode(); });

    // The generic pass over the bound controls, in the window's order. A
    // value its control cannot show leaves the control without a selection.
    for (const auto& f : bound_fields()) {
        step(f.name.c_str(), [&] {
            const auto t = parse_tag(f.tag);
            QWidget* w = form_.control(QString::fromStdString(f.name));
            const uint8_t v = tag_value(image, *t);
            switch (t->kind) {
                case TagKind::Chk:
                case TagKind::ChkN:
                    static_cast<QCheckBox*>(w)->setChecked(check_shows_checked(*t, v));
                    break;
                case TagKind::ChkSource: {
                    auto* box = static_cast<QCheckBox*>(w);
                    box->setChecked(v == 1);
                    const int index = index_in_name(box->objectName());
                    c_.prompts.txtPrompt.at(size_t(index))->setEnabled(box->isChecked());
                    break;
                }
                case TagKind::Cbo:
                case TagKind::CboBaud: {
                    auto* list = static_cast<QComboBox*>(w);
                    list->setCurrentIndex(v < list->count() ? v : -1);
                    // "Direct Show Lamp On" follows "Paging Display" after
                    // every load, whether or not the selection changed.
                    if (list == a.cboCtl3) a.chkCtl20->setVisible(list->currentIndex() != 0);
                    break;
                }
                case TagKind::Lng:
                case TagKind::Other: break;
            }
        });
    }

    step("RD key switches", [&] { show_rd_key_switches(a.chkCtl17->isChecked()); });

    step("sequential lockout", [&] { a.cboSLC->setCurrentIndex(sequential_lockout_index(image)); });
    step("out of service", [&] { a.cboORC->setCurrentIndex(out_of_service_index(image)); });
    step("logo font", [&] {
        if (auto i = logo_index_for_code(logo_font_field.get(image)))
            c_.prompts.cboLogo->setCurrentIndex(*i);
    });
    step("prompt language", [&] {
        FlagScope quiet(s.loading_controls);
        if (auto i = language_index_for_code(language_code_field.get(image)))
            c_.prompts.cboLng->setCurrentIndex(*i);
    });
    step("prompt widths", [&] { editors_.prompts.Set_PromptEd_Width(); });
    step("contrast", [&] {
        const int v = image[contrast_address];
        a.Slider1->setValue(v);
        editors_.alerts.show_contrast_grey(contrast_grey_on_load(v));
        a.lblValue->setText(QString::number(a.Slider1->Value()));
    });
    {
        // Quiet from the pager menu until after the battery.
        FlagScope quiet(s.loading_controls);
        step("pager menu", [&] {
            // All boxes ticked first, then the items the pager offers
            // unticked, so that each box runs its handler only as the
            // original did.
            const auto off = menu_items_switched_off(image);
            for (QCheckBox* box : a.chkMenu) box->setChecked(true);
            for (int k = 0; k < menu_items; ++k)
                if (!off[size_t(k)]) a.chkMenu[size_t(k)]->setChecked(false);
        });
        step("rechargeable battery", [&] {
            const bool rechargeable = is_rechargeable(image);
            a.chkRchrg->setChecked(rechargeable);
            editors_.alerts.enable_battery_levels(rechargeable);
        });
    }

    step("read_BaseFreq", [&] { editors_.frequency.read_BaseFreq(); });
    step("read_freq", [&] { editors_.frequency.read_freq(); });
    step("read_prompt", [&] { editors_.prompts.read_prompt(); });
    step("read_SourcePrompt", [&] { editors_.prompts.read_SourcePrompt(); });
    step("read_Disp", [&] { editors_.capcodes.read_Disp(); });
    step("read_Type", [&] { editors_.capcodes.read_Type(); });
    step("read_Pri", [&] { editors_.capcodes.read_Pri(); });
    step("read_Rly", [&] { editors_.capcodes.read_Rly(); });
    step("read_pass", [&] { editors_.alerts.read_pass(); });
    step("read_BatLev", [&] { editors_.alerts.read_BatLev(); });
    step("read_Alert", [&] { editors_.alerts.read_Alert(); });
    step("read_SetAlarm", [&] { editors_.alerts.read_SetAlarm(); });
    step("read_RlyTM", [&] { editors_.alerts.read_RlyTM(); });

    editors_.serial_out.set_remembered_line_length(line_length_to_offer(image));
    s.doc.change([](ConfigImage& image) { apply_serial_output_defaults(image); });
    step("read_SerialOut", [&] { editors_.serial_out.read_SerialOut(); });
    step("serial output enables", [&] { editors_.serial_out.show_output_enables(); });

    form_.keep_write_mode_lock();
}

}  // namespace vx
