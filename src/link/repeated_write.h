// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing pager after pager with the same table, the capcodes raised by one
// after each (the window's "1st Capcode Auto Increase" and the command
// line's write --repeat): which capcodes go up, when they do not, their
// limit, and the count of pagers written and failed. One set of rules for
// both faces.

#include <QString>
#include <QStringList>
#include <array>

#include "link/outcome.h"

namespace vx {

class RepeatedWrite {
public:
    /// increase: whether the first and the second capcode go up after each
    /// pager. rejected: whether the last identity check refused the pager
    /// (a write that stops before its own check leaves it as it was).
    RepeatedWrite(std::array<bool, 2> increase, bool rejected = false)
        : increase_(increase), rejected_(rejected) {}

    /// Takes one pager's write: counts it and, unless the pager was refused
    /// for what it is (it never took the capcodes), raises the capcodes that
    /// go up in doc. Any other failure still uses them up, as the pager may
    /// hold them now. Returns what the user is told: a capcode already at
    /// 2097151 is not raised.
    QStringList after_write(const Outcome& write, Document& doc);

    /// Whether the last identity check refused the pager.
    bool rejected() const { return rejected_; }
    int written() const { return written_; }
    int failed() const { return failed_; }

private:
    std::array<bool, 2> increase_;
    bool rejected_;
    int written_ = 0, failed_ = 0;
};

}  // namespace vx
