// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompt editors: "Prompts Edit", "Source Prompts" and the frame
// "Prompts" with the logo, the language and logo font lists.

#include <QObject>

#include "core/codings/prompt_record_edit.h"
#include "ui/pages/page_controls.h"

class QLineEdit;

namespace vx {

class Form1;

class PromptPanel : public QObject {
    Q_OBJECT
public:
    PromptPanel(Form1& form, const PromptControls& controls);

    /// Shows every prompt record in its field.
    void read_prompt();
    /// Shows the source-prompt order and enables the source-prompt controls.
    void read_SourcePrompt();
    /// Sizes every prompt field for the small font and its limit, then the
    /// logo field by the logo font list.
    void Set_PromptEd_Width();
    /// The start-up logo: "HARBOR" centred into the logo field and stored.
    void start_up_logo();

    /// The prompt field that most recently received the focus; the
    /// alignment and default buttons act on it.
    int current_prompt() const { return current_prompt_; }

private:
    QLineEdit* field(int index) const;
    int record_address(int index) const;
    void got_focus(int index);
    void lost_focus(int index);
    void store_field(int index);
    void align(int button_index, Align how);
    void load_default();
    void language_changed(int list_index);
    void logo_font_changed(int list_index);
    void source_order_changed(int list_index);

    Form1& form_;
    const PromptControls c_;
    int current_prompt_ = 0;
    // The field whose GotFocus ran and whose LostFocus has not yet: Qt also
    // sends a focus-out to a field that only held the focus for an instant
    // (when a refused field takes the focus straight back), and such a
    // field has nothing to store.
    int entered_ = -1;
};

}  // namespace vx
