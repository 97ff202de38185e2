// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of checking what the user typed into an entry box: nothing to
// do (an empty box), a value to store, or a refusal with the message that
// tells the user why. The window shows the message and the stored value again.

#include <cstdint>

namespace vx {

/// The refusal of the decimal boxes (relay time, password, line length).
inline constexpr char msg_decimal_numeric[] = "Please insert a decimal numeric!";

struct EntryCheck {
    enum class Kind { Empty, Accepted, Refused };
    Kind kind = Kind::Empty;
    int32_t value = 0;              // what to store when accepted
    const char* message = nullptr;  // the message when refused

    static EntryCheck empty() { return {}; }
    static EntryCheck accepted(int32_t v) { return {Kind::Accepted, v, nullptr}; }
    static EntryCheck refused(const char* m) { return {Kind::Refused, 0, m}; }

    bool is_empty() const { return kind == Kind::Empty; }
    bool is_accepted() const { return kind == Kind::Accepted; }
    bool is_refused() const { return kind == Kind::Refused; }
};

}  // namespace vx
