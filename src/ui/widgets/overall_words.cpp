// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/overall_words.h"

#include <algorithm>
#include <cmath>

namespace vx {

QString overall_words(const QString& operation, const OverallProgress& o) {
    QString where = "Link test";
    if (o.bank >= 0) {
        where = QString("Bank %1").arg(o.bank);
        if (o.banks > 1 && o.bank_number > 0)
            where += QString(" (%1 of %2)").arg(o.bank_number).arg(o.banks);
        else if (o.banks > 1)
            where += " (backed up first)";  // read before the write erases it
    }
    // Whole only once the operation has ended: a box slower than planned
    // stays at 99% rather than saying it is done while it still works.
    const int percent = o.finished ? 100 : std::min(99, int(o.done * 100));
    QString text = QString("%1  \u00B7  %2% of the %3").arg(where).arg(percent).arg(operation);
    if (o.left_ms > 0) text += QString("  \u00B7  about %1 s left").arg(int(std::ceil(double(o.left_ms) / 1000.0)));
    return text;
}

}  // namespace vx
