// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_system.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vx {

namespace {

// A message Qt gave while the window system was starting, copied, since
// the context's texts need not outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

// Qt's message handler is one plain function for the whole process, so
// what it needs lives here; only the thread that constructs the
// application installs and removes it.
QtMessageHandler previous_handler = nullptr;
QList<HeldMessage> held;

void tell_and_exit(const QString& reason) {
    std::fputs(no_display_text(reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is halfway through starting: end here, without running the
    // destructors of what it has half made.
    std::_Exit(no_display_status);
}

void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt's own words are long (every plugin it knows); its first
        // warning says what went wrong ("could not connect to display").
        const QString reason = held.isEmpty() ? QString() : held.first().text.trimmed();
        tell_and_exit(reason.isEmpty() ? "the window system could not start"
                                       : "the window system could not start: " + reason);
    }
    held.append({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

QString no_display_text(const QString& reason) {
    return "vx420: the window needs a display, and " + reason +
           ".\nWithout a window, vx420 works through its commands: see 'vx420 help'.\n";
}

QString missing_display(bool named_on_command_line) {
    if (named_on_command_line) return {};
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable)) return {};
    return "none is set (DISPLAY and WAYLAND_DISPLAY are empty)";
}

WindowSystemStart::WindowSystemStart() {
    held.clear();
    previous_handler = qInstallMessageHandler(while_starting);
}

WindowSystemStart::~WindowSystemStart() { started(); }

void WindowSystemStart::started() {
    if (!watching_) return;
    watching_ = false;
    qInstallMessageHandler(previous_handler);
    for (const HeldMessage& m : std::exchange(held, {})) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        previous_handler(m.type, context, m.text);
    }
}

}  // namespace vx
