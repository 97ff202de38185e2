/*
 * Binds the prompt panel to its form, which is its Qt parent and deletes it along with itself.
 */
#include "editors/prompt_panel.h"

#include "main_window/form1.h"

namespace vx {

PromptPanel::PromptPanel(Form1& form) : QObject(&form), form_(form) {}

void PromptPanel::read_prompt() {}
void PromptPanel::read_SourcePrompt() {}
void PromptPanel::Set_PromptEd_Width() {}
void PromptPanel::start_up_logo() {}

}  // namespace vx
