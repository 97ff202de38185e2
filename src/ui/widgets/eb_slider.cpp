// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/eb_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vx {

EBSlider::EBSlider(QWidget* parent) : QWidget(parent), thumb_(new QFrame(this)) {
    slider_color_ = palette().color(QPalette::Button);
    thumb_->setObjectName("picSlider");
    thumb_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    thumb_->setLineWidth(2);
    thumb_->setAutoFillBackground(true);
    thumb_->installEventFilter(this);
    setSliderColor(slider_color_);
    setMinimumHeight(8);
}

void EBSlider::setMin(int v) {
    if (v > max_) return;
    min_ = v;
    if (value_ < min_) value_ = min_;
    place_thumb();
}

void EBSlider::setMax(int v) {
    if (v <= min_) return;
    max_ = v;
    if (value_ > max_) value_ = max_;
    place_thumb();
}

void EBSlider::setValue(int v) {
    value_ = std::clamp(v, min_, max_);
    place_thumb();
    emit Changed();
}

void EBSlider::setSliderWidth(int twips) {
    const int along = orientation_ == 0 ? width_twips() : height() * twips_per_pixel;
    if (twips >= along && along > 0) return;
    slider_width_ = twips;
    layout_thumb();
}

void EBSlider::setSliderColor(const QColor& c) {
    slider_color_ = c;
    QPalette p = thumb_->palette();
    p.setColor(QPalette::Window, c);
    thumb_->setPalette(p);
    thumb_->update();
}

void EBSlider::setBorderStyle(int style) {
    border_style_ = style;
    update();
}

void EBSlider::setOrientation(int o) {
    orientation_ = o;
    setSliderWidth(slider_width_);
    update();
}

// The thumb's left edge (twips) follows the value; with Max = Min there is
// no scale and the thumb stays where it is.
void EBSlider::place_thumb() {
    if (max_ == min_) return;
    const double left = (value_ - min_) * (double(width_twips() - slider_width_) / (max_ - min_));
    thumb_->move(int(left / twips_per_pixel), 0);
}

void EBSlider::layout_thumb() {
    thumb_->setGeometry(thumb_->x(), 0, std::max(1, slider_width_ / twips_per_pixel),
                        std::max(1, height() - 1));
    place_thumb();
}

void EBSlider::resizeEvent(QResizeEvent*) {
    layout_thumb();
    update();
}

void EBSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width() - 1, y = (height() - 1) / 2;
    // The groove: a two-pixel shadow line under a one-pixel highlight line.
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    p.drawLine(1, y, w - 1, y);
    p.setPen(QPen(palette().color(QPalette::Light), 1));
    p.drawLine(1, y + 1, w - 1, y + 1);
    if (border_style_ != 0) {
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(0, 0, w, height() - 1);
    }
}

// Moves the thumb to p (twips, not yet snapped) and takes the value from the
// thumb's place: the nearest whole value, halves to even, the scale taken in
// single precision as the original control did.
void EBSlider::position_at(double p_twips) {
    const long raw = std::lround(p_twips);
    long p = raw / twips_per_pixel;  // integer division toward zero
    p = p < 0 ? 0 : p * twips_per_pixel;
    p = std::min<long>(p, width_twips() - slider_width_);
    if (p < 0) p = 0;
    thumb_->move(int(p / twips_per_pixel), 0);
    if (max_ != min_) {
        const float scale = float(width_twips() - slider_width_) / float(max_ - min_);
        const double v = std::nearbyint(double(p) / scale + min_);  // default rounding: to even
        value_ = std::clamp(int(v), min_, max_);
    }
    emit Changed();
}

void EBSlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const double x = e->position().x() * twips_per_pixel;
    position_at(x - slider_width_ / 2.0);
}

bool EBSlider::eventFilter(QObject* watched, QEvent* e) {
    // A press on the thumb only takes hold of it for dragging; left to
    // itself it would reach the track's handler and reposition the thumb.
    if (watched == thumb_ && e->type() == QEvent::MouseButtonPress) return true;
    if (watched == thumb_ && e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->buttons() & Qt::LeftButton) {
            const double x = m->position().x() * twips_per_pixel;
            position_at(thumb_->x() * twips_per_pixel + x - slider_width_ / 2.0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace vx
