// SPDX-License-Identifier: GPL-3.0-or-later
// Program From List on four boxes as it opens on a 1280 x 1024 screen at
// the scale factor this program runs with (CTest runs it at 1, 1.5 and 2):
// the whole dialog is on the screen, before Begin and while the boxes work,
// no control overlaps another or sticks out of what holds it, no text is
// cut off, and the tiles sit in a scroll area when they do not all fit.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "link/frame.h"
#include "support/list_rig.h"
#include "ui/widgets/program_look.h"

namespace vx::test {
namespace {

/// The dialog's own controls that are shown (Qt's inner parts left out).
QList<QWidget*> shown_controls(QWidget* dialog) {
    QList<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && w->isVisibleTo(dialog)) out << w;
    return out;
}

/// Whether w lies inside a scroll area's content, which may be larger than
/// what shows of it.
bool scrolled(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p)) return true;
    return false;
}

/// What is wrong with a control: its place in what holds it, its text.
QStringList faults_of(QWidget* w) {
    QStringList out;
    const QString name = w->objectName();
    QWidget* parent = w->parentWidget();
    if (!(scrolled(w) && name == "wgtTiles") && !parent->rect().contains(w->geometry()))
        out << name + " sticks out of " + parent->objectName();
    if (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height())
        out << QString("%1 is squeezed: %2x%3 for %4x%5")
                   .arg(name)
                   .arg(w->width())
                   .arg(w->height())
                   .arg(w->minimumSizeHint().width())
                   .arg(w->minimumSizeHint().height());
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
        const QRect r = l->contentsRect();
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height())
                out << QString("%1 cuts its text off: %2 pixels high in %3").arg(name).arg(l->heightForWidth(l->width())).arg(l->height());
        } else if (l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, l->text()).width() > r.width()) {
            out << name + " cuts its text off";
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            out << name + " cuts its caption off";
    }
    if (auto* g = qobject_cast<QGroupBox*>(w); g && g->fontMetrics().horizontalAdvance(g->title()) > g->width())
        out << name + " cuts its title off";
    return out;
}

QStringList overlaps(const QList<QWidget*>& controls) {
    QStringList out;
    for (QWidget* a : controls)
        for (QWidget* b : controls)
            if (a != b && a->parentWidget() == b->parentWidget() && a->objectName() < b->objectName() &&
                a->geometry().intersects(b->geometry()))
                out << a->objectName() + " overlaps " + b->objectName();
    return out;
}

/// The dialog's faults as it shows now: off the screen, overlapping, cut off.
QStringList dialog_faults(QWidget* dialog) {
    QStringList out;
    const QRect screen = dialog->screen()->availableGeometry();
    if (!screen.contains(dialog->frameGeometry()))
        out << QString("the dialog (%1x%2 at %3,%4) is not all on the %5x%6 screen")
                   .arg(dialog->frameGeometry().width())
                   .arg(dialog->frameGeometry().height())
                   .arg(dialog->frameGeometry().x())
                   .arg(dialog->frameGeometry().y())
                   .arg(screen.width())
                   .arg(screen.height());
    const QList<QWidget*> controls = shown_controls(dialog);
    for (QWidget* w : controls) {
        out << faults_of(w);
        // What does not scroll is all on the screen.
        if (!scrolled(w) && !screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
            out << w->objectName() + " is off the screen";
    }
    out << overlaps(controls);
    return out;
}

class ProgramListFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apply_program_look(); }
};

TEST_F(ProgramListFit, TheDialogOnFourBoxesIsAllOnTheScreen) {
    ListRig r(4);
    r.form().fit_to_screen();
    // A plan whose labels and capcodes fill the tiles' lines.
    put_file(r.plan_path,
             "label,capcode.1.address,capcode.2.address,capcode.2.enabled\n"
             "Ward 5 nurse on the night shift,1200301,1200900,on\nWard 5 doctor,1200302,1200900,on\n"
             "Ward 6 nurse,1200303,1200901,on\nWard 6 doctor,1200304,1200901,on\nFront desk,1200305,1200902,on\n"
             "Porter,1200306,1200902,on\n");
    r.sim(3).add_fault({SimAnswer::WrongAck, read_block.command, 4, 1});
    ProgramListDialog& d = r.open();
    r.in_dialog<QCheckBox>("chkAllowRepeats")->setChecked(true);
    QApplication::processEvents();
    QStringList faults = dialog_faults(&d);
    EXPECT_TRUE(faults.isEmpty()) << "before Begin:\n" << faults.join("\n").toStdString();

    // Passed, failed, busy and waiting boxes at once.
    r.click("cmdBegin");
    ASSERT_TRUE(d.run()) << r.messages.texts().join("\n").toStdString();
    r.start(0);
    r.start(2);
    ASSERT_TRUE(r.wait_for_end_of(0));
    ASSERT_TRUE(r.wait_for_end_of(2));
    // Looked at while box 2 writes, held at a step of its write, once the
    // dialog has laid out what it shows then.
    bool looked = false;
    r.pump.on_events = [&] {
        if (looked || !r.tile("lblBoxPhase", 1).contains("% of the write")) return;
        looked = true;
        QApplication::processEvents();
        EXPECT_EQ(r.tile_state(0), "passed");
        EXPECT_EQ(r.tile_state(1), "busy");
        EXPECT_EQ(r.tile_state(2), "failed");
        EXPECT_EQ(r.tile_state(3), "waiting");
        faults = dialog_faults(&d);
        QTimer::singleShot(0, [&] { r.pump.on_events = nullptr; });
    };
    r.start(1);
    ASSERT_TRUE(r.wait_for([&] { return r.run().boxes()[1].last_end.has_value(); }));
    ASSERT_TRUE(looked);
    EXPECT_TRUE(faults.isEmpty()) << "while the boxes work:\n" << faults.join("\n").toStdString();
}

}  // namespace
}  // namespace vx::test
