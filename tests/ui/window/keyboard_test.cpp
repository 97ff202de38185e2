// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse: Alt and a letter open the menus, and Tab
// walks each page in reading order without ever leaving it.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "support/modal_dialogs.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

QMenu* menu(StartedWindow& w, const char* name) {
    return w.form().menuBar()->findChild<QMenu*>(name);
}

bool opens(StartedWindow& w, Qt::Key letter, const char* name) {
    QTest::keyClick(&w.form(), letter, Qt::AltModifier);
    return QTest::qWaitFor([&] { return menu(w, name)->isVisible(); }, 1000);
}

TEST(Keyboard, AltAndALetterOpenTheMenus) {
    {
        StartedWindow w;
        for (const char* name : {"mnuFile", "mnuPager", "mnuView", "mnuHelp"})
            EXPECT_FALSE(menu(w, name)->title().contains('&')) << name;
        EXPECT_TRUE(opens(w, Qt::Key_F, "mnuFile"));
    }
    {
        StartedWindow w;
        EXPECT_TRUE(opens(w, Qt::Key_V, "mnuView"));
    }
    {
        // The Pager menu stays shut while it is disabled.
        StartedWindow w;
        EXPECT_FALSE(opens(w, Qt::Key_P, "mnuPager"));
        w.form().set_pager_menu_enabled(true);
        EXPECT_TRUE(opens(w, Qt::Key_P, "mnuPager"));
    }
    {
        // About, from the keyboard alone.
        StartedWindow w;
        const auto about = when_shown("frmAbout", [](QDialog&) {});
        ASSERT_TRUE(opens(w, Qt::Key_H, "mnuHelp"));
        QMenu* help = menu(w, "mnuHelp");
        QTest::keyClick(help, Qt::Key_Down);
        QTest::keyClick(help, Qt::Key_Return);
        QTRY_VERIFY(*about);
    }
}

// Tab from the page's first control round the whole chain back to it.
QList<QWidget*> tab_round(StartedWindow& w, const char* page) {
    w.form().select_page(page);
    QList<QWidget*> seen;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    for (QWidget* f = first; seen.size() < 400;) {
        seen << f;
        QTest::keyClick(f, Qt::Key_Tab);
        f = QApplication::focusWidget();
        if (f == first) break;
    }
    return seen;
}

TEST(Keyboard, TabStaysOnTheShownControlsOfThePage) {
    StartedWindow w;
    for (const char* page : {"picSet1", "picSet2", "picSet5", "picSet6", "picSet8"}) {
        SCOPED_TRACE(page);
        QWidget* shown = w.form().control(page);
        const QList<QWidget*> round = tab_round(w, page);
        ASSERT_GT(round.size(), 3);
        for (QWidget* f : round) {
            const QString name = f->objectName();
            EXPECT_TRUE(f->isVisible() && f->isEnabled()) << name.toStdString();
            const bool on_page = shown->isAncestorOf(f);
            const bool above = f->parentWidget() == w.form().picTabBack();
            EXPECT_TRUE(on_page || above) << name.toStdString();
            EXPECT_EQ(round.count(f), 1) << name.toStdString();
        }
        // Shift+Tab walks the same round backwards.
        QWidget* last = round.last();
        QTest::keyClick(round.first(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), last);
    }
}

TEST(Keyboard, TabReadsTheCapcodesFromTheFirstToTheLast) {
    StartedWindow w;
    QStringList order;
    for (QWidget* f : tab_round(w, "picSet1")) order << f->objectName();
    QStringList capcodes;
    for (const QString& n : order)
        if (n.startsWith("txtAddr") || n.startsWith("chkCtl(3")) capcodes << n;
    QStringList expected;
    for (int c = 0; c < 8; ++c)
        expected << QString("txtAddr(%1)").arg(c) << QString("chkCtl(%1)").arg(30 + c);
    EXPECT_EQ(capcodes, expected);
    // The frequency before the capcodes, each function-bit button in its row.
    EXPECT_LT(order.indexOf("cboDft"), order.indexOf("txtFreq"));
    EXPECT_LT(order.indexOf("txtFreq"), order.indexOf("txtAddr(0)"));
    EXPECT_EQ(order.indexOf("cmdFunc(0)"), order.indexOf("chkCtl(30)") + 1);
    EXPECT_FALSE(order.contains("cboChannel"));  // hidden in bandwidth mode
}

}  // namespace
}  // namespace vx::test
