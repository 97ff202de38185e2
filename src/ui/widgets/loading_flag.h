// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flag raised for the length of a scope by code that sets a control from
// the image, so that the control's change handler knows the change comes
// from loading and stays quiet. The flag belongs to the editor whose
// handlers test it. A handler that finds it raised may also lower it (the
// range and language lists do: only their first change is the load's), and
// the scope's end lowers it in any case.

namespace vx {

class LoadingFlag {
public:
    class Raised {
    public:
        explicit Raised(LoadingFlag& flag) : flag_(flag) { flag_.up_ = true; }
        ~Raised() { flag_.up_ = false; }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;

    private:
        LoadingFlag& flag_;
    };

    /// Raises the flag until the returned scope ends.
    [[nodiscard]] Raised raise() { return Raised(*this); }
    bool up() const { return up_; }
    void lower() { up_ = false; }

private:
    bool up_ = false;
};

}  // namespace vx
