// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 batch: pagers programmed from a plan, one row each, on the boxes of
// the --port options. Each box's line on standard error says which row it
// takes and waits for its number key; what each pager came to, the totals
// and the pagers per hour follow.

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <map>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/plan/log_history.h"
#include "link/plan_notes.h"
#include "link/plan_opening.h"
#include "link/programmer.h"

namespace vx::cli {

namespace {

const NoteWords terminal_words{[](int b) { return QString("press %1").arg(b + 1); },
                               [](int row) { return QString("--give-up %1").arg(row); }};

int refused(Terminal& t, const PlanRefusal& r, const QString& plan_path) {
    if (r.what == PlanRefusal::What::Refused || r.what == PlanRefusal::What::Given) {
        t.err("The plan " + plan_path + " is refused" +
              (r.what == PlanRefusal::What::Given ? QString(": its capcodes were given to pagers before") : QString()) +
              "; nothing was written:\n");
        for (const QString& why : r.reasons) t.err("  " + why + "\n");
    } else {
        t.err(r.reasons.join("\n") + "\n");
    }
    return r.kind == StoreError::Kind::Unreachable ? no_programmer : file_failed;
}

/// The rows the technician names before the run: pagers of rows in doubt
/// set aside (--give-up), done rows' pagers replaced (--redo). False (told)
/// when a row is not as the option needs it.
bool settle_named_rows(Invocation& in, PlanRun& run) {
    Terminal& t = in.context.terminal;
    const struct {
        const char* option;
        const QList<int>& rows;
        StoreStatus (PlanRun::*act)(int);
        const char* told;
    } named[] = {
        {"--give-up", in.give_up, &PlanRun::give_up, ": its pager is set aside; the row goes to the next pager"},
        {"--redo", in.redo, &PlanRun::redo, ": its pager is replaced; the row goes to the next pager"},
    };
    for (const auto& n : named)
        for (int number : n.rows) {
            const auto& rows = run.plan().rows;
            const auto at = std::find_if(rows.begin(), rows.end(), [&](const PlanRow& r) { return r.number == number; });
            const auto why = at == rows.end()
                                 ? StoreStatus(StoreError{StoreError::Kind::Refused, QString("there is no row %1").arg(number)})
                                 : (run.*n.act)(int(at - rows.begin()));
            if (why) {
                t.err(QString("vx420 batch: %1 %2: ").arg(n.option).arg(number) + why->text + "\n");
                return false;
            }
            t.err(row_name(run, int(at - rows.begin())) + n.told + "\n");
        }
    return true;
}

/// On a terminal, the line under the others shows how far each busy box
/// is with its pager ("SIM1 45%  SIM2 80%").
class BoxProgress {
public:
    BoxProgress(Terminal& t, PlanRun& run) : t_(t), run_(run) {}
    ~BoxProgress() { t_.status({}); }
    void set(int box, int percent) {
        if (percents_[box] == percent) return;
        percents_[box] = percent;
        show();
    }
    void clear_box(int box) {
        if (percents_.erase(box)) show();
    }

private:
    void show() {
        QStringList parts;
        for (const auto& [box, percent] : percents_)
            parts << QString("%1 %2%").arg(run_.programmer(box).port_name()).arg(percent);
        t_.status(parts.join("  "));
    }
    Terminal& t_;
    PlanRun& run_;
    std::map<int, int> percents_;
};

}  // namespace

int batch(Invocation& in) {
    Terminal& t = in.context.terminal;
    // A plan on a server brings its own base; a plan file goes with one.
    const bool on_server = !in.db.isEmpty();
    if (on_server && in.plan_name.isEmpty()) {
        t.err("vx420 batch: --db goes with --plan NAME, the plan's name on the server\n");
        return usage_error;
    }
    std::optional<Document> base;
    if (!on_server) {
        base = open_document(in, in.args[0]);
        if (!base) return file_failed;
    }
    const QString plan_path = on_server ? in.plan_name : "[" + in.args[1] + "]";
    if (is_standard_output(in.results)) {
        t.err("vx420 batch: the results are saved again after every pager; give them a file with --results\n");
        return usage_error;
    }
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    // A waiting box is started by its number key: 1 to 9.
    if (!in.no_wait && s.boxes().size() > 9) {
        t.err("vx420 batch: at most 9 ports wait for their number key; with more, use --no-wait\n");
        return usage_error;
    }

    PlanOpening opening;
    if (on_server) {
        opening.server = ServerPlan{in.db, in.plan_name};
    } else {
        opening.plan_path = in.args[1];
        opening.results_path = in.results;
        opening.base = *base;
        opening.base_name = QFileInfo(in.args[0]).absoluteFilePath();
        opening.check.allow_repeats = in.allow_repeats;
        opening.check.shared = in.shared;
        opening.check.keep_columns = in.keep_columns;
        opening.options.table_file = in.args[0];
    }
    if (in.allow_repeats)
        t.err("--allow-repeats lifts every capcode check: two pagers may get one individual capcode. "
              "--shared capcode.N.address lifts it for one capcode meant for every pager.\n");
    opening.boxes = s.boxes();
    opening.options.no_wait = in.no_wait;
    opening.options.backup_pager = in.backup_pager;
    opening.options.verify_again = in.verify_again;
    FileLogHistory history(in.context.data_path);
    if (!on_server && !in.context.data_path.isEmpty()) opening.history = &history;
    opening.reuse_capcodes = in.reuse_capcodes;
    auto opening_result = open_plan_run(opening);
    if (const auto* refusal = std::get_if<PlanRefusal>(&opening_result)) return refused(t, *refusal, plan_path);
    OpenedPlan& plan = std::get<OpenedPlan>(opening_result);
    PlanRun& run = *plan.run;
    if (on_server)
        t.err(QString("Plan %1 on the plan server, as %2: %3 rows, %4 done before\n")
                  .arg(in.plan_name, plan.station)
                  .arg(run.plan().rows.size())
                  .arg(plan.done_before));
    else if (plan.done_before > 0)
        t.err(QString("%1 row(s) done before, from %2\n").arg(plan.done_before).arg(plan.results_path));
    if (!settle_named_rows(in, run)) return usage_error;
    for (const QString& note : in_doubt_notes(run, terminal_words)) t.err(note + "\n");

    QEventLoop loop;
    BoxProgress progress(t, run);
    auto line = [&](const QString& text) { t.err(text + "\n"); };
    for (int b = 0; b < int(run.boxes().size()); ++b)
        QObject::connect(&run.programmer(b), &Programmer::overall_changed, &loop,
                         [&progress, b](const OverallProgress& o) { progress.set(b, int(o.done * 100)); });
    QObject::connect(&run, &PlanRun::box_changed, &loop, [&](int b) {
        const PlanRun::BoxPhase phase = run.boxes()[size_t(b)].phase;
        if (phase != PlanRun::BoxPhase::Reading && phase != PlanRun::BoxPhase::Writing &&
            phase != PlanRun::BoxPhase::Verifying)
            progress.clear_box(b);
        const QString note = box_note(run, b, terminal_words);
        if (!note.isEmpty()) line(run.programmer(b).port_name() + ": " + note);
    });
    QObject::connect(&run, &PlanRun::attempt_ended, &loop, [&](int r, int, AttemptEnd ending) {
        const QString note = attempt_note(run, r, ending);
        if (!note.isEmpty()) line(note);
    });
    QObject::connect(&run, &PlanRun::problem_found, &loop, [&] { line(run.problem()); });
    QObject::connect(&run, &PlanRun::record_waits, &loop, [&](int b, const QString& why) {
        line(run.programmer(b).port_name() + ": " + row_name(run, run.boxes()[size_t(b)].row) +
             ": the pager is done with; its record waits for the plan server: " + why);
    });
    QObject::connect(&run, &PlanRun::run_finished, &loop, &QEventLoop::quit);
    // A box's number starts it; q, or the end of the input (no one is left
    // to start a box), lets the pagers on the boxes finish and ends.
    auto keys = [&] {
        t.read_keys(
            [&](QChar key) {
                if (key == 'q' || key == 'Q') run.close();
                else if (key.isDigit()) run.start_box(key.digitValue() - 1);
            },
            [&] { run.close(); });
    };
    // An interrupt stops the batch as it stops a single operation.
    QTimer interrupted;
    QObject::connect(&interrupted, &QTimer::timeout, &loop, [&] {
        if (s.interrupted()) run.stop();
    });
    interrupted.start(100);
    QTimer::singleShot(0, &loop, [&] {
        run.start();
        if (!in.no_wait) keys();
    });
    loop.exec();
    t.stop_keys();
    t.status({});

    t.err(totals_note(run) + (on_server ? ". Record: " : ". Results: ") + plan.results_path + "\n");
    if (s.interrupted()) return s.interrupt_status();
    if (const auto& failure = run.store_failure())
        return failure->kind == StoreError::Kind::Unreachable ? no_programmer : file_failed;
    if (run.left() == 0) return success;
    // Rows left because no box answered: as for any command, the programmer.
    return run.no_box_answers() ? no_programmer : transfer_failed;
}

}  // namespace vx::cli
