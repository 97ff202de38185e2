// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's messages, shown over one window: an operation's message box
// opens centred on the dialog the operation runs in (the transfer dialog,
// Program From List), not wherever the system thinks the active window is,
// and only after that dialog shows where the operation ended.

#include <QPointer>
#include <QWidget>

#include "core/messages.h"

namespace vx {

class MessagesOver : public Messages {
public:
    /// messages: the window's own (message boxes, or a test's recorder).
    MessagesOver(Messages& messages, QWidget* over);

    void show(const QString& text, MsgIcon icon) override;
    bool ask_yes_no(const QString& text, MsgIcon icon) override;

    /// The window the message being shown belongs to, or nullptr when no
    /// message is shown through one.
    static QWidget* current();

private:
    /// Runs call with this window as the current one, once it is painted.
    template <class Call>
    auto over(Call call);

    Messages& messages_;
    QPointer<QWidget> over_;
};

}  // namespace vx
