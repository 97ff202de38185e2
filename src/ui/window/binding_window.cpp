/*
 * Ties the window's bound controls to the configuration image in both directions.
 * connect_generic_handlers hooks each check box and list from bound_fields so that a user change
 * writes its bits into the image through tag_of and the on_*_changed handlers, which also show,
 * hide or enable the controls that depend on it. init_ctl runs the other way: it fills every
 * control from the image in a fixed order, wrapping each part in step so that one failing part
 * does not stop the rest. It then has the panels read their own parts and ends by re-applying the
 * Write-mode lock.
 */
#include "ui/window/binding_window.h"
#include "core/codings/frequency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>

#include "ui/window/bound_fields.h"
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

// Reads the control's "tag" property; a control whose tag parse_tag refuses throws, so every
// handler below stops before touching the image.
ControlTag tag_of(QWidget* w) {
    auto t = parse_tag(w->property("tag").toString().toStdString());
    if (!t) throw std::logic_error("control without a field binding");
    return *t;
}

// Takes the number between the parentheses: "chkCtl(17)" gives 17. A name without parentheses,
// such as "cboLogo", has both positions at -1 and yields 0.
int index_in_name(const QString& name) {
    const int open = name.indexOf('('), close = name.indexOf(')');
    return name.mid(open + 1, close - open - 1).toInt();
}

// The box's state passes through check_value_to_store before it is written, so the stored bit
// depends on the tag's kind and not only on the tick.
void on_check_changed(Form1& form, QCheckBox* box) {
    const ControlTag t = tag_of(box);
    form.image().set_bits(t.address, t.bit, check_value_to_store(t, box->isChecked()), t.width);
    const int index = index_in_name(box->objectName());
    if (index == 17) {
        // Push Key Lamp: the RD key switches only mean something with the
        // lamp on; the pager also takes its lamp state from the first
        // character of the CHIRP OFF record.
        form.control("chkCtl(3)")->setVisible(box->isChecked());
        form.control("chkCtl(21)")->setVisible(box->isChecked());
        store_lamp_marker(form.image(), box->isChecked());
    } else if (index == 107) {
        apply_serial_output_enables(form, box->isChecked());
    }
}

// Also runs when init_ctl sets index -1 for a value the list cannot show; the early return keeps
// that value in the image instead of overwriting it.
void on_list_changed(Form1& form, QComboBox* list, int selection) {
    if (selection < 0) return;  // no selection: nothing to store
    const ControlTag t = tag_of(list);
    if (t.kind != TagKind::Cbo && t.kind != TagKind::CboBaud) return;
    ConfigImage& image = form.image();
    image.set_bits(t.address, t.bit, static_cast<uint8_t>(selection), t.width);
    // Only the first three baud entries (512, 1200 and 2400 bps) carry extra bytes; an index of 3
    // or more stores the bits alone.
    if (t.kind == TagKind::CboBaud && selection < 3) apply_pocsag_baud_bytes(image, selection);
    // The prefix test keeps another control that also ends in "(3)" from changing the lamp box;
    // selection 1 ("Direct") shows "Direct Show Lamp On" and 0 ("Page Count") hides it.
    if (index_in_name(list->objectName()) == 3 && list->objectName().startsWith("cboCtl"))
        form.control("chkCtl(20)")->setVisible(selection != 0);
}

// Stores 1 or 0 across the tag's width and enables the prompt field with the same index:
// chkSource(40) drives txtPrompt(40).
void on_source_changed(Form1& form, QCheckBox* box) {
    const ControlTag t = tag_of(box);
    form.image().set_bits(t.address, t.bit, box->isChecked() ? 1 : 0, t.width);
    const int index = index_in_name(box->objectName());
    form.control(QString("txtPrompt(%1)").arg(index))->setEnabled(box->isChecked());
}

// Runs one loading step; a step that fails leaves its controls as they were
// and the load goes on, so the window never stops half-way through an image.
template <class F>
void step(const char* what, F&& f) {
    // Only std::exception is caught, so anything else thrown still leaves init_ctl.
    try {
        f();
    } catch (const std::exception& e) {
        qWarning() << "loading" << what << "failed:" << e.what();
    }
}

void set_enabled(Form1& form, std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) form.control(n)->setEnabled(on);
}

