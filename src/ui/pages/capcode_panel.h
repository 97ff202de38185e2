// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capcode frame on "Freq. && Codes": eight capcodes with their entry
// check, the function-bit summary rows and dialog, and the auto-increase boxes.

#include <QObject>
#include <array>

#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"

class QLineEdit;

namespace vx {

class CapcodePanel : public QObject {
    Q_OBJECT
public:
    CapcodePanel(LiveDocument& doc, Messages& messages, FocusParking& focus,
                 const CapcodeControls& controls, QObject* parent);

    void read_capcode();
    void read_Disp();
    void read_Type();
    void read_Pri();
    void read_Rly();
    /// Raises capcode index + 1 by one through its entry box (after a write).
    void set_capcode(int index);
    /// Whether "1st/2nd Capcode Auto Increase" (index 0/1) is ticked.
    bool auto_increase(int index) const;

    /// "Fun. Bit" of slot c: the slot's function-bit dialog is asked for.
    void open_function_bits(int slot);
    /// The slot whose function-bit dialog is open (or was opened last).
    int func_capcode() const { return func_capcode_; }

signals:
    /// The function-bit dialog Form5 of the slot is to be shown, modal.
    void function_bits_asked(int slot);

private:
    /// The check and store that runs at every key release in txtAddr(slot).
    void entry_key_up(int slot);

    LiveDocument& doc_;
    Messages& messages_;
    const CapcodeControls c_;
    int func_capcode_ = 0;
    std::array<bool, 2> auto_increase_{};
};

}  // namespace vx
