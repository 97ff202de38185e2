// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_system.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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
// what it needs lives here. The thread that constructs the application
// installs and removes it; Qt's own threads may give messages meanwhile.
std::mutex guard;
bool watching = false;
QtMessageHandler previous_handler = nullptr;
QList<HeldMessage> held;

void tell_and_exit(const QString& reason) {
    std::fputs(no_display_text(reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is halfway through starting: end here, without running the
    // destructors of what it has half made.
    std::_Exit(no_display_status);
}

// Qt's own words are long (every plugin it knows); the platform's first
// warning says what went wrong ("could not connect to display").
QString why_the_platform_failed() {
    for (const HeldMessage& m : held)
        if (m.category.startsWith("qt.qpa")) return m.text.trimmed();
    return {};
}

void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(guard);
    if (!watching) {
        lock.unlock();
        previous_handler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        const QString reason = why_the_platform_failed();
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
    const std::lock_guard lock(guard);
    held.clear();
    watching = true;
    previous_handler = qInstallMessageHandler(while_starting);
}

WindowSystemStart::~WindowSystemStart() { started(); }

void WindowSystemStart::started() {
    if (!watching_) return;
    watching_ = false;
    QList<HeldMessage> given;
    {
        const std::lock_guard lock(guard);
        watching = false;
        qInstallMessageHandler(previous_handler);
        given = std::exchange(held, {});
    }
    for (const HeldMessage& m : given) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        previous_handler(m.type, context, m.text);
    }
}

}  // namespace vx
