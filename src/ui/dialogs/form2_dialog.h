// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form2, "Pager Program": the borderless modal dialog in which a pager is
// read, written or verified. When it shows it runs the operation that the
// Pager command chose and closes again, except in the repeated-write mode,
// where it waits for "Write" pager after pager until "Exit" or its close box.

#include <QColor>
#include <QDialog>

#include "core/messages.h"
#include "link/operation_record.h"
#include "link/transfers.h"
#include "ui/window/app_state.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class Close;
class SafetyNet;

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
    /// The capcode boxes show the image's capcodes again.
    virtual void show_capcodes() = 0;
    /// A pager's configuration was read: the window takes and shows it.
    virtual void load_pager_bank(const std::vector<uint8_t>& bank) = 0;
    /// The frequency entry did not fit the pager's synthesiser mode: the
    /// frequency box takes the user back.
    virtual void frequency_refused() = 0;
    /// The safety net: each operation's backup and log row, and the Changes
    /// window after a "Verify Error"; none in a dialog on its own.
    virtual SafetyNet* safety_net() { return nullptr; }
    /// The prompt texts as the user typed them (the document holds the
    /// pager's characters during a write or verify).
    virtual ConfigImage as_typed(const ConfigImage& image) const { return image; }
    /// The user asked for what the pager holds to be kept before each write
    /// (bank 0 read before the first erase).
    virtual bool backup_pager_before_write() const { return false; }
};

/// The link to the programmer, telling the user through messages.
using LinkMaker = std::function<ProgrammerLink(Messages& messages)>;

class Form2 : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    /// doc is the window's document (its prompts in the pager's own
    /// characters during a write or verify); a write leaves it as written.
    Form2(QWidget* parent, TransferKind kind, Document& doc, LinkMaker make_link,
          Messages& messages, bool& pager_rejected, TransferWindow& window);
    ~Form2() override;

    /// The bar's count of steps (PB1 shows at most its maximum).
    int value() const override { return value_; }
    /// An operation is running.
    bool busy() const { return busy_; }

    // ProgressSink.
    void set_phase(const QString& text) override;
    void set_fill(BarFill fill) override;
    void set_maximum(int maximum) override;
    void set_value(int value) override;
    void set_overall(const OverallProgress& overall) override;

    /// Closing while an operation runs waits for its end: a write is not
    /// cut off half-way by the close box.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    /// Runs the operation of the Pager command; closes unless it is the
    /// repeated-write mode.
    void activate();
    /// One write: the document follows it, and its message ends it.
    void write_once();
    /// cmdWrite: one write of the repeated-write mode, then the ticked
    /// capcodes raised unless the pager was refused.
    void cmdWrite_click();
    /// The record of an operation (its backup and log row).
    std::unique_ptr<OperationRecord> begin(const QString& operation);
    /// Tells how an operation ended, keeps its verdict on the pager, and
    /// writes its log row.
    void finish(OperationRecord& record, const TransferEnd& end, const ConfigImage* image,
                const QString& details = {});
    void read_once();
    void verify_once();
    void show_batch();
    void set_write_buttons_enabled(bool enabled);
    void unload();
    void show_value();

    TransferKind kind_;
    Document& doc_;
    LinkMaker make_link_;
    Messages& messages_;
    bool& pager_rejected_;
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
    int batch_written_ = 0, batch_failed_ = 0;
    bool activated_ = false;
    bool busy_ = false;
    bool close_requested_ = false;
};

}  // namespace vx
