// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vx::cli {

void StdTerminal::out(const QString& text) {
    // Every byte of the text, a NUL included: a line is never cut short.
    out_bytes(text.toLocal8Bit());
}

// errno is cleared first, so a failure that sets no errno is reported as "a write failed" rather
// than with an older message. Only the first failure is kept.
void StdTerminal::out_bytes(const QByteArray& bytes) {
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    if ((std::fflush(stdout) != 0 || written != size_t(bytes.size())) && !output_failure_)
        output_failure_ = errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString("a write failed");
}

// Failures writing to standard error are not recorded.
void StdTerminal::write_err(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// After a complete line the status line is drawn again beneath it. After text without an ending
// newline, such as a "[y/N] " prompt, it is not, so it never lands after the prompt.
void StdTerminal::err(const QString& text) {
    // The status line gives way to the line, and comes back under it.
    if (status_drawn_) write_err("\r\033[K");
    status_drawn_ = false;
    write_err(text.toLocal8Bit());
    if (!status_.isEmpty() && text.endsWith('\n')) {
        write_err(status_.toLocal8Bit());
        status_drawn_ = true;
    }
}

// Does nothing when standard error is not a terminal or the line is unchanged. An empty line
// erases the drawn status and leaves none.
void StdTerminal::status(const QString& line) {
    if (!error_is_terminal() || line == status_) return;
    status_ = line;
    if (status_drawn_) write_err("\r\033[K");
    status_drawn_ = !status_.isEmpty();
    if (status_drawn_) write_err(status_.toLocal8Bit());
}

// Stops at the first short read, which covers both end of input and a read error.
QByteArray StdTerminal::read_all_input() {
    QByteArray all;
    char buf[4096];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, stdin);
        all.append(buf, qsizetype(n));
        if (n < sizeof buf) break;
    }
    return all;
}

bool StdTerminal::input_is_terminal() const { return isatty(STDIN_FILENO) != 0; }

/// Standard input watched for keys: at a terminal in its non-canonical mode,
/// so that a key counts without Enter; the terminal's own mode comes back.
struct StdTerminal::Keys {
    std::unique_ptr<QSocketNotifier> notifier;
    std::optional<termios> saved;
    ~Keys() {
        if (saved) tcsetattr(STDIN_FILENO, TCSANOW, &*saved);
    }
};

// The terminal mode is changed only when standard input is a tty; a pipe is watched as it is. With
// canonical mode and echo off, VMIN 1 and VTIME 0, a read returns as soon as one byte is there.
void StdTerminal::read_keys(std::function<void(QChar)> key, std::function<void()> end) {
    keys_ = std::make_unique<Keys>();
    termios t{};
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &t) == 0) {
        keys_->saved = t;
        t.c_lflag &= ~tcflag_t(ICANON | ECHO);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    keys_->notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(keys_->notifier.get(), &QSocketNotifier::activated, [this, key, end] {
        char buf[64];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // End of input or an error: the notifier is disabled so it does not fire again, and end is
        // called once.
        if (n <= 0) {
            keys_->notifier->setEnabled(false);
            end();
            return;
        }
        for (ssize_t i = 0; i < n; ++i) key(QChar(buf[i]));
    });
}

// Destroying Keys puts back the saved terminal mode.
void StdTerminal::stop_keys() { keys_.reset(); }

// Puts back the saved canonical mode while the answer is read, then restores the key mode. The
// notifier is paused so the answer's bytes are not also taken as keys.
std::optional<QString> StdTerminal::read_line() {
    // A question while the boxes' keys are read (a batch): the answer is a
    // line typed as usual, seen as it is typed, and not taken for keys.
    std::optional<termios> keys_mode;
    const bool watching = keys_ && keys_->notifier->isEnabled();
    if (keys_ && keys_->saved) {
        termios now{};
        if (tcgetattr(STDIN_FILENO, &now) == 0) keys_mode = now;
        tcsetattr(STDIN_FILENO, TCSANOW, &*keys_->saved);
    }
    if (watching) keys_->notifier->setEnabled(false);
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    if (keys_mode) tcsetattr(STDIN_FILENO, TCSANOW, &*keys_mode);
    if (watching) keys_->notifier->setEnabled(true);
    if (!got) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str());
}

StdTerminal::StdTerminal() = default;
StdTerminal::~StdTerminal() = default;
bool StdTerminal::error_is_terminal() const { return isatty(STDERR_FILENO) != 0; }

// --- Messages ---------------------------------------------------------------------

namespace {
// The window's texts keep their CR LF line breaks; a terminal wants LF.
QString lines(const QString& text) { return QString(text).replace("\r\n", "\n"); }
}  // namespace

void TerminalMessages::end_bar() {
    if (progress_) progress_->finish();
}

void TerminalMessages::show(const QString& text, MsgIcon) {
    end_bar();
    terminal_.err(prefix_ + lines(text) + "\n");
}

// At a terminal it asks again until an answer is recognized. An empty answer or end of input means
// No. Without a terminal, assume_yes_ decides, and the answer is written on the same line.
bool TerminalMessages::ask_yes_no(const QString& text, MsgIcon) {
    end_bar();
    if (terminal_.input_is_terminal()) {
        for (;;) {
            terminal_.err(prefix_ + lines(text) + " [y/N] ");
            const auto answer = terminal_.read_line();
            if (!answer) return false;
            const QString a = answer->trimmed().toLower();
            if (a == "y" || a == "yes") return true;
            if (a.isEmpty() || a == "n" || a == "no") return false;
        }
    }
    terminal_.err(prefix_ + lines(text) + (assume_yes_ ? " Yes (--yes)\n" : " No\n"));
    return assume_yes_;
}

// --- Progress ---------------------------------------------------------------------

void TerminalProgress::set_phase(const QString& text) {
    phase_ = text.trimmed();
    draw();
}

void TerminalProgress::set_maximum(int maximum) {
    // At least 1, so draw never divides by zero.
    maximum_ = std::max(1, maximum);
    draw();
}

void TerminalProgress::set_value(int value) {
    value_ = value;
    draw();
}

// Redraws only when the percent changes. For example, value 150 of maximum 600 gives 25%, and 25 *
// 30 / 100 fills 7 of the 30 cells. The phase is padded or cut to 16 characters.
void TerminalProgress::draw() {
    if (!shown_ || phase_.isEmpty()) return;
    // Clamped, so a value above the maximum or a negative one stays within 0 to 100.
    const int percent = std::clamp(value_ * 100 / maximum_, 0, 100);
    if (drawing_ && percent == drawn_percent_) return;
    drawn_percent_ = percent;
    drawing_ = true;
    constexpr int width = 30;
    const int filled = percent * width / 100;
    terminal_.err(QString("\r%1 [%2%3] %4%")
                      .arg(phase_.leftJustified(16, ' ', true))
                      .arg(QString(filled, '#'))
                      .arg(QString(width - filled, '.'))
                      .arg(percent, 3));
}

// Ends the bar's line. Resetting drawn_percent_ makes the next draw always draw.
void TerminalProgress::finish() {
    if (!drawing_) return;
    terminal_.err("\n");
    drawing_ = false;
    drawn_percent_ = -1;
}

}  // namespace vx::cli
