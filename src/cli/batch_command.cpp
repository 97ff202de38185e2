// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 batch: pagers programmed from a plan, one row each, on the boxes of
// the --port options. Each box's line on standard error says which row it
// takes and waits for its number key; what each pager came to, the totals
// and the pagers per hour follow.

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "link/plan_run.h"
#include "link/programmer.h"

namespace vx::cli {

namespace {

QString duration_text(qint64 ms) {
    const qint64 s = ms / 1000;
    return s >= 60 ? QString("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QChar('0'))
                   : QString("%1 s").arg(s);
}

/// What a box's line says when its state changes.
QString box_line(const PlanRun& run, int b, bool no_wait) {
    const PlanRun::Box& box = run.boxes()[size_t(b)];
    const QString who = run.programmer(b).port_name() + ": ";
    auto row_text = [&] {
        const PlanRow& row = run.plan().rows[size_t(box.row)];
        return QString("row %1 (%2)").arg(row.number).arg(row_summary(row));
    };
    const QString note = box.no_answer  ? "the box does not answer: " + box.last + "; "
                         : box.set_aside ? QString("set the failed pager aside; ")
                                         : QString();
    switch (box.phase) {
        case PlanRun::BoxPhase::WaitingForPager:
            return who + note + "next " + row_text() +
                   (no_wait ? QString() : QString(": place the pager and press %1").arg(b + 1));
        case PlanRun::BoxPhase::Writing: return who + "writing " + row_text();
        case PlanRun::BoxPhase::Verifying: return who + "verifying";
        case PlanRun::BoxPhase::Finished:
            return who + note +
                   (box.no_answer                        ? "it takes no more rows"
                    : run.closing() && run.left() > 0    ? "stopped"
                                                         : "no more rows");
        case PlanRun::BoxPhase::Idle: break;
    }
    return {};
}

}  // namespace

int batch(Invocation& in) {
    Terminal& t = in.context.terminal;
    const auto base_image = read_table(in, in.args[0], SizeRule::Refuse);
    if (!base_image) return file_failed;
    const Loaded opened = open_table_image(*base_image, start_document());
    tell(t, opened.notices);
    if (opened.frequency_refused) return file_failed;

    const QString plan_path = in.args[1];
    QFile file(plan_path);
    if (!file.open(QIODevice::ReadOnly)) {
        t.err("The plan [" + plan_path + "] could not be read: " + file.errorString() + "\n");
        return file_failed;
    }
    const auto read = read_plan(file.readAll(), opened.doc, PlanCheck{in.allow_repeats});
    if (const auto* bad = std::get_if<QStringList>(&read)) {
        t.err("The plan [" + plan_path + "] is refused; nothing was written:\n");
        for (const QString& why : *bad) t.err("  " + why + "\n");
        return file_failed;
    }
    const QString results = in.results.isEmpty() ? results_path_for(plan_path) : in.results;
    if (is_standard_output(results)) {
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
    // The record can be kept before any pager is programmed: without it a
    // batch run again would program finished rows a second time.
    const auto earlier = results_to_go_on_from(std::get<Plan>(read), opened.doc, results);
    if (const auto* why = std::get_if<QString>(&earlier)) {
        t.err(*why + "\n");
        return file_failed;
    }
    PlanRun::Options options;
    options.no_wait = in.no_wait;
    options.backup_pager = in.backup_pager;
    options.results_path = results;
    options.table_file = in.args[0];
    PlanRun run(std::get<Plan>(read), opened.doc, s.boxes(), options,
                std::get<std::vector<Attempt>>(earlier));
    const int before = run.done();
    if (before > 0) t.err(QString("%1 row(s) done before, from %2\n").arg(before).arg(results));

    QEventLoop loop;
    QObject::connect(&run, &PlanRun::box_changed, &loop, [&](int b) {
        const QString line = box_line(run, b, in.no_wait);
        if (!line.isEmpty()) t.err(line + "\n");
    });
    QObject::connect(&run, &PlanRun::attempt_ended, &loop, [&](int r, int, PlanRun::Ending ending) {
        const PlanRow& planned = run.plan().rows[size_t(r)];
        const QString row = QString("row %1").arg(planned.number) +
                            (planned.label.isEmpty() ? QString() : " (" + planned.label + ")");
        const QString& reason = run.rows()[size_t(r)].reason;
        switch (ending) {
            case PlanRun::Ending::Done: t.err(row + ": written and verified\n"); break;
            case PlanRun::Ending::Failed: t.err(row + ": failed: " + reason + "\n"); break;
            case PlanRun::Ending::CutOff: t.err(row + ": cut off: " + reason + "; it goes to the next pager\n"); break;
            case PlanRun::Ending::NoAnswer: break;  // the box's line says it
        }
    });
    QObject::connect(&run, &PlanRun::problem_found, &loop, [&] { t.err(run.problem() + "\n"); });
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

    t.err(QString("Done %1, failed %2, left %3 in %4 (%5 pagers per hour). Results: %6\n")
              .arg(run.done())
              .arg(run.failed())
              .arg(run.left())
              .arg(duration_text(run.elapsed_ms()))
              .arg(qRound(run.pagers_per_hour()))
              .arg(results));
    if (s.interrupted()) return s.interrupt_status();
    if (run.left() == 0) return success;
    // Rows left because no box answered: as for any command, the programmer.
    return run.no_box_answers() ? no_programmer : transfer_failed;
}

}  // namespace vx::cli
