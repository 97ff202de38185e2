// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ncommand: a button drawn as a face picture (raised when released, sunken
// while pressed) with a centred caption in UpColor, DnColor while pressed,
// or light grey when disabled. Close: the borderless dialogs' close box,
// always 17 x 18 pixels (255 x 270 twips).

#include <QAbstractButton>
#include <QColor>

namespace vx {

class Ncommand : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(QColor UpColor READ UpColor WRITE setUpColor)
    Q_PROPERTY(QColor DnColor READ DnColor WRITE setDnColor)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)

public:
    explicit Ncommand(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& c);
    QColor UpColor() const { return up_color_; }
    void setUpColor(const QColor& c);
    QColor DnColor() const { return dn_color_; }
    void setDnColor(const QColor& c);

    /// The caption's colour as it is drawn now.
    QColor caption_color() const;
    /// The caption's top-left corner: centred, halves rounded up.
    QPoint caption_origin() const;

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor up_color_{255, 255, 255};
    QColor dn_color_{0, 0, 0};
};

class Close : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int width_px = 17, height_px = 18;
    explicit Close(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace vx
