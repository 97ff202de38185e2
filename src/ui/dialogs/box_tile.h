// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One box of Program From List, as the technician reads it across the
// bench: its name, the row and label of the pager on it in large type, the
// row's capcodes as the page shows them (Cap #1 ...), the step with its
// share and time left, a colour for where it stands (waiting for a pager,
// busy, passed, failed, stopped), what the last pager came to, its own
// counts, and its Start and Take Out buttons. A pager keeps its name on the
// tile until the technician starts the next one: it is still on the box.

#include <QGroupBox>

#include "link/plan_run.h"
#include "link/transfers.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class Programmer;

class BoxTile : public QGroupBox {
    Q_OBJECT
public:
    enum class State { Waiting, Busy, Passed, Failed, Stopped, Silent };

    /// box: its number in the run (from 0); title: "Box 2 · Bench 2 left
    /// (SIM2)". Its progress comes from the box itself.
    BoxTile(int box, const QString& title, Programmer& programmer, QWidget* parent);

    /// Shows the box as the run tells it.
    void show_box(const PlanRun& run);
    /// A message of the box (a lost reply, a refused pager), as it comes.
    void show_message(const QString& text);
    /// Its counts again (the rate follows the clock).
    void show_counts(const PlanRun& run);

    State state() const { return state_; }
    /// The state's word, as the tile's "state" property gives it.
    static const char* state_name(State state);

signals:
    void start_clicked();
    /// Take Out, or Put Back when it is out.
    void out_clicked();

private:
    void set_state(State state);
    void show_overall(const OverallProgress& overall);

    int box_;
    QLabel* lblBoxRow_;
    QLabel* lblBoxCaps_;
    QLabel* lblBoxOutcome_;
    QLabel* lblBoxPhase_;
    QProgressBar* pbBox_;
    QLabel* lblBoxNote_;
    QLabel* lblBoxCounts_;
    QPushButton* cmdStartBox_;
    QPushButton* cmdTakeOut_;
    State state_ = State::Waiting;
    /// The step the box works on: "write", "verify", "read back".
    QString step_;
};

}  // namespace vx