bool checked(Form1& form, const char* name) { return form.ctl<QCheckBox>(name)->isChecked(); }

}  // namespace

void connect_generic_handlers(Form1& form) {
    for (const auto& f : bound_fields()) {
        QWidget* w = form.control(QString::fromStdString(f.name));
        const auto t = parse_tag(f.tag);
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            const bool source = t->kind == TagKind::ChkSource;
            // The connection uses the form as its context object, so it is dropped along with the
            // form, and the captured reference never outlives it.
            QObject::connect(box, &QCheckBox::toggled, &form, [&form, box, source] {
                source ? on_source_changed(form, box) : on_check_changed(form, box);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(w);
                   list && (t->kind == TagKind::Cbo || t->kind == TagKind::CboBaud)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, &form,
                             [&form, list](int i) { on_list_changed(form, list, i); });
        }
    }
}

// The enables nest: chkDateOut needs "Serial Output" and chkTMBFMsg, and cboOptDate also needs
// chkDateOut. With output on, time on and date off, the date box is enabled but its list is not.
void apply_serial_output_enables(Form1& form, bool on) {
    set_enabled(form, {"cboBaudRate", "cboParity", "cboDataBits", "cboStopBits", "chkTMBFMsg"},
                on);
    const bool time = checked(form, "chkTMBFMsg");
    form.control("chkDateOut")->setEnabled(on && time);
    form.control("cboOptDate")->setEnabled(on && time && checked(form, "chkDateOut"));
    set_enabled(form, {"chkRTS", "chkSOutEnd", "chkLineLen", "chkHChar", "chkTChar"}, on);
    form.control("txtSOutEnd")->setEnabled(on && checked(form, "chkSOutEnd"));
    form.control("txtAutoLFeed")->setEnabled(on && checked(form, "chkLineLen"));
    // These two follow their own check boxes only, whatever on says.
    form.control("MEdtHC(0)")->setEnabled(checked(form, "chkHChar"));
    form.control("MEdtHC(1)")->setEnabled(checked(form, "chkTChar"));
}

