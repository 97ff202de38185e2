// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/control_events.h"

#include <QFocusEvent>
#include <QObject>
#include <QScopedValueRollback>
#include <QWidget>
#include <vector>

namespace vx::events {

namespace {

// Set while a LostFocus handler runs. A field that refuses its entry takes
// the focus back from the control the user moved to; that control did not
// lose the focus to anything the user did, so its own LostFocus must not
// run. Two refusing fields would otherwise take the focus from each other
// for ever, one warning after another.
bool leaving = false;

class ControlEvents : public QObject {
public:
    explicit ControlEvents(QWidget* control) : QObject(control) { control->installEventFilter(this); }

    static ControlEvents* of(QWidget* control) {
        // Not findChild<ControlEvents*>: without its own meta-object that
        // would match any QObject child (a QLineEdit has one of its own).
        for (QObject* child : control->children())
            if (auto* existing = dynamic_cast<ControlEvents*>(child)) return existing;
        return new ControlEvents(control);
    }

    std::vector<std::function<void()>> got_focus, lost_focus;
    std::vector<std::function<bool(QKeyEvent&)>> key_press;
    std::vector<std::function<void(QKeyEvent&)>> key_up;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::FocusIn:
                if (counts(static_cast<QFocusEvent*>(e)))
                    for (auto& h : got_focus) h();
                break;
            case QEvent::FocusOut:
                if (counts(static_cast<QFocusEvent*>(e)) && !leaving) {
                    const QScopedValueRollback<bool> guard(leaving, true);
                    for (auto& h : lost_focus) h();
                }
                break;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                for (auto& h : key_press)
                    if (h(*k)) return true;
                break;
            }
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                if (!k->isAutoRepeat())
                    for (auto& h : key_up) h(*k);
                break;
            }
            default: break;
        }
        return false;
    }

private:
    // A message box or a menu taking the keyboard for a moment is not a
    // change of the field the user works in.
    static bool counts(const QFocusEvent* e) {
        return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    }
};

}  // namespace

void on_got_focus(QWidget* c, std::function<void()> h) {
    ControlEvents::of(c)->got_focus.push_back(std::move(h));
}
void on_lost_focus(QWidget* c, std::function<void()> h) {
    ControlEvents::of(c)->lost_focus.push_back(std::move(h));
}
void on_key_press(QWidget* c, std::function<bool(QKeyEvent&)> h) {
    ControlEvents::of(c)->key_press.push_back(std::move(h));
}
void on_key_up(QWidget* c, std::function<void(QKeyEvent&)> h) {
    ControlEvents::of(c)->key_up.push_back(std::move(h));
}

bool is_enter(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }

void without_lost_focus(const std::function<void()>& move) {
    const QScopedValueRollback<bool> guard(leaving, true);
    move();
}

}  // namespace vx::events
