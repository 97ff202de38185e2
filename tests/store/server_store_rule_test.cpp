// SPDX-License-Identifier: GPL-3.0-or-later
// The row rule of every plan store, kept by the plan server: the same table
// of attempts and outcomes as the results file's, run against a real
// server. A killed run is a station whose connections closed without a
// word and whose leases ran out.

#include <gtest/gtest.h>

#include <stdexcept>

#include "store/plan_server.h"
#include "support/plan_store_rule.h"

namespace vx::test {
namespace {

class ServerStoreRig : public StoreRig {
public:
    PlanStore& open(int rows, int tries) override {
        plan_ = server_.push("rule", rows, tries);
        return reopen();
    }
    PlanStore& after_kill() override {
        store_.reset();
        server_.lapse_leases(plan_);
        return reopen();
    }

private:
    PlanStore& reopen() {
        store_ = server_.open("rule", Logins::station);
        if (!store_) throw std::runtime_error("the plan could not be opened");
        return *store_;
    }

    PlanServer server_;
    qint64 plan_ = 0;
    std::unique_ptr<ServerStore> store_;
};

INSTANTIATE_TEST_SUITE_P(ServerStore, PlanStoreRule,
                         ::testing::Values(StoreRigMaker{"plan server",
                                                         [] { return std::make_unique<ServerStoreRig>(); }}));

}  // namespace
}  // namespace vx::test
