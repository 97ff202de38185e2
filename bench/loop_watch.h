// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The longest gap between two turns of this thread's event loop, timed with
// a fast timer: how long a window would have gone without a repaint. A mark
// (set from any thread) splits the run in two, so that the gaps while a box
// works can be told apart from the window taking the operation's outcome.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <vector>

namespace vx::bench {

class LoopWatch : public QObject {
public:
    LoopWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { turns_.push_back(clock_.nsecsElapsed()); });
    }
    void start() {
        turns_.clear();
        mark_ = -1;
        clock_.start();
        turns_.push_back(0);
        timer_.start();
    }
    /// The longest gap of the whole run.
    double stop_ms() {
        timer_.stop();
        turns_.push_back(clock_.nsecsElapsed());
        return longest_ms(0, turns_.back());
    }
    /// Marks the moment the box's part ended; callable from any thread.
    void mark() { mark_ = clock_.nsecsElapsed(); }
    bool marked() const { return mark_ >= 0; }
    /// The longest gap that ended up to the mark, and the longest after it.
    double before_mark_ms() const { return longest_ms(0, mark_); }
    double after_mark_ms() const { return longest_ms(mark_ + 1, turns_.back()); }

private:
    double longest_ms(qint64 from, qint64 to) const {
        qint64 longest = 0;
        for (size_t i = 1; i < turns_.size(); ++i)
            if (turns_[i] >= from && turns_[i] <= to)
                longest = std::max(longest, turns_[i] - turns_[i - 1]);
        return longest / 1e6;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> turns_;
    std::atomic<qint64> mark_ = -1;
};

}  // namespace vx::bench
