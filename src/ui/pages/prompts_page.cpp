// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Prompts Edit": the pager's prompt texts, two columns of fields
// each beside its name, and the alignment and default buttons.

#include "ui/pages/page_builder.h"
#include "core/catalogue/prompt_fields.h"

namespace vx {

void build_prompts_page(ControlRegistry& controls, QWidget* page, PageControls& out) {
    PromptControls& p = out.prompts;
    PageBuilder b(controls, page);
    b.label("Label_Align", "Align / Default:", {12, 14, 110, 20});
    b.align_buttons(0, 0, {124, 10, 28, 26}, p);
    // Measures the width of n blanks in a field's font (hidden).
    b.label("lblEdLen", "", {600, 12, 10, 20})->setVisible(false);

    std::vector<int> fields;
    for (int i = 1; i <= 32; ++i)
        if (i != 24 && i != 25 && i != 29 && i != 30) fields.push_back(i);
    fields.push_back(65);
    fields.push_back(68);
    for (size_t n = 0; n < fields.size(); ++n) {
        const int i = fields[n];
        const int column = int(n) / 15, row = int(n) % 15;
        const int x = 12 + 490 * column, y = 50 + 37 * row;
        p.lblPrompt[size_t(i)] = b.label(QString("lblPrompt(%1)").arg(i),
                                         prompt_label_text(prompt_name(i)), {x, y + 3, 200, 20});
        b.prompt(i, {x + 206, y, 200, 26}, p);
    }
}

}  // namespace vx
