// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boxes' tiles side by side, as many to a line as the width leaves room
// for, in a scroll area once there are more than fit: at a large scale
// factor the dialog stays on the screen and each tile keeps its size.

#include <QScrollArea>
#include <vector>

class QGridLayout;

namespace vx {

class TileGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit TileGrid(QWidget* parent);

    void add_tile(QWidget* tile);
    /// Tiles to a line now.
    int columns() const { return columns_; }
    /// The height that shows every tile whole at the present width.
    int wanted_height() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();

    QWidget* content_;
    QGridLayout* grid_;
    std::vector<QWidget*> tiles_;
    int columns_ = 0;
};

}  // namespace vx
