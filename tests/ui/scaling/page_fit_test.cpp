// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts on a 1280 x 1024 screen at the scale factor this
// program runs with (CTest runs it at 1, 1.5 and 2): it fits the screen,
// and on every page no control overlaps another or sticks out of its frame,
// no caption is cut off, and the menus and the status bar use the pages'
// size of type.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

#include "support/started_window.h"
#include "ui/pages/prompt_field_ui.h"
#include "ui/widgets/program_look.h"

namespace vx::test {
namespace {

/// The width a text takes, and the room a control gives it.
struct Fit {
    int text = 0, room = 0;
    int text_height = 0, room_height = 0;
};

int text_width(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, text).width();
}

Fit button_fit(QAbstractButton* b, QStyle::SubElement contents) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect r = b->style()->subElementRect(contents, &o, b);
    return {text_width(b->fontMetrics(), b->text()), r.width(), b->fontMetrics().height(),
            r.height()};
}

/// How a control's text fits it, as the control draws it; nothing for a
/// control without a text of its own.
std::optional<Fit> fit_of(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        if (c->text().isEmpty()) return std::nullopt;
        return button_fit(c, QStyle::SE_CheckBoxContents);
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) return button_fit(r, QStyle::SE_RadioButtonContents);
    if (auto* b = qobject_cast<QPushButton*>(w)) return button_fit(b, QStyle::SE_PushButtonContents);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Any of its items may be chosen.
        QStyleOptionComboBox o;
        o.initFrom(c);
        const QRect r =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        int widest = 0;
        for (int i = 0; i < c->count(); ++i) widest = std::max(widest, text_width(fm, c->itemText(i)));
        return Fit{widest, r.width(), fm.height(), r.height()};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text().isEmpty()) return std::nullopt;
        // A box scrolls its text once it needs one pixel more than its
        // text area (the cursor's).
        return Fit{text_width(fm, e->text()) + 1, prompt_text_area_width(e), fm.height(),
                   e->height() - 4};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) return Fit{text_width(fm, g->title()), g->width(), 0, 0};
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty()) return std::nullopt;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        return Fit{text_width(fm, l->text()), r.width(), fm.height(), r.height()};
    }
    return std::nullopt;
}

/// The page title lies under its page button by design.
bool title_under_button(const QString& a, const QString& b) {
    return a == "lbl" + b || b == "lbl" + a;
}

/// The window's controls shown in container (its children only, or all
/// that lie inside it).
QList<QWidget*> shown_in(Form1& form, QWidget* container, Qt::FindChildOptions depth) {
    QList<QWidget*> controls;
    for (QWidget* w : container->findChildren<QWidget*>(QString(), depth))
        if (w->isVisibleTo(form.picTabBack()) && form.has_control(w->objectName())) controls << w;
    return controls;
}

/// What is wrong with these controls: each against its neighbours, its
/// frame and its text.
QStringList faults_of(const QList<QWidget*>& controls) {
    QStringList out;
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            out << name + " sticks out of " + parent->objectName();
        for (QWidget* other : controls)
            if (other != w && other->parentWidget() == parent && name < other->objectName() &&
                w->geometry().intersects(other->geometry()) &&
                !title_under_button(name, other->objectName()))
                out << name + " overlaps " + other->objectName();
        if (const auto f = fit_of(w)) {
            if (f->text > f->room)
                out << QString("%1 cuts its text off: %2 pixels wide in %3").arg(name).arg(f->text).arg(f->room);
            if (f->text_height > f->room_height && f->room_height > 0)
                out << QString("%1 cuts its text off: %2 pixels high in %3")
                           .arg(name)
                           .arg(f->text_height)
                           .arg(f->room_height);
        }
    }
    return out;
}

class PageFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apply_program_look(); }

    /// The window as the program shows it: fitted to the screen.
    void SetUp() override {
        w_ = std::make_unique<StartedWindow>();
        w_->form().fit_to_screen();
        QApplication::processEvents();
    }
    Form1& form() { return w_->form(); }

    std::unique_ptr<StartedWindow> w_;
};

struct Page {
    const char* button;
    const char* page;
};
const Page pages[] = {{"EMoptCode", "picSet1"},
                      {"EMoptStatus", "picSet2"},
                      {"EMoptPrompts", "picSet5"},
                      {"EMoptSource", "picSet6"},
                      {"EMoptSerialOut", "picSet8"}};

TEST_F(PageFit, TheWindowFitsItsScreen) {
    const QRect screen = form().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form().frameGeometry()))
        << form().frameGeometry().width() << "x" << form().frameGeometry().height() << " on "
        << screen.width() << "x" << screen.height();
}

TEST_F(PageFit, NoControlOverlapsAnotherOrCutsItsCaptionOff) {
    // The start-up state, then one with the controls that settings show:
    // the lamp's RD keys, "Direct Show Lamp On", the alert tone list.
    for (const char* state : {"start", "every control shown"}) {
        if (QString(state) != "start") {
            w_->check("chkCtl(17)")->setChecked(true);
            w_->list("cboCtl(3)")->setCurrentIndex(1);
            w_->check("chkMenu(6)")->setChecked(true);
            ASSERT_TRUE(form().control("cboTone")->isVisibleTo(form().picTabBack()));
        }
        for (const Page& p : pages) {
            static_cast<QAbstractButton*>(form().control(p.button))->click();
            QList<QWidget*> controls = shown_in(form(), form().control(p.page), Qt::FindChildrenRecursively);
            // The strip above the pages: page buttons, titles and the modes.
            for (QWidget* w : shown_in(form(), form().picTabBack(), Qt::FindDirectChildrenOnly))
                if (!w->objectName().startsWith("picSet")) controls << w;
            const QStringList faults = faults_of(controls);
            EXPECT_TRUE(faults.isEmpty())
                << state << ", " << p.page << ":\n" << faults.join("\n").toStdString();
        }
    }
}

TEST_F(PageFit, TheMenusAndTheStatusBarUseThePagesSizeOfType) {
    const double page = form().control("Label11(0)")->font().pointSizeF();
    EXPECT_NEAR(form().menuBar()->font().pointSizeF(), page, 0.05);
    EXPECT_NEAR(form().statusBar()->font().pointSizeF(), page, 0.05);
    for (QMenu* m : form().menuBar()->findChildren<QMenu*>())
        EXPECT_NEAR(m->font().pointSizeF(), page, 0.05) << m->objectName().toStdString();
    for (QLabel* l : form().statusBar()->findChildren<QLabel*>())
        EXPECT_NEAR(l->font().pointSizeF(), page, 0.05) << l->objectName().toStdString();
}

}  // namespace
}  // namespace vx::test