void init_ctl(Form1& form) {
    AppState& s = form.state();
    ConfigImage& image = s.doc.image;

    // Capcodes come first, before the generic pass over the bound fields.
    step("capcodes", [&] { form.capcodes().read_capcode(); });

    // The generic pass over the bound controls, in the window's order. A
    // value its control cannot show leaves the control without a selection.
    for (const auto& f : bound_fields()) {
        step(f.name.c_str(), [&] {
            const auto t = parse_tag(f.tag);
            QWidget* w = form.control(QString::fromStdString(f.name));
            // v is a single byte, so a list can only ever be given an index from 0 to 255.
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
                    form.control(QString("txtPrompt(%1)").arg(index))->setEnabled(box->isChecked());
                    break;
                }
                case TagKind::Cbo:
                case TagKind::CboBaud: {
                    auto* list = static_cast<QComboBox*>(w);
                    // With five volume items, a stored 5 is not below the count of 5, so the list
                    // gets index -1 and shows nothing.
                    list->setCurrentIndex(v < list->count() ? v : -1);
                    // "Direct Show Lamp On" follows "Paging Display" after
                    // every load, whether or not the selection changed.
                    if (f.name == "cboCtl(3)")
                        form.control("chkCtl(20)")->setVisible(list->currentIndex() != 0);
                    break;
                }
                case TagKind::Lng:
                case TagKind::Other: break;
            }
        });
    }

    // Runs after the generic pass, so the RD key boxes follow the lamp box's loaded state even
    // when the toggled signal did not fire because the state was unchanged.
    step("RD key switches", [&] {
        const bool lamp = checked(form, "chkCtl(17)");
        form.control("chkCtl(3)")->setVisible(lamp);
        form.control("chkCtl(21)")->setVisible(lamp);
    });

    step("sequential lockout",
         [&] { form.ctl<QComboBox>("cboSLC")->setCurrentIndex(sequential_lockout_index(image)); });
    step("out of service",
         [&] { form.ctl<QComboBox>("cboORC")->setCurrentIndex(out_of_service_index(image)); });
    step("logo font", [&] {
        if (auto i = logo_index_for_code(logo_font_field.get(image)))
            form.ctl<QComboBox>("cboLogo")->setCurrentIndex(*i);
    });
    step("prompt language", [&] {
        // Raised and lowered inside the step; if the lookup throws, the flag is left raised until
        // the reset after the battery step.
        s.loading_controls = true;
        if (auto i = language_index_for_code(language_code_field.get(image)))
            form.ctl<QComboBox>("cboLng")->setCurrentIndex(*i);
        s.loading_controls = false;
    });
    step("prompt widths", [&] { form.prompts().Set_PromptEd_Width(); });
    step("contrast", [&] {
        const int v = image[contrast_address];
        auto* slider = form.ctl<EBSlider>("Slider1");
        slider->setValue(v);
        form.alerts().show_contrast_grey(contrast_grey_on_load(v));
        // The label shows what the slider reports after setValue, not the raw byte.
        form.ctl<QLabel>("lblValue")->setText(QString::number(slider->Value()));
    });
    step("pager menu", [&] {
        // Not lowered in this step, so the flag stays raised through the battery step until the
        // reset below, even when a step throws.
        s.loading_controls = true;
        // All boxes ticked first, then the items the pager offers unticked,
        // so that each box runs its handler only as the original did.
        const auto off = menu_items_switched_off(image);
        for (int k = 0; k < menu_items; ++k)
            form.ctl<QCheckBox>(QString("chkMenu(%1)").arg(k))->setChecked(true);
        for (int k = 0; k < menu_items; ++k)
            if (!off[k]) form.ctl<QCheckBox>(QString("chkMenu(%1)").arg(k))->setChecked(false);
    });
    step("rechargeable battery", [&] {
        const bool rechargeable = is_rechargeable(image);
        form.ctl<QCheckBox>("chkRchrg")->setChecked(rechargeable);
        form.alerts().enable_battery_levels(rechargeable);
    });
    // Reached whatever the earlier steps did, so the flag never outlives the control pass.
    s.loading_controls = false;

    step("read_BaseFreq", [&] { form.frequency().read_BaseFreq(); });
    step("read_freq", [&] { form.frequency().read_freq(); });
    step("read_prompt", [&] { form.prompts().read_prompt(); });
    step("read_SourcePrompt", [&] { form.prompts().read_SourcePrompt(); });
    step("read_Disp", [&] { form.capcodes().read_Disp(); });
    step("read_Type", [&] { form.capcodes().read_Type(); });
    step("read_Pri", [&] { form.capcodes().read_Pri(); });
    step("read_Rly", [&] { form.capcodes().read_Rly(); });
    step("read_pass", [&] { form.alerts().read_pass(); });
    step("read_BatLev", [&] { form.alerts().read_BatLev(); });
    step("read_Alert", [&] { form.alerts().read_Alert(); });
    step("read_SetAlarm", [&] { form.alerts().read_SetAlarm(); });
    step("read_RlyTM", [&] { form.alerts().read_RlyTM(); });

    // The line length is read before apply_serial_output_defaults changes the image. Neither call
    // is wrapped in step, so a throw here ends init_ctl.
    form.serial_out().set_remembered_line_length(line_length_to_offer(image));
    apply_serial_output_defaults(image);
    step("read_SerialOut", [&] { form.serial_out().read_SerialOut(); });

    step("serial output enables", [&] {
        // With "Serial Output" on, the nested enables decide everything; the branch below only
        // runs for output off.
        if (checked(form, "chkCtl(107)")) {
            apply_serial_output_enables(form, true);
            return;
        }
        set_enabled(form,
                    {"cboBaudRate", "cboParity", "cboDataBits", "cboStopBits", "chkTMBFMsg",
                     "cboOptDate", "chkRTS", "chkSOutEnd", "chkLineLen", "chkHChar", "chkTChar"},
                    false);
        form.control("txtSOutEnd")->setVisible(false);
        form.control("txtAutoLFeed")->setVisible(false);
        form.control("MEdtHC(0)")->setEnabled(checked(form, "chkHChar"));
        form.control("MEdtHC(1)")->setEnabled(checked(form, "chkTChar"));
    });

    // Loading enables controls again, so in Write mode the lock has to be applied once more after
    // every load.
    form.keep_write_mode_lock();
}

}  // namespace vx
