// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAbout and frmSplash: the two borderless windows around the main window.

#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace vx {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    /// It takes the keyboard as it shows, OK first: Enter closes it.
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QWidget* ok_;
};

/// The splash: centred, on top, busy pointer until it closes. Timer1 runs
/// from the start; the main window starts Timer2 when it loads.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);
    ~FrmSplash() override;

    QTimer* Timer1() { return &timer1_; }
    QTimer* Timer2() { return &timer2_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    QTimer timer1_, timer2_;
    bool busy_cursor_ = false;
};

}  // namespace vx
