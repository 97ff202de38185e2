#pragma once
// Test stand-ins for what the user sees and answers.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "link/pump.h"
#include "main_window/messages.h"

namespace vx::test {

struct Shown {
    QString text;
    MsgIcon icon;
    bool question;
};

/// Records every message; questions take the queued answers (Yes when none).
/// With modal_boxes set, each message also opens a real modal message box
/// that closes itself at once: the window loses and regains activation
/// around it, as it does for the user.
class RecordingMessages : public Messages {
public:
    void show(const QString& text, MsgIcon icon) override {
        shown.push_back({text, icon, false});
        if (modal_boxes) show_modal_box(text);
    }
    bool ask_yes_no(const QString& text, MsgIcon icon) override {
        shown.push_back({text, icon, true});
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown) t << s.text;
        return t;
    }
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    bool modal_boxes = false;

private:
    static void show_modal_box(const QString& text);
};

/// File dialogs that return queued paths ("" = cancelled).
class ScriptedFileDialogs : public FileDialogs {
public:
    QString open_file(const QString& folder, const QString& filter) override {
        last_folder = folder;
        last_filter = filter;
        return take();
    }
    QString save_file(const QString& folder, const QString& filter) override {
        last_folder = folder;
        last_filter = filter;
        return take();
    }
    std::deque<QString> paths;
    QString last_folder, last_filter;

private:
    QString take() {
        if (paths.empty()) return {};
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

/// A virtual clock: sleeping advances it at once. Window events still run.
class VirtualPump : public Pump {
public:
    void process_events() override;
    void sleep_ms(int ms) override { now_ += ms; }
    int64_t now_ms() override { return now_; }
    /// Called on every process_events (lets a test act mid-operation).
    std::function<void()> on_events;

private:
    int64_t now_ = 0;
};

}  // namespace vx::test
