// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_opening.h"

#include <QFile>
#include <QFileInfo>

#include "core/files/batch_results.h"
#include "core/plan/file_store.h"
#include "core/plan/log_history.h"

namespace vx {

std::variant<Plan, PlanRefusal> read_plan_file(const QString& path, const Document& base, PlanCheck check) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlanRefusal{PlanRefusal::What::Unreadable,
                           {"The plan [" + path + "] could not be read: " + file.errorString()}};
    auto read = read_plan(file.readAll(), base, check);
    if (auto* bad = std::get_if<QStringList>(&read)) return PlanRefusal{PlanRefusal::What::Refused, *bad};
    return std::move(std::get<Plan>(read));
}

std::variant<OpenedPlan, PlanRefusal> open_plan_run(const PlanOpening& opening) {
    auto read = read_plan_file(opening.plan_path, opening.base, opening.check);
    if (auto* refusal = std::get_if<PlanRefusal>(&read)) return *refusal;
    Plan& plan = std::get<Plan>(read);
    OpenedPlan opened;
    opened.results_path =
        opening.results_path.isEmpty() ? results_path_for(opening.plan_path) : opening.results_path;
    // A capcode a pager got under another plan, or by a single write, rings
    // that pager too: looked up before the first pager of this plan.
    if (opening.history && !opening.reuse_capcodes && !opening.check.allow_repeats) {
        auto given = opening.history->given_except(opened.results_path);
        if (auto* why = std::get_if<QString>(&given)) return PlanRefusal{PlanRefusal::What::Record, {*why}};
        const QStringList before = capcodes_given_before(plan, opening.base, opening.check,
                                                         std::get<std::vector<GivenCapcode>>(given), opening.reuse_hint);
        if (!before.isEmpty()) return PlanRefusal{PlanRefusal::What::Given, before};
    }
    // The record can be kept, by this run alone, before any pager is
    // programmed: without it a run again would program finished rows a
    // second time.
    auto store = FileStore::open(plan, opening.base, opening.base_name, opened.results_path, opening.tries);
    if (auto* e = std::get_if<StoreError>(&store)) return PlanRefusal{PlanRefusal::What::Record, {e->text}, e->kind};
    std::shared_ptr<PlanStore> kept = std::move(std::get<std::unique_ptr<FileStore>>(store));
    PlanRun::Options options = opening.options;
    options.plan_name = QFileInfo(opening.plan_path).absoluteFilePath();
    options.record = QFileInfo(opened.results_path).absoluteFilePath();
    opened.run = std::make_unique<PlanRun>(std::move(plan), opening.base, std::move(kept), opening.boxes, options);
    opened.done_before = opened.run->done();
    return opened;
}

}  // namespace vx
