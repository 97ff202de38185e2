/*
 * Builds two frameless, fixed-size windows by hand: an about dialog whose OK button accepts and
 * whose corner close control rejects, and a splash that shows the wait cursor from construction
 * until it is closed or destroyed. Both draw the same diagonal blue gradient with a one-pixel
 * border. Both make their labels through one helper that sets size, weight and white text, and
 * both centre themselves on the primary screen once built. The splash sets up two single-shot 500
 * ms timers and starts only the first; StartUp connects their timeouts.
 */
#include "main_window/about_window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "image/default_tables.h"
#include "widgets/ncommand.h"

namespace vx {

namespace {

QString model() { return QString::fromLatin1(model_name.data(), int(model_name.size())); }

// The stretched background picture of both windows: a deep blue gradient.
void paint_background(QWidget* w) {
    QPainter p(w);
    QLinearGradient g(0, 0, w->width(), w->height());
    g.setColorAt(0, QColor(20, 45, 95));
    g.setColorAt(1, QColor(60, 110, 170));
    p.fillRect(w->rect(), g);
    p.setPen(QColor(150, 180, 220));
    // Pulled in by one pixel on the right and bottom so the 1-pixel border stays inside: for a
    // 500-wide window the edges fall on x = 0 and x = 499.
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

QLabel* text(QWidget* parent, const char* name, const QString& s, QRect at, int point_size,
             bool bold = false) {
    auto* l = new QLabel(s, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    QFont f = l->font();
    f.setPointSize(point_size);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet("color: white; background: transparent;");
    return l;
}

void centre_on_screen(QWidget* w) {
    // With no primary screen the window stays where it is. QRect's centre rounds down, so for
    // 500x300 it is (249,149), and that point is put on the screen's available centre.
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

}  // namespace

// 7500 x 4500 twips.
FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("frmAbout");
    setFixedSize(500, 300);
    text(this, "lblHeading", "About", {20, 14, 200, 30}, 16, true);
    text(this, "lblTitle", model() + " Pager Programmer", {20, 70, 460, 30}, 14, true);
    text(this, "lblVersion", "Version 1.08(2012.12.22)", {20, 110, 460, 22}, 10);
    text(this, "lblNote1", " This program can be used for", {20, 150, 460, 22}, 10);
    text(this, "lblNote2", "  model VX420", {20, 172, 460, 22}, 10);
    auto* ok = new Ncommand(this);
    ok->setObjectName("Ncommand1");
    ok->setCaption("OK");
    ok->setGeometry(380, 240, 96, 34);
    connect(ok, &Ncommand::Click, this, &QDialog::accept);
    auto* close = new Close(this);
    close->setObjectName("Close1");
    close->move(width() - Close::width_px - 8, 8);
    connect(close, &Close::Click, this, &QDialog::reject);
    centre_on_screen(this);
}

void FrmAbout::paintEvent(QPaintEvent*) { paint_background(this); }

// 5475 x 3195 twips.
FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName("frmSplash");
    setFixedSize(365, 213);
    text(this, "lblProductName", model() + " Programmer", {20, 50, 330, 36}, 18, true);
    text(this, "lblPlatform", "for Win 95/98/Me/NT/2000/XP Version 1.08", {20, 150, 330, 22}, 9);
    timer1_.setObjectName("Timer1");
    timer2_.setObjectName("Timer2");
    timer1_.setInterval(500);
    timer2_.setInterval(500);
    timer1_.setSingleShot(true);
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setTimerType(Qt::PreciseTimer);
    timer2_.setSingleShot(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Records the push so that the destructor and closeEvent restore the cursor only once between
    // them.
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
    // Cleared so the destructor does not pop the cursor a second time.
    busy_cursor_ = false;
}

void FrmSplash::paintEvent(QPaintEvent*) { paint_background(this); }

}  // namespace vx
