// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/repeated_write.h"

#include "core/codings/capcode.h"

namespace vx {

QStringList RepeatedWrite::after_write(const Outcome& write, Document& doc) {
    // Only an outcome that reached the identity check changes rejected_. An earlier stop keeps the
    // last verdict, which then still blocks the raise below.
    if (write.pager_rejected) rejected_ = *write.pager_rejected;
    ++written_;
    if (!write.ok()) ++failed_;
    QStringList told;
    if (rejected_) return told;
    for (int slot : {0, 1})
        if (increase_[size_t(slot)])
            if (auto refused = raise_capcode(doc.image, slot)) told << QString::fromStdString(*refused);
    return told;
}

}  // namespace vx
