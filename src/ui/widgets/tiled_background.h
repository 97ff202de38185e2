// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// picTabBack: the window's background, a picture tiled over the whole client
// area. Moving the mouse over it parks the keyboard focus on it, so that the
// entry field the user leaves checks and stores itself.

#include <QPixmap>
#include <QWidget>

namespace vx {

class TiledBackground : public QWidget {
    Q_OBJECT
public:
    explicit TiledBackground(QWidget* parent = nullptr);

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPixmap tile_;
};

}  // namespace vx
