// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/tiled_background.h"

#include <QPainter>

namespace vx {

namespace {
// A 32 by 32 fill with thin lines: the darker ones at y 0, 4, ..., 28 and the lighter ones at y 2,
// 6, ..., 30.
QPixmap make_tile() {
    // A quiet brushed-steel tile.
    QPixmap tile(32, 32);
    tile.fill(QColor(214, 222, 232));
    QPainter p(&tile);
    p.setPen(QColor(206, 215, 226));
    for (int y = 0; y < 32; y += 4) p.drawLine(0, y, 31, y);
    p.setPen(QColor(222, 229, 238));
    for (int y = 2; y < 32; y += 4) p.drawLine(0, y, 31, y);
    return tile;
}
}  // namespace

TiledBackground::TiledBackground(QWidget* parent) : QWidget(parent), tile_(make_tile()) {
    setFocusPolicy(Qt::ClickFocus);
    // Mouse tracking delivers moves with no button held, so simply passing over the background
    // takes the focus.
    setMouseTracking(true);
}

void TiledBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), tile_);
}

void TiledBackground::mouseMoveEvent(QMouseEvent*) {
    // Takes the focus only when it lacks it, so repeated moves do not raise focus events again.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

// Form1 scales its controls on this signal.
void TiledBackground::resizeEvent(QResizeEvent*) { emit resized(); }

}  // namespace vx
