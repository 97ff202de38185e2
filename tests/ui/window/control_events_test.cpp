// SPDX-License-Identifier: GPL-3.0-or-later
// LostFocus as the editors rely on it: a refusing field takes the focus back
// without setting off the check of the control the user had moved to.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/widgets/control_events.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

TEST(LostFocus, TwoRefusingFieldsDoNotTakeTheFocusFromEachOtherForEver) {
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    auto* c = new QLineEdit(&window);
    int checks_a = 0, checks_b = 0, checks_c = 0;
    // a and b refuse whatever they hold and keep the focus; c accepts.
    events::on_lost_focus(a, [&] {
        ++checks_a;
        a->setFocus(Qt::OtherFocusReason);
    });
    events::on_lost_focus(b, [&] {
        ++checks_b;
        b->setFocus(Qt::OtherFocusReason);
    });
    events::on_lost_focus(c, [&] { ++checks_c; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    a->setFocus(Qt::OtherFocusReason);
    b->setFocus(Qt::MouseFocusReason);  // the user clicks b: a refuses
    EXPECT_EQ(checks_a, 1);
    EXPECT_EQ(checks_b, 0);  // b only had the focus for a moment
    EXPECT_TRUE(a->hasFocus());

    // Later moves are checked as before; c, too, only had it for a moment.
    c->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(checks_a, 2);
    EXPECT_EQ(checks_c, 0);
    EXPECT_TRUE(a->hasFocus());
}

TEST(LostFocus, AnErasedImageDoesNotTrapTheUserBetweenTwoRefusedFields) {
    StartedWindow w;
    // Erased relay time and frequency: both boxes show values their checks
    // refuse.
    w.image()[0xD81] = w.image()[0xD82] = 0xFF;
    w.form().init_ctl();
    w.type_into("txtFreq", "1");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    ASSERT_TRUE(w.edit("txtFreq")->hasFocus());
    w.focus("txtRlyTM");
    // One more frequency warning, and the focus stays in the frequency box.
    EXPECT_EQ(w.messages.shown.size(), 2u);
    EXPECT_EQ(w.messages.last(), w.messages.shown.front().text);
    EXPECT_TRUE(w.edit("txtFreq")->hasFocus());
}

}  // namespace
}  // namespace vx::test
