// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ctlEBSlider: a slider with a movable thumb over a groove. Lengths follow the
// original control's twips (15 to a pixel): SliderWidth is the thumb's length
// in twips. Changed is raised after every assignment to Value, even of the
// value it already has, and after every mouse positioning.

#include <QColor>
#include <QFrame>
#include <QWidget>

namespace vx {

class EBSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY Changed)
    Q_PROPERTY(int SliderWidth READ SliderWidth WRITE setSliderWidth)
    Q_PROPERTY(QColor SliderColor READ SliderColor WRITE setSliderColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)

public:
    static constexpr int twips_per_pixel = 15;

    explicit EBSlider(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SliderWidth() const { return slider_width_; }
    QColor SliderColor() const { return slider_color_; }
    int BorderStyle() const { return border_style_; }
    int Orientation() const { return orientation_; }

    void setMin(int v);
    void setMax(int v);
    void setValue(int v);
    void setSliderWidth(int twips);
    void setSliderColor(const QColor& c);
    void setBorderStyle(int style);
    void setOrientation(int o);

    /// The thumb (for tests and for drawing).
    QFrame* thumb() const { return thumb_; }

signals:
    void Changed();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int width_twips() const { return width() * twips_per_pixel; }
    void place_thumb();
    void layout_thumb();
    void position_at(double p_twips);

    int min_ = 0, max_ = 100, value_ = 50;
    int slider_width_ = 315;
    QColor slider_color_;
    int border_style_ = 0;
    int orientation_ = 0;
    QFrame* thumb_;
};

}  // namespace vx
