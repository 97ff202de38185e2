// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capcodes given to pagers before, as a programming log knows them: a
// plan's capcodes are looked up here before it starts, so that a capcode
// written to a pager under another plan, or by a single write, is not
// given to a second pager without a word. A rehearsal on simulated boxes
// is no pager and is not looked at.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace vx {

/// One capcode written to a pager.
struct GivenCapcode {
    uint32_t capcode = 0;
    QDateTime when;
    /// The pager's label and the plan it was programmed under (empty for a
    /// single write).
    QString label;
    QString plan;
    QString port;
};

class CapcodeHistory {
public:
    virtual ~CapcodeHistory() = default;
    /// Every capcode written and verified on a real box (a write that
    /// succeeded), except those of the record `record` (this plan's own
    /// earlier attempts: its results file, or its plan on a server); or why
    /// the log could not be read.
    virtual std::variant<std::vector<GivenCapcode>, QString> given_except(const QString& record) = 0;
};

}  // namespace vx
