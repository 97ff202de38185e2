#pragma once
// Form2, "Pager Program": the borderless modal dialog in which a pager is
// read, written or verified. When it shows it runs the operation that the
// Pager command chose (transfer_kind) and closes again, except in the
// repeated-write mode, where it waits for "Write" pager after pager until
// "Exit" or its close box.

#include <QColor>
#include <QDialog>
#include <memory>

#include "link/transfers.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class Close;
class Form1;

/// The bar's purple fill while reading and verifying.
inline const QColor purple_fill{128, 0, 128};

class Form2 : public QDialog, public TransferDisplay {
    Q_OBJECT
public:
    Form2(Form1& form, ProgrammerLink link, TransferWindow& window);
    ~Form2() override;

    PagerTransfers& transfers() { return *transfers_; }
    /// The bar's count of steps (PB1 shows at most its maximum).
    int value() const override { return value_; }
    /// An operation is running.
    bool busy() const { return busy_; }

    // TransferDisplay.
    void set_phase(const QString& text) override;
    void set_fill(BarFill fill) override;
    void set_maximum(int maximum) override;
    void set_value(int value) override;
    void show_capcode_label(bool visible) override;
    void set_capcode_labels(const QString& first, const QString& second) override;
    void show_write_buttons() override;
    void set_write_buttons_enabled(bool enabled) override;

    /// Closing while an operation runs waits for its end: a write is not
    /// cut off half-way by the close box.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    /// Runs the operation of transfer_kind; closes unless it is the
    /// repeated-write mode.
    void activate();
    void cmdWrite_click();
    void unload();
    void show_value();

    Form1& form_;
    QLabel* Label2_;
    QLabel* Label1_;
    QProgressBar* PB1_;
    QLabel* lblAuto1_;
    QLabel* lblAuto2_;
    QPushButton* cmdWrite_;
    QPushButton* cmdExit_;
    Close* Close1_;
    std::unique_ptr<PagerTransfers> transfers_;
    int value_ = 0;
    bool activated_ = false;
    bool busy_ = false;
    bool close_requested_ = false;
};

}  // namespace vx
