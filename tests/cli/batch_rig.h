// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// vx420 batch in the test's own process: a plan of ten pagers (capcodes
// 1200301 ... 1200310) over the start-up table, and two simulated boxes,
// SIM1 and SIM2, each with a factory pager.

#include <QObject>
#include <vector>

#include "cli_fixture.h"
#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "link/programmer.h"
#include "support/csv.h"
#include "support/files.h"

namespace vx::test {

inline bool done_pager(const Outcome& o) {
    return o.kind == OperationKind::PlanRow && o.plan && o.plan->end == AttemptEnd::Done;
}

struct BatchRig : CliRig {
    BatchRig() {
        options.simulators = 2;
        for (const char* name : {"SIM1", "SIM2"}) boxes.simulator(name).load_pager(start_document().image);
        put_file(file("base.tbl"), bytes_of(start_document().image));
        QByteArray plan = "label,capcode.1.address\n";
        for (int i = 1; i <= 10; ++i) plan += QString("Pager %1,%2\n").arg(i).arg(1200300 + i).toUtf8();
        put_file(file("plan.csv"), plan);
        // What each box's pager holds whenever a pager of the plan was
        // written and verified.
        for (const char* name : {"SIM1", "SIM2"}) {
            const QString port = name;
            QObject::connect(&boxes.programmer(port), &Programmer::finished, &here, [this, port](const Outcome& o) {
                if (!done_pager(o)) return;
                ConfigImage pager;
                pager.copy_in(0, boxes.simulator(port).bank(0));
                verified.push_back(capcode_in_slot(pager, 0));
            });
        }
    }
    int batch(QStringList more = {}) {
        return run(QStringList{"batch", file("base.tbl"), file("plan.csv"), "--port", "SIM1", "--port", "SIM2"} + more);
    }
    std::vector<Attempt> attempts() const {
        return std::get<std::vector<Attempt>>(read_results(file("plan.results.csv")));
    }
    std::vector<QStringList> log() const {
        return parse_csv(QString::fromUtf8(file_content(file("data/programming-log.csv"))));
    }
    QObject here;
    std::vector<uint32_t> verified;
};


}  // namespace vx::test
