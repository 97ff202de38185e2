// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test stand-ins for what the user sees and answers.

#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <vector>

#include "link/pump.h"
#include "core/messages.h"

namespace vx::test {

struct Shown {
    QString text;
    MsgIcon icon;
    bool question;
};

/// Records every message; questions take the queued answers (Yes when none).
class RecordingMessages : public Messages {
public:
    void show(const QString& text, MsgIcon icon) override {
        shown.push_back({text, icon, false});
        if (on_show) on_show(text);
    }
    bool ask_yes_no(const QString& text, MsgIcon icon) override {
        shown.push_back({text, icon, true});
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown) t << s.text;
        return t;
    }
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    /// Runs after each message is recorded (a window test opens a real box).
    std::function<void(const QString&)> on_show;
};

/// A virtual clock: sleeping advances it at once; the boxes' threads share
/// the clock.
class VirtualPump : public Pump {
public:
    void sleep_ms(int ms) override { now_ += ms; }
    int64_t now_ms() override { return now_.load(); }
    /// At every checkpoint of an operation the hook runs on the window's
    /// (main) thread while the operation is held there.
    void checkpoint() override;
    /// Window events run, then the hook (the window's own pauses: a preview
    /// repainted, an entry stored before a Pager command).
    void process_events();
    /// Called at every checkpoint and process_events, always on the window's
    /// (main) thread: when a box's thread is at a checkpoint, its operation
    /// is held there until the hook returns. Lets a test look and act in the
    /// middle of an operation.
    std::function<void()> on_events;

private:
    std::atomic<int64_t> now_{0};
};

}  // namespace vx::test
