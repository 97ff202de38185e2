// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Source Prompts": the labels that the pager shows for messages
// arriving on a capcode with a function bit, each with its switch.

#include "ui/pages/page_builder.h"
#include "core/catalogue/prompt_fields.h"

namespace vx {

void build_source_page(ControlRegistry& controls, QWidget* page, PageControls& out) {
    PromptControls& p = out.prompts;
    PageBuilder b(controls, page);
    b.label("Label_cboSource", "Source Prompt", {12, 14, 100, 20});
    p.cboSource = b.combo("cboSource", {"Disable", "Forward", "Backward"}, {114, 11, 120, 24});
    b.align_buttons(2, 1, {260, 10, 28, 26}, p);
    for (int i = 33; i <= 64; ++i) {
        const int k = i - 33;
        const int x = 12 + 480 * (k / 16), y = 48 + 32 * (k % 16);
        p.lblPrompt[size_t(i)] = b.label(QString("lblPrompt(%1)").arg(i), prompt_name(i),
                                         {x, y + 2, 114, 20});
        b.prompt(i, {x + 144, y - 1, 200, 26}, p);
    }
    // The switches sit between label and field; they come from the bound-field table.
    b.bound_controls(pages::source);
    for (int i = 33; i <= 64; ++i)
        p.chkSource[size_t(i)] = b.bound<QCheckBox>(qPrintable(QString("chkSource(%1)").arg(i)));
}

}  // namespace vx
