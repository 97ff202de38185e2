#pragma once
// The frame "Serial Output Settings" on "Serial Out".

#include <QObject>

namespace vx {

class Form1;

class SerialOutPanel : public QObject {
    Q_OBJECT
public:
    explicit SerialOutPanel(Form1& form);

    void read_SerialOut();
    /// The line length offered when "Line length" is ticked.
    void set_remembered_line_length(int length) { remembered_line_length_ = length; }
    int remembered_line_length() const { return remembered_line_length_; }

private:
    Form1& form_;
    int remembered_line_length_ = 20;
};

}  // namespace vx
