#pragma once
// The prompt editors: "Prompts Edit", "Source Prompts" and the frame
// "Prompts" with the logo, the language and logo font lists.

#include <QObject>

namespace vx {

class Form1;

class PromptPanel : public QObject {
    Q_OBJECT
public:
    explicit PromptPanel(Form1& form);

    void read_prompt();
    void read_SourcePrompt();
    void Set_PromptEd_Width();
    /// The start-up logo: "HARBOR" centred into the logo field and stored.
    void start_up_logo();

private:
    Form1& form_;
};

}  // namespace vx
