// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 plan check and vx420 plan report: a plan checked as a batch would
// check it, without boxes; and the record of a plan's pagers, one line per
// pager that went out, for the customer.

#include <QFileInfo>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/files/batch_results.h"
#include "core/files/csv.h"
#include "core/files/data_folder.h"
#include "core/plan/log_history.h"
#include "link/plan_opening.h"

namespace vx::cli {

int plan_check(Invocation& in) {
    Terminal& t = in.context.terminal;
    const auto base = open_document(in, in.args[0]);
    if (!base) return file_failed;
    const QString plan_path = in.args[1];
    PlanCheck check;
    check.allow_repeats = in.allow_repeats;
    check.shared = in.shared;
    check.keep_columns = in.keep_columns;
    auto read = read_plan_file(plan_path, *base, check);
    if (const auto* refusal = std::get_if<PlanRefusal>(&read)) {
        if (refusal->what == PlanRefusal::What::Unreadable) {
            t.err(refusal->reasons.join("\n") + "\n");
            return file_failed;
        }
        t.err("The plan [" + plan_path + "] is refused:\n");
        for (const QString& why : refusal->reasons) t.err("  " + why + "\n");
        return file_failed;
    }
    const Plan& plan = std::get<Plan>(read);
    for (const QString& note : plan.notes) t.err(note + "\n");
    // What a batch would find before its first pager: capcodes given before,
    // and results that belong to another plan or base (looked at, not kept).
    const QString results = in.results.isEmpty() ? results_path_for(plan_path) : in.results;
    if (!in.reuse_capcodes && !in.allow_repeats && !in.context.data_path.isEmpty()) {
        FileLogHistory history(in.context.data_path);
        auto given = history.given_except(results);
        if (const auto* why = std::get_if<QString>(&given)) {
            t.err(*why + "\n");
            return file_failed;
        }
        const QStringList before = capcodes_given_before(plan, *base, check, std::get<std::vector<GivenCapcode>>(given),
                                                         "--reuse-capcodes to give it again on purpose");
        if (!before.isEmpty()) {
            t.err("The plan [" + plan_path + "] is refused: its capcodes were given to pagers before:\n");
            for (const QString& why : before) t.err("  " + why + "\n");
            return file_failed;
        }
    }
    auto kept = read_results(results);
    if (const auto* why = std::get_if<QString>(&kept)) {
        t.err(*why + "\n");
        return file_failed;
    }
    const auto& attempts = std::get<std::vector<Attempt>>(kept);
    if (const auto misfit = results_misfit(plan, *base, QFileInfo(in.args[0]).absoluteFilePath(), attempts, results)) {
        t.err(*misfit + "\n");
        return file_failed;
    }
    const size_t done = done_rows(attempts).size();
    t.out(QString("The plan [%1] can be programmed: %2 pager(s)%3.\n")
              .arg(plan_path)
              .arg(plan.rows.size())
              .arg(done ? QString(", %1 done before, from %2").arg(done).arg(results) : QString()));
    return success;
}

int plan_report(Invocation& in) {
    Terminal& t = in.context.terminal;
    auto read = read_results(in.args[0]);
    if (const auto* why = std::get_if<QString>(&read)) {
        t.err(*why + "\n");
        return file_failed;
    }
    // Each pager that went out with its row: written and read back, not
    // replaced since.
    QByteArray report = csv_row({"label", "capcodes", "date", "box", "result"});
    for (const Attempt& a : std::get<std::vector<Attempt>>(read))
        if (a.status == Attempt::Status::Done)
            report += csv_row({a.label, a.capcodes, log_time(a.end.isValid() ? a.end : a.start), a.port, a.result});
    return write_output(in, in.output.isEmpty() ? QString("-") : in.output, report) ? success : file_failed;
}

}  // namespace vx::cli
