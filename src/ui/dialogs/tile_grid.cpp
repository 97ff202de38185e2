// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/tile_grid.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <algorithm>

namespace vx {

TileGrid::TileGrid(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_ = new QWidget(this);
    content_->setObjectName("wgtTiles");
    grid_ = new QGridLayout(content_);
    grid_->setContentsMargins(0, 0, 0, 0);
    setWidget(content_);
}

void TileGrid::add_tile(QWidget* tile) {
    tiles_.push_back(tile);
    columns_ = 0;
    arrange();
    // A layout shows a widget it takes only once the event loop turns; a
    // tile (and its Start key) is there from the moment its box joins.
    tile->show();
}

int TileGrid::wanted_height() const {
    // The tiles' texts wrap: their height follows the width they get.
    const int width = viewport()->width();
    return content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
}

void TileGrid::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    arrange();
}

void TileGrid::arrange() {
    if (tiles_.empty()) return;
    int widest = 0;
    for (QWidget* t : tiles_) widest = std::max(widest, t->minimumSizeHint().width());
    const int room = viewport()->width();
    const int spacing = std::max(0, grid_->horizontalSpacing());
    const int fit = std::clamp((room + spacing) / std::max(1, widest + spacing), 1, int(tiles_.size()));
    if (fit == columns_) return;
    columns_ = fit;
    for (QWidget* t : tiles_) grid_->removeWidget(t);
    for (size_t i = 0; i < tiles_.size(); ++i) grid_->addWidget(tiles_[i], int(i) / fit, int(i) % fit);
    for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, c < fit ? 1 : 0);
}

}  // namespace vx
