// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/about_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "core/image/default_tables.h"
#include "ui/widgets/dialog_look.h"
#include "ui/widgets/ncommand.h"

namespace vx {

namespace {

// The text is built from model_name's data and size, so the name needs no terminating zero.
QString model() { return QString::fromLatin1(model_name.data(), int(model_name.size())); }

void centre_on_screen(QWidget* w) {
    // Uses the widget's current size, so it must be called after setFixedSize; the primary
    // screen's available area leaves out taskbars.
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

}  // namespace

// 7500 x 4500 twips.
FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("frmAbout");
    // At 15 twips per pixel, 7500 x 4500 twips gives 500 x 300 pixels.
    setFixedSize(500, 300);
    dialog_label(this, "lblHeading", "About", {20, 14, 200, 30}, 16, true);
    dialog_label(this, "lblTitle", model() + " Pager Programmer", {20, 70, 460, 30}, 14, true);
    dialog_label(this, "lblVersion", "Version 1.08(2012.12.22)", {20, 110, 460, 22}, 10);
    dialog_label(this, "lblNote1", " This program can be used for", {20, 150, 460, 22}, 10);
    dialog_label(this, "lblNote2", "  model VX420", {20, 172, 460, 22}, 10);
    auto* ok = new Ncommand(this);
    // Kept so that showEvent can hand the keyboard focus to OK.
    ok_ = ok;
    ok->setObjectName("Ncommand1");
    ok->setCaption("OK");
    ok->setGeometry(380, 240, 96, 34);
    connect(ok, &Ncommand::Click, this, &QDialog::accept);
    auto* close = new Close(this);
    close->setObjectName("Close1");
    // Placed 8 px in from the top-right corner, using the width fixed above.
    close->move(width() - Close::width_px - 8, 8);
    connect(close, &Close::Click, this, &QDialog::reject);
    centre_on_screen(this);
}

void FrmAbout::paintEvent(QPaintEvent*) { paint_dialog_background(this); }

void FrmAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A borderless window gets no activation from a window manager that
    // gives it only on a click on the frame.
    raise();
    // raise() first, so the window is on top when it takes activation.
    activateWindow();
    // The focus is set after activation, so OK holds it in the now active window.
    ok_->setFocus(Qt::ActiveWindowFocusReason);
}

void FrmAbout::keyPressEvent(QKeyEvent* e) {
    // OK is the program's own button, not a default push button: Enter is
    // taken here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return accept();
    // Other keys go to QDialog, which still turns Escape into reject.
    QDialog::keyPressEvent(e);
}

// 5475 x 3195 twips.
FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName("frmSplash");
    // 5475 / 15 = 365 and 3195 / 15 = 213 pixels.
    setFixedSize(365, 213);
    dialog_label(this, "lblProductName", model() + " Programmer", {20, 50, 330, 36}, 18, true);
    dialog_label(this, "lblPlatform", "for Win 95/98/Me/NT/2000/XP Version 1.08", {20, 150, 330, 22}, 9);
    timer1_.setObjectName("Timer1");
    timer2_.setObjectName("Timer2");
    timer1_.setInterval(500);
    timer2_.setInterval(500);
    // Both timers fire once, 500 ms after their start; only Timer1 is started here.
    timer1_.setSingleShot(true);
    // PreciseTimer keeps the 500 ms to the millisecond instead of the coarse timer's few percent
    // of slack.
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setTimerType(Qt::PreciseTimer);
    timer2_.setSingleShot(true);
    // The override cursor is pushed once; busy_cursor_ records that it is still pushed, so it is
    // popped at most once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_cursor_ = true;
    centre_on_screen(this);
    timer1_.start();
}

FrmSplash::~FrmSplash() {
    if (busy_cursor_) QApplication::restoreOverrideCursor();
}

void FrmSplash::closeEvent(QCloseEvent*) {
    // Closing the splash ends the busy pointer.
    if (busy_cursor_) QApplication::restoreOverrideCursor();
    // Cleared so that the destructor does not restore the cursor a second time after a close.
    busy_cursor_ = false;
}

void FrmSplash::paintEvent(QPaintEvent*) { paint_dialog_background(this); }

}  // namespace vx
