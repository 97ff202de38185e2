// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole operation in words, beside a bar whose phases start again four
// or five times: "Bank 1 (1 of 2)  ·  37% of the write  ·  about 6 s left".
// The transfer dialog and the boxes' tiles of Program From List show it.

#include <QString>

#include "link/transfers.h"

namespace vx {

/// operation: what the whole is ("write", "verify").
QString overall_words(const QString& operation, const OverallProgress& overall);

}  // namespace vx
