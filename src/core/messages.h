// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the user is told goes through here, with the program's exact
// texts: the window shows message boxes, the command line prints, and tests
// record and answer.

#include <QString>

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

}  // namespace vx
