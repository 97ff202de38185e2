// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/plan_opening.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/files/batch_results.h"
#include "core/files/csv.h"
#include "core/files/table_file.h"
#include "core/loading.h"
#include "core/plan/file_store.h"
#include "store/server_store.h"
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

std::variant<Document, QString> open_base_bytes(const QByteArray& bytes) {
    if (bytes.size() != table_file_size)
        return QString("its base table is %1 bytes long; a table file has %2 bytes").arg(bytes.size()).arg(table_file_size);
    const ConfigImage image = image_from_table_bytes(bytes);
    if (!has_table_model(image)) return QString("its base table is not a VX420 table");
    const Loaded opened = open_table_image(image, start_document());
    if (opened.frequency_refused) return QString("its base table's frequency is refused");
    return opened.doc;
}

namespace {

/// The columns of a plan's header that are no settings: a plan pushed with
/// them kept them (--keep-column), and a station reads it so.
QStringList kept_columns(const QByteArray& csv) {
    QString text = QString::fromUtf8(csv);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QString header = text.section('\n', 0, 0).trimmed();
    const auto read = read_csv(header, delimiter_of(header));
    QStringList out;
    if (const auto* lines = std::get_if<std::vector<QStringList>>(&read); lines && !lines->empty())
        for (const QString& cell : lines->front()) {
            const QString name = cell.trimmed();
            if (!name.isEmpty() && name.compare("label", Qt::CaseInsensitive) != 0 && !find_field(name.toStdString()))
                out << name;
        }
    return out;
}

std::variant<OpenedPlan, PlanRefusal> open_server_plan_run(const PlanOpening& opening) {
    const ServerPlan& where = *opening.server;
    auto record = [](const StoreError& e) { return PlanRefusal{PlanRefusal::What::Record, {e.text}, e.kind}; };
    auto opened = ServerStore::open(where.conninfo, where.name);
    if (auto* e = std::get_if<StoreError>(&opened)) return record(*e);
    OpenedServerPlan& server = std::get<OpenedServerPlan>(opened);
    auto base = open_base_bytes(server.base_table);
    if (auto* why = std::get_if<QString>(&base))
        return PlanRefusal{PlanRefusal::What::Unreadable, {"The plan " + where.name + " on the server: " + *why}};
    // Checked whole when it was pushed (its shared capcodes and kept
    // columns named there); here it is only read again, byte for byte the
    // same.
    PlanCheck check;
    check.allow_repeats = true;
    check.keep_columns = kept_columns(server.plan_csv);
    auto read = read_plan(server.plan_csv, std::get<Document>(base), check);
    if (auto* bad = std::get_if<QStringList>(&read)) return PlanRefusal{PlanRefusal::What::Refused, *bad};
    Plan& plan = std::get<Plan>(read);
    if (auto misfit = server.store->check_rows(plan)) return record(*misfit);

    OpenedPlan out;
    out.base = std::get<Document>(base);
    out.results_path = "plan " + where.name + " on the plan server";
    out.server_plan_id = server.store->plan_id();
    out.station = server.store->login();
    PlanRun::Options options = opening.options;
    options.plan_name = where.name;
    options.record = out.results_path;
    options.log = server.store->log();
    // Renewed well before it runs out, while a pager is in work and while a
    // box waits for its pager.
    options.renew_ms = std::max(250, server.store->lease_seconds() * 1000 / 4);
    options.shared = true;
    std::shared_ptr<PlanStore> kept = std::move(server.store);
    out.run = std::make_unique<PlanRun>(std::move(plan), out.base, std::move(kept), opening.boxes, options);
    out.done_before = out.run->done();
    return out;
}

}  // namespace

std::variant<OpenedPlan, PlanRefusal> open_plan_run(const PlanOpening& opening) {
    if (opening.server) return open_server_plan_run(opening);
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
    opened.base = opening.base;
    return opened;
}

}  // namespace vx
