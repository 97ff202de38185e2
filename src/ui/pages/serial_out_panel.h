// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame "Serial Output Settings" on "Serial Out".

#include <QObject>
#include <array>

#include "ui/context/window_context.h"
#include "ui/pages/page_controls.h"

class QLineEdit;

namespace vx {

class SerialOutPanel : public QObject {
    Q_OBJECT
public:
    SerialOutPanel(LiveDocument& doc, Messages& messages, const SerialOutControls& controls,
                   QObject* parent);

    void read_SerialOut();
    /// Enables the serial-output controls for "Serial Output" on or off.
    void apply_output_enables(bool on);
    /// The enables as a load leaves them: all of the above when "Serial
    /// Output" is ticked; else the settings locked and the value boxes hidden.
    void show_output_enables();
    /// The line length offered when "Line length" is ticked.
    void set_remembered_line_length(int length) { remembered_line_length_ = length; }
    int remembered_line_length() const { return remembered_line_length_; }
    int remembered_end_code() const { return remembered_end_code_; }
    /// The last header (0) or trailer (1) length read or saved.
    int remembered_cap_length(int block) const { return remembered_cap_length_.at(block); }

    /// Stores the groups of MEdtHC(block) into the header or trailer block.
    void Save_CapTbl(int block);
    /// Fills MEdtHC(block) from its block (or its remembered length).
    void Restore_CapTbl(int block);

private:
    void connect_line_lists();
    void connect_options();
    void connect_end_code();
    void connect_line_length();
    void connect_caps();
    void end_code_ticked(bool on);
    void line_length_ticked(bool on);
    void cap_ticked(int block, bool on);
    /// Shows one message per gap in MEdtHC(block); true when there was one.
    bool tell_gaps(int block);
    void show_end_code_box(bool on);
    void show_cap_enables();

    LiveDocument& doc_;
    Messages& messages_;
    const SerialOutControls c_;
    int remembered_line_length_ = 20;
    int remembered_end_code_ = 0;
    std::array<int, 2> remembered_cap_length_{};
};

}  // namespace vx
