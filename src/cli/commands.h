// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands, each a function of its parsed invocation.

#include <QString>
#include <QStringList>
#include <array>

#include "cli/cli.h"
#include "link/link_state.h"

namespace vx::cli {

/// A command as it was called.
struct Invocation {
    Invocation(Context& c, QStringList positional) : context(c), args(std::move(positional)) {}

    Context& context;
    QStringList args;  ///< the positional arguments
    QStringList ports;  ///< --port, once or (where a command can use several boxes) more
    QString output;    ///< -o / --output
    bool json = false, quiet = false, yes = false, repeat = false;
    /// --backup-pager: keep what the pager held before each write.
    bool backup_pager = false;
    /// batch: --no-wait, --allow-repeats, --results.
    bool no_wait = false, allow_repeats = false;
    QString results;
    /// batch --give-up: plan rows in doubt whose pagers were set aside.
    QList<int> give_up;
    /// batch, plan push --shared: capcode settings meant for every pager;
    /// --keep-column: columns that are no settings, kept for the results.
    QStringList shared, keep_columns;
    /// batch --redo: done rows whose pagers are replaced; --verify-again:
    /// each pager verified after its write; --reuse-capcodes: capcodes the
    /// log shows given before may be given again.
    QList<int> redo;
    bool verify_again = false, reuse_capcodes = false;
    /// simulate: how the simulated box behaves.
    struct {
        bool paced = false;
        int silent_after = -1, nak_write = 0, bad_byte = -1;
    } sim;
    /// --increase: which capcodes the repeated write raises (1 and 2).
    std::array<bool, 2> increase{true, false};
    LinkOptions link_options;
    /// A plan server: --db (a libpq connection string), --plan or --name
    /// (the plan's name there), --lease, --row, --as, --watch.
    QString db, plan_name;
    int lease_seconds = 120;
    int row = 0;
    QString settle_as;
    bool watch = false;
};

int ports(Invocation& in);
int info(Invocation& in);
int read(Invocation& in);
int write(Invocation& in);
int verify(Invocation& in);
int batch(Invocation& in);
int show(Invocation& in);
int diff(Invocation& in);
int export_settings(Invocation& in);
int import_settings(Invocation& in);
int fields(Invocation& in);
int db_init(Invocation& in);
int plan_push(Invocation& in);
int plan_status(Invocation& in);
int plan_settle(Invocation& in);
int plan_export(Invocation& in);
int simulate(Invocation& in);
int plan_check(Invocation& in);
int plan_report(Invocation& in);

}  // namespace vx::cli
