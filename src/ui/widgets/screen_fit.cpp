// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace vx {

QSize fitted_client_size(QSize design, QSize room) {
    // An empty design, or one that already fits both ways, comes back unchanged.
    if (design.isEmpty() || (design.width() <= room.width() && design.height() <= room.height()))
        return design;
    // One scale for both sides keeps the proportions: design 1000 x 800 in room 800 x 700 gives
    // min(0.8, 0.875) = 0.8, so 800 x 640; the max keeps a negative room from giving a negative
    // size.
    const double s = std::max(0.0, std::min(double(room.width()) / design.width(),
                                            double(room.height()) / design.height()));
    return {int(std::floor(design.width() * s)), int(std::floor(design.height() * s))};
}

void fit_window_to_screen(QWidget* w, QSize design, QWidget* anchor) {
    QScreen* screen = anchor ? anchor->screen() : w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The window system's frame, where it tells it before the window shows;
    // else a title bar's worth on top.
    if (!w->windowHandle()) (void)w->winId();
    QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    // The offscreen platform keeps zero margins; elsewhere an unknown frame is taken as two font
    // lines on top.
    if (frame.isNull() && !QGuiApplication::platformName().startsWith("offscreen"))
        frame = QMargins(0, w->fontMetrics().height() * 2, 0, 0);
    const QSize fits = room.size().shrunkBy(frame);
    // The design size is capped by the room, then raised to the minimum size hint, itself capped
    // by the room.
    const QSize size = design.boundedTo(fits).expandedTo(w->minimumSizeHint().boundedTo(fits));
    w->resize(size);
    const QPoint centre = anchor && anchor != w ? anchor->frameGeometry().center() : room.center();
    // The client area's left edge is clamped inside the room less the frame; the max keeps the
    // range valid when the window is wider than the room, pinning it to the left.
    const int x = std::clamp(centre.x() - size.width() / 2, room.left() + frame.left(),
                             std::max(room.left() + frame.left(), room.right() + 1 - frame.right() - size.width()));
    const int y = std::clamp(centre.y() - size.height() / 2, room.top() + frame.top(),
                             std::max(room.top() + frame.top(), room.bottom() + 1 - frame.bottom() - size.height()));
    // move takes the frame's top-left corner, so the frame margins are taken back off.
    w->move(x - frame.left(), y - frame.top());
}

}  // namespace vx
