// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/prompt_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/catalogue/prompt_fields.h"
#include "core/codings/languages.h"
#include "core/codings/prompt_text_codec.h"
#include "ui/pages/prompt_field_ui.h"
#include "ui/widgets/control_events.h"

namespace vx {

namespace {

// The logo field's length limit as the window is designed; the logo font
// list sets its working limit once the window has loaded.
constexpr int logo_design_limit = 14;
// Every field but the logo: the small font, 21 characters typed (up to 15
// of them leading blanks for the attribute byte) in a width of 22.
constexpr int small_limit = 21;
constexpr int small_blanks = 22;
constexpr int large_limit = 16;
constexpr int large_blanks = 17;

constexpr const char* small_font_tip = " Small Font ( Less than 19 characters ) ";

// The buttons of a row, left to right.
constexpr Align align_buttons[] = {Align::Left, Align::Center, Align::Right};

}  // namespace

PromptPanel::PromptPanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                         const PromptControls& controls, QObject* parent)
    : QObject(parent), doc_(doc), messages_(messages), c_(controls) {
    for (int i : prompt_field_indices()) {
        QLineEdit* f = field(i);
        events::on_got_focus(f, [this, i] { got_focus(i); });
        events::on_lost_focus(f, [this, i] { lost_focus(i); });
        // The field stores itself as it loses the focus.
        park_on_enter(focus, f);
    }
    for (int k = 0; k < 3; ++k)
        for (int index = 0; index <= 2; ++index)
            connect(c_.align[size_t(index)][size_t(k)], &QPushButton::clicked, this,
                    [this, index, how = align_buttons[k]] { align(index, how); });
    for (QPushButton* d : c_.optDefault)
        connect(d, &QPushButton::clicked, this, [this] { load_default(); });
    connect(c_.cboLng, &QComboBox::currentIndexChanged, this,
            [this](int i) { language_changed(i); });
    connect(c_.cboLogo, &QComboBox::currentIndexChanged, this,
            [this](int i) { logo_font_changed(i); });
    connect(c_.cboSource, &QComboBox::currentIndexChanged, this,
            [this](int i) { source_order_changed(i); });
}

QLineEdit* PromptPanel::field(int index) const {
    QLineEdit* f = c_.txtPrompt.at(size_t(index));
    if (!f) throw std::out_of_range("no prompt field " + std::to_string(index));
    return f;
}

void PromptPanel::read_prompt() {
    const ConfigImage& image = doc_.image();
    for (int i : prompt_field_indices()) {
        const int address = i == 0 ? logo_record_at : prompt_record_address(i);
        show_prompt_text(field(i), pc_bytes_to_text(visible_text(image, address)));
    }
}

void PromptPanel::read_SourcePrompt() {
    const ConfigImage& image = doc_.image();
    const bool on = source_on_field.get(image) == 1;
    for (int i = 33; i <= 64; ++i) {
        QCheckBox* box = c_.chkSource.at(size_t(i));
        box->setEnabled(on);
        field(i)->setEnabled(on && box->isChecked());
    }
    c_.cboSource->setCurrentIndex(source_prompt_index(image));
}

void PromptPanel::Set_PromptEd_Width() {
    for (int i : prompt_field_indices()) {
        if (large_font_prompt(i)) continue;
        QLineEdit* f = field(i);
        size_prompt_field(f, false, small_limit, small_blanks);
        c_.lblPrompt.at(size_t(i))->setToolTip(small_font_tip);
    }
    logo_font_changed(c_.cboLogo->currentIndex());
}

void PromptPanel::start_up_logo() {
    window_ready_ = false;
    QLineEdit* logo = field(0);
    set_prompt_limit(logo, logo_design_limit);
    logo->setText("HARBOR");
    align(1, Align::Center);
    store_field(0);
    window_ready_ = true;
}

void PromptPanel::show_logo_font() {
    if (auto i = logo_index_for_code(logo_font_field.get(doc_.image())))
        c_.cboLogo->setCurrentIndex(*i);
}

void PromptPanel::show_language() {
    const auto quiet = loading_controls_.raise();
    if (auto i = language_index_for_code(language_code_field.get(doc_.image())))
        c_.cboLng->setCurrentIndex(*i);
}

void PromptPanel::show_source_switch(int index) {
    field(index)->setEnabled(c_.chkSource.at(size_t(index))->isChecked());
}

void PromptPanel::got_focus(int index) {
    current_prompt_ = index;
    entered_ = index;
}

void PromptPanel::lost_focus(int index) {
    if (entered_ != index) return;
    entered_ = -1;
    store_field(index);
}

void PromptPanel::store_field(int index) {
    QLineEdit* f = field(index);
    const int address = prompt_record_address(index);
    const std::string text = text_to_pc_bytes(f->text());
    const StoreResult r = doc_.change([&](ConfigImage& image) {
        return store_prompt_text(image, address, text, index == 0);
    });
    if (r == StoreResult::TooLong) {
        messages_.show(prompt_too_long_message, MsgIcon::None);
        // The field keeps the user for the correction, which it must store
        // when it is left. The focus comes back only once the window is
        // active again after the message, and then not as a GotFocus.
        current_prompt_ = index;
        entered_ = index;
        f->setFocus(Qt::OtherFocusReason);
        return;
    }
    read_prompt();
}

void PromptPanel::align(int button_index, Align how) {
    // The buttons beside the logo act on the logo; the others on the prompt
    // field the user was last in.
    if (button_index == 1) current_prompt_ = 0;
    QLineEdit* f = field(current_prompt_);
    // A switched-off source prompt cannot be edited, so it cannot be
    // aligned either: its text would change without ever being stored.
    if (!f->isEnabled()) return;
    show_prompt_text(f, pc_bytes_to_text(align_text(text_to_pc_bytes(f->text()), how,
                                                    prompt_limit(f))));
    // Centring also runs while the window loads, before it can take the focus.
    if (how != Align::Center || window_ready_) f->setFocus(Qt::OtherFocusReason);
}

void PromptPanel::load_default() {
    const int language = std::max(0, c_.cboLng->currentIndex());
    const int address = prompt_record_address(current_prompt_);
    doc_.change(
        [&](ConfigImage& image) { load_default_record(image, address, language); });
    read_prompt();
    field(current_prompt_)->setFocus(Qt::OtherFocusReason);
}

void PromptPanel::language_changed(int list_index) {
    if (loading_controls_.up()) {
        // init_ctl selecting the list from the image: nothing to lay in.
        loading_controls_.lower();
        return;
    }
    if (list_index < 0) return;
    doc_.change([list_index](ConfigImage& image) { select_language(image, list_index); });
    Set_PromptEd_Width();
    read_prompt();
}

void PromptPanel::logo_font_changed(int list_index) {
    if (list_index < 0) return;
    doc_.change([list_index](ConfigImage& image) { apply_logo_font(image, list_index); });
    // Only the large English font is bold, and it fits fewer characters.
    const bool large = list_index == 0;
    size_prompt_field(field(0), large, large ? large_limit : small_limit,
                      large ? large_blanks : small_blanks);
}

void PromptPanel::source_order_changed(int list_index) {
    if (list_index < 0) return;
    doc_.change([list_index](ConfigImage& image) { apply_source_prompt_index(image, list_index); });
    read_SourcePrompt();
}

}  // namespace vx
