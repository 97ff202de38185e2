// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/box_tile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>

#include "link/plan_notes.h"
#include "link/programmer.h"
#include "ui/pages/setting_controls.h"
#include "ui/widgets/overall_words.h"

namespace vx {

namespace {

/// The tile's colour and its outcome's, by state: light enough to read the
/// tile on, strong enough to be seen across the bench.
struct Look {
    // The three colours of one state: the tile's background, the outcome label's background, and
    // the outcome label's text.
    QColor tile, outcome, outcome_text;
};
// The strong outcomes (Passed, Failed, Silent) get white text on a dark outcome fill. Waiting,
// Busy and Stopped get black text on a lighter one.
Look look_of(BoxTile::State s) {
    switch (s) {
        case BoxTile::State::Waiting: return {{255, 243, 205}, {255, 224, 130}, Qt::black};
        case BoxTile::State::Busy: return {{214, 233, 255}, {144, 194, 245}, Qt::black};
        case BoxTile::State::Passed: return {{200, 240, 200}, {46, 125, 50}, Qt::white};
        case BoxTile::State::Failed: return {{248, 208, 208}, {198, 40, 40}, Qt::white};
        case BoxTile::State::Stopped: return {{224, 224, 224}, {189, 189, 189}, Qt::black};
        case BoxTile::State::Silent: return {{255, 224, 178}, {230, 81, 0}, Qt::white};
    }
    // Reached only for a value outside the six enumerators. It gives default-constructed, invalid
    // colours.
    return {};
}

// Scales the inherited point size by scale, so a 10 pt font becomes 15 pt at 1.5. The object name
// lets tests and style lookups find each label by box.
QLabel* tile_label(QWidget* parent, const QString& name, double scale, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

/// The row's capcodes, one a line, under the captions the page shows them
/// with ("Cap #1  1200301"); its other settings are in the plan's table.
QString capcodes_column(const PlanRow& row) {
    // Matches only names of the form capcode.<digits>.address: "capcode.2.address" matches,
    // "capcode.2.enabled" does not. It is static, so it is built once.
    static const QRegularExpression capcode("^capcode\\.\\d+\\.address$");
    QStringList lines;
    // Lines follow the iteration order of row.cells. A row without capcode fields gives an empty
    // string and an empty column.
    for (const auto& [field, value] : row.cells)
        if (capcode.match(QString::fromStdString(field->name)).hasMatch())
            lines << page_caption(*field) + "  " + value;
    return lines.join('\n');
}

// Only the three transfer phases count as working. Any other phase leaves the tile idle and makes
// step_of return nothing.
bool busy(PlanRun::BoxPhase p) {
    return p == PlanRun::BoxPhase::Reading || p == PlanRun::BoxPhase::Writing || p == PlanRun::BoxPhase::Verifying;
}

// The word show_overall puts before the progress. It is empty for idle phases, and that makes
// show_overall ignore progress reports.
QString step_of(PlanRun::BoxPhase p) {
    switch (p) {
        case PlanRun::BoxPhase::Reading: return "read-back";
        case PlanRun::BoxPhase::Writing: return "write";
        case PlanRun::BoxPhase::Verifying: return "verify";
        default: return {};
    }
}

// The words box_note uses for this tile. The start words name the shortcut the constructor gives
// boxes 0 to 8: box 2 gives "press Start (Ctrl+3)", box 9 and above only "press Start". The second
// callable ignores the box number.
const NoteWords tile_words{[](int b) { return b < 9 ? QString("press Start (Ctrl+%1)").arg(b + 1) : QString("press Start"); },
                           [](int) { return QString("the row's Give Up button"); }};

}  // namespace

// Gives the value of the tile's "state" dynamic property, so style sheets and tests can select on
// it. The empty string is only for a value outside the enum.
const char* BoxTile::state_name(State s) {
    switch (s) {
        case State::Waiting: return "waiting";
        case State::Busy: return "busy";
        case State::Passed: return "passed";
        case State::Failed: return "failed";
        case State::Stopped: return "stopped";
        case State::Silent: return "silent";
    }
    return "";
}

BoxTile::BoxTile(int b, const QString& title, Programmer& programmer, QWidget* parent)
    : QGroupBox(title, parent), box_(b) {
    // Every child's object name carries the box number too: box 3 gives "grpBox(3)",
    // "lblBoxRow(3)" and so on.
    setObjectName(QString("grpBox(%1)").arg(b));
    // Without this, the Window colour set_state puts in the palette would not be painted behind
    // the tile.
    setAutoFillBackground(true);
    const QString n = QString("(%1)").arg(b);
    lblBoxRow_ = tile_label(this, "lblBoxRow" + n, 1.5, true);
    lblBoxCaps_ = tile_label(this, "lblBoxCaps" + n, 1.2, false);
    // One capcode a line: wrapping would break the "caption  value" pairs.
    lblBoxCaps_->setWordWrap(false);
    lblBoxCaps_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblBoxOutcome_ = tile_label(this, "lblBoxOutcome" + n, 1.3, true);
    // The outcome label paints its own Window colour, so it stands out from the tile.
    lblBoxOutcome_->setAutoFillBackground(true);
    lblBoxOutcome_->setMargin(4);
    // Room for three lines from the start: the tile keeps its height as the
    // outcomes come, and the tiles stay where the technician saw them.
    lblBoxOutcome_->setMinimumHeight(3 * lblBoxOutcome_->fontMetrics().lineSpacing() + 2 * lblBoxOutcome_->margin());
    lblBoxOutcome_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBoxPhase_ = tile_label(this, "lblBoxPhase" + n, 1.0, false);
    // Two lines reserved, so a longer phase text does not change the tile's height either.
    lblBoxPhase_->setMinimumHeight(2 * lblBoxPhase_->fontMetrics().lineSpacing());
    lblBoxPhase_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbBox_ = new QProgressBar(this);
    pbBox_->setObjectName("pbBox" + n);
    pbBox_->setTextVisible(false);
    // Percent: show_overall caps it at 99 until the operation has finished, and show_box sets 0 or
    // 100 when idle.
    pbBox_->setRange(0, 100);
    pbBox_->setValue(0);
    lblBoxNote_ = tile_label(this, "lblBoxNote" + n, 1.0, false);
    lblBoxCounts_ = tile_label(this, "lblBoxCounts" + n, 1.0, false);
    // Only boxes 0 to 8 have a digit key of their own (Ctrl+1 to Ctrl+9), so any later box gets a
    // plain Start.
    cmdStartBox_ = new QPushButton(b < 9 ? QString("Start (Ctrl+%1)").arg(b + 1) : QString("Start"), this);
    cmdStartBox_->setObjectName("cmdStartBox" + n);
    cmdStartBox_->setAutoDefault(false);
    // Disabled until show_box finds the box waiting for a pager, or stopped and able to restart.
    cmdStartBox_->setEnabled(false);
    if (b < 9) {
        // Qt::Key_1 + b: box 0 gives Ctrl+1, box 8 gives Ctrl+9.
        cmdStartBox_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + b)));
        cmdStartBox_->setToolTip(QString("Start box %1 once its pager is in place").arg(b + 1));
    }
    cmdTakeOut_ = new QPushButton("Take Out", this);
    cmdTakeOut_->setObjectName("cmdTakeOut" + n);
    cmdTakeOut_->setAutoDefault(false);
    cmdTakeOut_->setToolTip("Take the box out of the run (its row goes to another box), or put it back");

    // The row and its label beside the capcodes, in a column of their own.
    auto* grid = new QGridLayout(this);
    // Row 0 has two columns: the row title takes the stretching column, and the capcodes sit
    // right-aligned beside it. Every later row spans both columns.
    grid->addWidget(lblBoxRow_, 0, 0);
    grid->addWidget(lblBoxCaps_, 0, 1);
    grid->addWidget(lblBoxOutcome_, 1, 0, 1, 2);
    grid->addWidget(lblBoxPhase_, 2, 0, 1, 2);
    grid->addWidget(pbBox_, 3, 0, 1, 2);
    grid->addWidget(lblBoxNote_, 4, 0, 1, 2);
    grid->addWidget(lblBoxCounts_, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdStartBox_);
    buttons->addWidget(cmdTakeOut_);
    buttons->addStretch(1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Column 0 takes the extra width, so the capcode column keeps its natural width.
    grid->setColumnStretch(0, 1);
    // Row 7 is empty, so spare height collects under the buttons instead of spreading the labels
    // apart.
    grid->setRowStretch(7, 1);
    // This must come after lblBoxOutcome_ exists, because set_state writes its palette.
    set_state(State::Waiting);

    connect(cmdStartBox_, &QPushButton::clicked, this, &BoxTile::start_clicked);
    connect(cmdTakeOut_, &QPushButton::clicked, this, &BoxTile::out_clicked);
    // Progress reaches the tile straight from the programmer, between the calls to show_box.
    // show_overall only acts while step_ is set.
    connect(&programmer, &Programmer::overall_changed, this, &BoxTile::show_overall);
}

