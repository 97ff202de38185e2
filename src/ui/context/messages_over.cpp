// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/messages_over.h"

namespace vx {

namespace {
QPointer<QWidget> current_owner;
}  // namespace

MessagesOver::MessagesOver(Messages& messages, QWidget* over) : messages_(messages), over_(over) {}

QWidget* MessagesOver::current() { return current_owner.data(); }

template <class Call>
auto MessagesOver::over(Call call) {
    // The dialog's last phase, bar and figures came before the message (the
    // box tells them in that order): they are on the screen before the box
    // covers part of it.
    if (over_ && over_->isVisible()) over_->repaint();
    const QPointer<QWidget> before = current_owner;
    current_owner = over_;
    struct Restore {
        QPointer<QWidget> before;
        ~Restore() { current_owner = before; }
    } restore{before};
    return call();
}

void MessagesOver::show(const QString& text, MsgIcon icon) {
    over([&] { messages_.show(text, icon); });
}

bool MessagesOver::ask_yes_no(const QString& text, MsgIcon icon) {
    return over([&] { return messages_.ask_yes_no(text, icon); });
}

}  // namespace vx
