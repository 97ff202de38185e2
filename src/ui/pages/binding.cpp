// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>

#include "core/catalogue/field_catalogue.h"
#include "core/codings/frequency.h"
#include "core/codings/serial_out.h"
#include "ui/pages/alerts_panel.h"
#include "ui/pages/bound_fields.h"
#include "ui/pages/capcode_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/pages/prompt_panel.h"
#include "ui/pages/serial_out_panel.h"

namespace vx {

namespace {

// Runs one loading step; a step that fails leaves its controls as they were
// and the load goes on, so the window never stops half-way through an image.
template <class F>
void step(const char* what, F&& f) {
    // Only std::exception and what derives from it is caught and logged with the step's name;
    // anything else thrown still leaves init_ctl.
    try {
        f();
    } catch (const std::exception& e) {
        qWarning() << "loading" << what << "failed:" << e.what();
    }
}

}  // namespace

// Editors is held by value, but its members are references, so the panels, like the document, the
// registry and the page controls, must outlive the Binding.
Binding::Binding(LiveDocument& doc, const ControlRegistry& controls, const PageControls& page,
                 Editors editors)
    : doc_(doc), controls_(controls), page_(page), editors_(editors) {}

// The stored value comes from check_value_to_store for the control's kind, so the bit need not
// equal the box's state. Afterwards the two boxes that also concern an editor, recognised by
// pointer, are passed on: chkCtl17 to the alerts panel, chkCtl107 to the serial output panel.
void Binding::on_check_changed(const BoundField& f, QCheckBox* box) {
    const Field& field = *f.field;
    const bool on = box->isChecked();
    doc_.set_bits(field.address, field.bit, check_value_to_store(f.kind, on), field.width);
    if (box == page_.alerts.chkCtl17)
        editors_.alerts.push_key_lamp_switched(on);
    else if (box == page_.serial_out.chkCtl107)
        editors_.serial_out.apply_output_enables(on);
}

// A selection of -1 comes when show finds a value the list cannot hold, or when the list is
// cleared; the image keeps its value then.
void Binding::on_list_changed(const BoundField& f, QComboBox* list, int selection) {
    if (selection < 0) return;  // no selection: nothing to store
    const Field& field = *f.field;
    // The field and, for a baud list, the POCSAG baud bytes go in one change, so they reach the
    // image together. Only selections 0 to 2 also write those bytes; a higher one stores just the
    // field.
    doc_.change([&](ConfigImage& image) {
        image.set_bits(field.address, field.bit, static_cast<uint8_t>(selection), field.width);
        if (f.kind == TagKind::CboBaud && selection < 3) apply_pocsag_baud_bytes(image, selection);
    });
    if (list == page_.alerts.cboCtl3) editors_.alerts.show_direct_lamp_switch();
}

// Unlike on_check_changed, the box's state is stored as is, 1 or 0, whatever the kind; then the
// prompt panel updates the prompt this switch belongs to.
void Binding::on_source_changed(const BoundField& f, QCheckBox* box) {
    const Field& field = *f.field;
    doc_.set_bits(field.address, field.bit, box->isChecked() ? 1 : 0, field.width);
    editors_.prompts.show_source_switch(f.prompt);
}

// Controls are found by their names in the table. A list of any kind other than Cbo or CboBaud
// gets no handler here, and neither does a widget that is neither box nor list. row points into
// the static table, which lives as long as the program; the lambdas also hold this, so the Binding
// must outlive owner's connections.
void Binding::connect_generic_handlers(QObject* owner) {
    for (const BoundField& f : bound_fields()) {
        QWidget* w = controls_.control(QString::fromStdString(f.name));
        const BoundField* row = &f;
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // toggled also fires when show changes a box from code, so loading a box runs this
            // handler and stores its value back.
            QObject::connect(box, &QCheckBox::toggled, owner, [this, row, box] {
                row->kind == TagKind::ChkSource ? on_source_changed(*row, box)
                                                : on_check_changed(*row, box);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(w);
                   list && (f.kind == TagKind::Cbo || f.kind == TagKind::CboBaud)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, owner,
                             [this, row, list](int i) { on_list_changed(*row, list, i); });
        }
    }
}

// The cast below depends on the kind matching the widget: Chk kinds must be check boxes and Cbo
// kinds combo boxes.
void Binding::show(const BoundField& f) {
    QWidget* w = controls_.control(QString::fromStdString(f.name));
    const Field& field = *f.field;
    const uint8_t v = doc_.image().get_bits(field.address, field.bit, field.width);
    switch (f.kind) {
        case TagKind::Chk:
        case TagKind::ChkN:
            static_cast<QCheckBox*>(w)->setChecked(check_shows_checked(f.kind, v));
            break;
        case TagKind::ChkSource:
            static_cast<QCheckBox*>(w)->setChecked(v == 1);
            editors_.prompts.show_source_switch(f.prompt);
            break;
        case TagKind::Cbo:
        case TagKind::CboBaud: {
            // A value its list cannot show leaves the list without a selection.
            auto* list = static_cast<QComboBox*>(w);
            // For example, a stored 5 in a list of three items gives index -1. Its change handler
            // then stores nothing.
            list->setCurrentIndex(v < list->count() ? v : -1);
            // "Direct Show Lamp On" follows "Paging Display" after every
            // load, whether or not the selection changed.
            if (list == page_.alerts.cboCtl3) editors_.alerts.show_direct_lamp_switch();
            break;
        }
        // Lng and Other controls get nothing from this pass.
        case TagKind::Lng:
        case TagKind::Other: break;
    }
}

void Binding::init_ctl() {
    // What the controls store while they follow the image is told once.
    const auto told_once = doc_.batch();
    AlertsPanel& alerts = editors_.alerts;
    PromptPanel& prompts = editors_.prompts;

    step("capcodes", [&] { editors_.capcodes.read_capcode(); });
    // The generic pass over the bound controls, in the window's order.
    for (const BoundField& f : bound_fields()) step(f.name.c_str(), [&] { show(f); });
    step("RD key switches", [&] { alerts.show_rd_key_switches(); });
    step("sequential lockout", [&] { alerts.show_sequential_lockout(); });
    step("out of service", [&] { alerts.show_out_of_service(); });
    step("logo font", [&] { prompts.show_logo_font(); });
    step("prompt language", [&] { prompts.show_language(); });
    step("prompt widths", [&] { prompts.Set_PromptEd_Width(); });
    step("contrast", [&] { alerts.show_contrast(); });
    step("pager menu", [&] { alerts.show_pager_menu(); });
    step("rechargeable battery", [&] { alerts.show_rechargeable(); });

    // The editors' own readers run after every bound control and switch has been shown.
    step("read_BaseFreq", [&] { editors_.frequency.read_BaseFreq(); });
    step("read_freq", [&] { editors_.frequency.read_freq(); });
    step("read_prompt", [&] { prompts.read_prompt(); });
    step("read_SourcePrompt", [&] { prompts.read_SourcePrompt(); });
    step("read_Disp", [&] { editors_.capcodes.read_Disp(); });
    step("read_Type", [&] { editors_.capcodes.read_Type(); });
    step("read_Pri", [&] { editors_.capcodes.read_Pri(); });
    step("read_Rly", [&] { editors_.capcodes.read_Rly(); });
    step("read_pass", [&] { alerts.read_pass(); });
    step("read_BatLev", [&] { alerts.read_BatLev(); });
    step("read_Alert", [&] { alerts.read_Alert(); });
    step("read_SetAlarm", [&] { alerts.read_SetAlarm(); });
    step("read_RlyTM", [&] { alerts.read_RlyTM(); });

    // The line length to offer is taken from the image before the serial defaults below change it.
    // That change is not inside a step, so a throw there ends init_ctl.
    editors_.serial_out.set_remembered_line_length(line_length_to_offer(doc_.image()));
    doc_.change([](ConfigImage& image) { apply_serial_output_defaults(image); });
    step("read_SerialOut", [&] { editors_.serial_out.read_SerialOut(); });
    step("serial output enables", [&] { editors_.serial_out.show_output_enables(); });
}

}  // namespace vx
