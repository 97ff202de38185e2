#pragma once
// The capcode frame on "Freq. && Codes": eight capcodes with their entry
// check, the function-bit summary rows and dialog, and the auto-increase boxes.

#include <QObject>

namespace vx {

class Form1;

class CapcodePanel : public QObject {
    Q_OBJECT
public:
    explicit CapcodePanel(Form1& form);

    void read_capcode();
    void read_Disp();
    void read_Type();
    void read_Pri();
    void read_Rly();
    /// Raises capcode index + 1 by one through its entry box (after a write).
    void set_capcode(int index);
    /// Whether "1st/2nd Capcode Auto Increase" (index 0/1) is ticked.
    bool auto_increase(int index) const;

private:
    Form1& form_;
};

}  // namespace vx
