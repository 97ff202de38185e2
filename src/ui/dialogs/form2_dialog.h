// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form2, "Pager Program": the borderless modal dialog in which a pager is
// read, written or verified. When it shows it starts the operation that the
// Pager command chose on the programmer box and closes when the outcome is
// in, except in the repeated-write mode, where it waits for "Write" pager
// after pager until "Exit" or its close box. The operation runs on the
// box's own thread; the dialog shows its phase and progress as they come.

#include <QColor>
#include <QDialog>
#include <functional>

#include "core/messages.h"
#include "link/outcome.h"
#include "link/repeated_write.h"
#include "ui/context/messages_over.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class Close;
class Programmer;

/// The bar's purple fill while reading and verifying.
inline const QColor purple_fill{128, 0, 128};

/// What the dialog needs of the main window.
class TransferWindow {
public:
    virtual ~TransferWindow() = default;
    /// ModifyOpt is selected (a write is refused).
    virtual bool modify_mode() const = 0;
    /// "1st/2nd Capcode Auto Increase" (index 0/1) ticked.
    virtual bool auto_increase(int index) const = 0;
    /// The document the window shows, as the user typed it.
    virtual const Document& document() const = 0;
    /// Changes the document (the repeated write raises its capcodes), so
    /// that the window hears of it.
    virtual void change_document(const std::function<void(Document&)>& change) = 0;
    /// Whether the last identity check refused the pager.
    virtual bool pager_rejected() const = 0;
    /// The capcode boxes show the document's capcodes again.
    virtual void show_capcodes() = 0;
    /// An operation ended: the window takes what it brought (a pager's
    /// configuration, the document as written, the differences after a
    /// "Verify Error") and its safety net what it kept.
    virtual void take(const Outcome& outcome) = 0;
    /// The user asked for what the pager holds to be kept before each write.
    virtual bool backup_pager_before_write() const { return false; }
    /// The table file the document came from, for the programming log.
    virtual QString table_file() const { return {}; }
};

class Form2 : public QDialog {
    Q_OBJECT
public:
    Form2(QWidget* parent, TransferKind kind, Programmer& box, Messages& messages,
          TransferWindow& window);
    ~Form2() override;

    /// The bar's count of steps (PB1 shows at most its maximum).
    int value() const { return value_; }
    /// An operation is running.
    bool busy() const { return busy_; }

    /// Closing while an operation runs waits for its end: a write is not
    /// cut off half-way by the close box.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void set_phase(const QString& text);
    void set_fill(BarFill fill);
    void set_maximum(int maximum);
    void set_value(int value);
    /// The whole operation beside the bar: the bank, the share done, the
    /// time left.
    void set_overall(const OverallProgress& overall);

    /// Starts the operation of the Pager command; once it ends the dialog
    /// closes, unless it is the repeated-write mode.
    void activate();
    /// Starts one operation on the box; when it ends, the window takes its
    /// outcome and then goes on.
    void run(const std::function<bool(Programmer&)>& start, std::function<void(const Outcome&)> then);
    /// cmdWrite: one write of the repeated-write mode, then the ticked
    /// capcodes raised unless the pager was refused.
    void cmdWrite_click();
    void after_write(const Outcome& o);
    void show_batch();
    void set_write_buttons_enabled(bool enabled);
    void unload();
    void show_value();

    TransferKind kind_;
    Programmer& box_;
    Messages& messages_;
    /// The window's messages, over this dialog: the box's own while the
    /// dialog is up.
    MessagesOver over_;
    TransferWindow& window_;
    QLabel* Label2_;
    QLabel* Label1_;
    QProgressBar* PB1_;
    QLabel* lblAuto1_;
    QLabel* lblAuto2_;
    QLabel* lblBatch_;
    QLabel* lblOverall_;
    QPushButton* cmdWrite_;
    QPushButton* cmdExit_;
    Close* Close1_;
    int value_ = 0;
    /// The repeated-write mode's rules and counts.
    std::optional<RepeatedWrite> batch_;
    bool activated_ = false;
    bool busy_ = false;
    bool close_requested_ = false;
};

}  // namespace vx
