// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of a plan's batch: one row per attempt to program a pager,
// kept beside the plan (PLAN.results.csv) and saved whole after every
// change, so that a batch killed at any moment never loses or spoils the
// record of a finished pager. Running the plan again reads it back: a row
// whose pager was written and verified is never programmed again; a row
// whose attempt failed or was cut off is programmed on the next pager.
//
// A record that cannot be read exactly is refused as it is and never
// rewritten: a finished row read as anything else would go to a second
// pager.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace vx {

struct Attempt {
    /// Started: the write began and its end is not (yet) recorded.
    /// Failed: the pager failed (it is set aside). Interrupted: a stop cut
    /// the attempt off; NoAnswer: the box did not answer (no byte reached
    /// the pager). Held, NotHeld and SetAside end an attempt left in doubt:
    /// its pager was read back and held the row (it was written again, in
    /// the next attempt), held none of it, or was set aside unread.
    /// Replaced: a done pager replaced by another one (a redo).
    enum class Status { Started, Done, Failed, Held, NotHeld, SetAside, Interrupted, NoAnswer, Replaced };
    /// The plan row: its row in the spreadsheet (the header is row 1).
    int plan_row = 0;
    QString label;
    QString port;
    QDateTime start, end;
    Status status = Status::Started;
    /// What the user was told ("Transmit Success! | Verify Success!").
    QString result;
    /// The capcodes written ("1:1200301 2:1200900").
    QString capcodes;
    QString backup_file;
    /// The base table the row was written over: its name and the SHA-256
    /// of its bytes as written (hexadecimal).
    QString base_table, base_sha256;
    /// The row's values of the plan's kept columns.
    QStringList kept;
};

/// The results file's word for a status ("done", "set aside").
QString status_word(Attempt::Status status);

/// The results file's columns, its header row (before the kept columns).
const QStringList& result_columns();

/// PLAN.results.csv beside PLAN.csv.
QString results_path_for(const QString& plan_path);

/// What a results file holds.
struct Results {
    std::vector<Attempt> attempts;
    /// The plan's kept columns, after the results' own.
    QStringList kept_columns;
    /// Kept before rows were named by their row in the spreadsheet: each
    /// plan_row counts the plan's lines under the header instead.
    bool old_numbering = false;
};

/// What a results file holds (nothing when it does not exist), or why it
/// cannot be read exactly (naming the line).
std::variant<Results, QString> read_results_file(const QString& path);
/// The attempts alone.
std::variant<std::vector<Attempt>, QString> read_results(const QString& path);
/// Saves the attempts whole; why they could not be saved, or nothing.
std::optional<QString> write_results(const QString& path, const std::vector<Attempt>& attempts,
                                     const QStringList& kept_columns = {});

/// The plan rows whose pager was written and verified.
std::vector<int> done_rows(const std::vector<Attempt>& attempts);

struct Plan;
struct Document;
/// Why earlier results do not belong to this plan on this base, or nothing.
/// A resumed plan skips the rows its results call done, by number: a plan
/// edited since (a row inserted, moved or removed, or its capcodes changed)
/// would skip the wrong pagers and give one capcode twice. A done row must
/// still be there, under its label, giving the capcodes its pager got; and
/// the rows were written over the same base.
std::optional<QString> results_misfit(const Plan& plan, const Document& base, const QString& base_name,
                                      const std::vector<Attempt>& attempts, const QString& results_path);

/// The SHA-256 of a base as the plan's rows are written over it.
QString base_sha256(const Document& base);

}  // namespace vx
