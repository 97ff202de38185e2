// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace vx {

QSize fitted_client_size(QSize design, QSize room) {
    if (design.isEmpty() || (design.width() <= room.width() && design.height() <= room.height()))
        return design;
    const double s = std::max(0.0, std::min(double(room.width()) / design.width(),
                                            double(room.height()) / design.height()));
    return {int(std::floor(design.width() * s)), int(std::floor(design.height() * s))};
}

}  // namespace vx
