#pragma once
// Everything the user is told goes through here, with the program's exact
// texts, so that tests can record and answer messages.

#include <QString>

class QWidget;

namespace vx {

enum class MsgIcon { None, Warning, Error, Information };

class Messages {
public:
    virtual ~Messages() = default;
    /// A message with one OK button.
    virtual void show(const QString& text, MsgIcon icon = MsgIcon::None) = 0;
    /// A Yes/No question; true for Yes.
    virtual bool ask_yes_no(const QString& text, MsgIcon icon = MsgIcon::Warning) = 0;
};

/// The program's message boxes.
class MessageBoxes : public Messages {
public:
    void show(const QString& text, MsgIcon icon) override;
    bool ask_yes_no(const QString& text, MsgIcon icon) override;
};

/// Open and save dialogs for table files; an empty result means cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString open_file(const QString& folder, const QString& filter) = 0;
    /// The save dialog does not ask about overwriting: the program asks itself.
    virtual QString save_file(const QString& folder, const QString& filter) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString open_file(const QString& folder, const QString& filter) override;
    QString save_file(const QString& folder, const QString& filter) override;
};

}  // namespace vx