void BoxTile::set_state(State s) {
    state_ = s;
    setProperty("state", state_name(s));
    const Look look = look_of(s);
    QPalette p = palette();
    p.setColor(QPalette::Window, look.tile);
    setPalette(p);
    QPalette o = lblBoxOutcome_->palette();
    o.setColor(QPalette::Window, look.outcome);
    o.setColor(QPalette::WindowText, look.outcome_text);
    lblBoxOutcome_->setPalette(o);
}

void BoxTile::show_box(const PlanRun& run) {
    // box_ must be a valid index into run.boxes().
    const PlanRun::Box& box = run.boxes()[size_t(box_)];
    const bool working = busy(box.phase);
    // The pager it ended is still on the box until the next one starts.
    const int row = box.last_end ? box.last_row : box.row;
    const QString outcome = pager_outcome_note(run, box_);
    // A box counts as stopped only once its phase is Finished. A box the run marks stopped while
    // still mid-transfer is not stopped yet.
    const bool stopped = run.stopped(box_) && box.phase == PlanRun::BoxPhase::Finished;
    // The first match wins. A silent stopped box is Silent whatever its last end was. An attempt
    // that ended NoAnswer on a box that is not stopped skips Failed and falls to Stopped or
    // Waiting.
    State s = working                                                ? State::Busy
              : box.no_answer && stopped                             ? State::Silent
              : box.last_end == AttemptEnd::Done                     ? State::Passed
              : box.last_end && box.last_end != AttemptEnd::NoAnswer ? State::Failed
              : stopped || box.phase == PlanRun::BoxPhase::Finished  ? State::Stopped
                                                                     : State::Waiting;
    set_state(s);
    // A negative row means no row is assigned to the box.
    if (row >= 0) {
        lblBoxRow_->setText(row_title(run, row));
        lblBoxCaps_->setText(capcodes_column(run.plan().rows[size_t(row)]));
    } else {
        lblBoxRow_->setText(stopped ? "Out of the run" : "No row");
        lblBoxCaps_->clear();
    }
    // The pager's outcome note, when there is one, comes before any of the phrasing below.
    QString says = outcome;
    if (says.isEmpty()) {
        // The row and its capcodes are on the tile already: the box's own
        // words only where there is more to say (a row in doubt, the end).
        QString note = box_note(run, box_, tile_words);
        // Capitalises the first letter. The emptiness check keeps note[0] off an empty string.
        if (!note.isEmpty()) note[0] = note[0].toUpper();
        // The order matters. Working comes first, then taken out, then stopped. A waiting box not
        // in doubt gets the placing instruction, for example "Place the pager and press Start
        // (Ctrl+1)". Anything else shows the box's own note.
        says = working    ? QString("Programming: leave the pager on the box")
               : box.out ? QString("Taken out: put it back to give it rows")
               : stopped ? note
               : box.phase == PlanRun::BoxPhase::WaitingForPager && !box.in_doubt
                   ? "Place the pager and " + tile_words.start(box_)
                   : note;
    }
    lblBoxOutcome_->setText(says);
    // This is cleared for idle phases, which stops show_overall from writing progress once a step
    // is over.
    step_ = step_of(box.phase);
    // A suspect stopped box gets the box note in the phase line, with an empty bar, in place of
    // progress.
    if (stopped && box.suspect) {
        // Pager after pager failed here: the box's cradle or cable.
        QString note = box_note(run, box_, tile_words);
        if (!note.isEmpty()) note[0] = note[0].toUpper();
        lblBoxPhase_->setText(note);
        pbBox_->setValue(0);
    } else if (!working) {
        lblBoxPhase_->setText(box.phase == PlanRun::BoxPhase::WaitingForPager ? "Waiting for a pager" : QString());
        // When idle, the bar is full only if the last attempt ended Done.
        pbBox_->setValue(box.last_end == AttemptEnd::Done ? 100 : 0);
    } else if (lblBoxPhase_->text().isEmpty() || !lblBoxPhase_->text().contains(step_)) {
        lblBoxPhase_->setText(QString("Busy: %1").arg(step_));
        pbBox_->setValue(0);
        lblBoxNote_->clear();
    }
    // A box that stopped by itself (silent, or failing pager after pager)
    // is started again once the technician has seen to it.
    const bool open = !run.closing() && !run.finished();
    // Start works for a waiting box that is not taken out, or for a stopped box that is not out,
    // while the run is open.
    cmdStartBox_->setEnabled((box.phase == PlanRun::BoxPhase::WaitingForPager && !box.out) ||
                             (stopped && !box.out && open));
    // One button serves both ways. The owner of out_clicked tells which from the box's state.
    cmdTakeOut_->setText(stopped ? "Put Back" : "Take Out");
    cmdTakeOut_->setEnabled(open);
    show_counts(run);
}

void BoxTile::show_counts(const PlanRun& run) {
    QString counts = box_counts_note(run, box_);
    if (!counts.isEmpty()) counts[0] = counts[0].toUpper();
    lblBoxCounts_->setText(counts);
}

// CRLF pairs become spaces, so a message keeps to one line. A lone newline is kept.
void BoxTile::show_message(const QString& text) { lblBoxNote_->setText(QString(text).replace("\r\n", " ")); }

void BoxTile::show_overall(const OverallProgress& overall) {
    // Ignores progress while the box is idle, or when no step has been set on it.
    if (step_.isEmpty()) return;
    lblBoxPhase_->setText(overall_words(step_, overall));
    // The fraction done becomes a percent capped at 99 (0.456 gives 45). Only overall.finished
    // shows 100.
    pbBox_->setValue(overall.finished ? 100 : std::min(99, int(overall.done * 100)));
}

}  // namespace vx
