// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompt editors: "Prompts Edit", "Source Prompts" and the frame
// "Prompts" with the logo, the language and logo font lists.

#include <QObject>

#include "core/codings/prompt_record_edit.h"
#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/loading_flag.h"

class QLineEdit;

namespace vx {

class PromptPanel : public QObject {
    Q_OBJECT
public:
    PromptPanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                const PromptControls& controls, QObject* parent);

    /// Shows every prompt record in its field.
    void read_prompt();
    /// Shows the source-prompt order and enables the source-prompt controls.
    void read_SourcePrompt();
    /// Sizes every prompt field for the small font and its limit, then the
    /// logo field by the logo font list.
    void Set_PromptEd_Width();
    /// The start-up logo: "HARBOR" centred into the logo field and stored,
    /// while the window loads; the window is ready once it is done.
    void start_up_logo();
    /// The window has finished loading: the alignment buttons move the
    /// focus into the field they align.
    bool window_ready() const { return window_ready_; }

    // What init_ctl shows of the prompt lists beside the bound controls.
    /// The logo font list from its code; a code no entry carries leaves it.
    void show_logo_font();
    /// The prompt language list from its code, its handler quiet meanwhile.
    void show_language();
    /// A source prompt's field is open exactly while its switch is ticked.
    void show_source_switch(int index);

    /// Raised while code selects the language list: its handler only takes
    /// the new place (and lowers it).
    LoadingFlag& loading_controls() { return loading_controls_; }

    /// The prompt field that most recently received the focus; the
    /// alignment and default buttons act on it.
    int current_prompt() const { return current_prompt_; }

private:
    QLineEdit* field(int index) const;
    void got_focus(int index);
    void lost_focus(int index);
    void store_field(int index);
    void align(int button_index, Align how);
    void load_default();
    void language_changed(int list_index);
    void logo_font_changed(int list_index);
    void source_order_changed(int list_index);

    LiveDocument& doc_;
    Messages& messages_;
    const PromptControls c_;
    int current_prompt_ = 0;
    bool window_ready_ = false;
    LoadingFlag loading_controls_;
    // The field whose GotFocus ran and whose LostFocus has not yet: Qt also
    // sends a focus-out to a field that only held the focus for an instant
    // (when a refused field takes the focus straight back), and such a
    // field has nothing to store.
    int entered_ = -1;
};

}  // namespace vx
