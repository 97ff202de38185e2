// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capcodes given before as the programming logs in the user's data
// folder know them: every write that succeeded on a real box, its label
// and plan, from the current log and those kept from before a column was
// added. A rehearsal on a simulated box is left out.

#include <QString>

#include "core/plan/capcode_history.h"

namespace vx {

class FileLogHistory : public CapcodeHistory {
public:
    /// data_path: the user's data folder, where the logs are.
    explicit FileLogHistory(QString data_path) : data_path_(std::move(data_path)) {}
    std::variant<std::vector<GivenCapcode>, QString> given_except(const QString& record) override;

private:
    QString data_path_;
};

struct Plan;
struct Document;
struct PlanCheck;

/// Each capcode of the plan (its rows as the pagers will hold them, shared
/// capcodes left out) that was given to a pager before, naming the earlier
/// pager; the hint says how to give it again on purpose.
QStringList capcodes_given_before(const Plan& plan, const Document& base, const PlanCheck& check,
                                  const std::vector<GivenCapcode>& given, const QString& reuse_hint);

}  // namespace vx
