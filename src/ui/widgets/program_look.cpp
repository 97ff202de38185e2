// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace vx {

void apply_program_look() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Setting the application font here makes it the default for widgets created afterwards.
    QApplication::setFont(QFont("DejaVu Sans", 9));
}

}  // namespace vx
