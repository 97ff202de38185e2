// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls each editor works with, as the page builders make them: typed
// pointers handed from the builder to the editor, so that an editor never
// looks a control up by its name. Members carry the controls' objectNames
// (control arrays as arrays, "chkCtl(3)" as chkCtl3).

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vx {

class EBSlider;

/// The Frequency frame and the synthesiser panel picPLL.
struct FrequencyControls {
    QComboBox* cboDft = nullptr;      // the range list
    QComboBox* cboChannel = nullptr;  // channel spacing, channel mode on the lowest range
    QLineEdit* txtFreq = nullptr;
    QLabel* lblBfreq = nullptr;
    QLabel* lblPLLN = nullptr;
    QLabel* lblPLLR = nullptr;
    QLabel* lblINCD = nullptr;
    QLabel* lblCHANNEL = nullptr;
    QPushButton* Command1 = nullptr;  // "Link"
    QComboBox* cboCtl1 = nullptr;     // the bandwidth list
    /// What shows only in bandwidth mode: cboCtl(1), its label Label11(3)
    /// and "Bandwidth Modification Enable" chkCtl(9).
    std::array<QWidget*, 3> bandwidth_only{};
    QWidget* chkCtl3 = nullptr;  // "RD Key Delete ON", shown once a range is read
};

/// The capcode frame, its function-bit rows, and the auto-increase boxes.
struct CapcodeControls {
    static constexpr int count = 8;
    std::array<QLineEdit*, count> txtAddr{};
    std::array<QLineEdit*, count> tlblType{};
    std::array<QLineEdit*, count> tlblDisp{};
    std::array<QLineEdit*, count> tlblPri{};
    std::array<QLineEdit*, count> tlblRly{};
    std::array<QPushButton*, count> cmdFunc{};
    std::array<QCheckBox*, 2> optAuto{};  // optAuto1, optAuto2
};

/// "Alert && Status" and the message status panel of "Freq. && Codes".
struct AlertsControls {
    QPushButton* cmdAlert = nullptr;
    std::array<QComboBox*, 3> cboBatLev{};
    std::array<QLabel*, 3> lblBatLev{};
    QCheckBox* chkRchrg = nullptr;
    EBSlider* Slider1 = nullptr;
    QLabel* lblValue = nullptr;
    QLabel* lblContrast = nullptr;
    QLineEdit* txtRlyTM = nullptr;
    QLineEdit* txtPass = nullptr;
    QComboBox* cboSLC = nullptr;
    QComboBox* cboORC = nullptr;
    QComboBox* cboTone = nullptr;
    QLabel* Label_cboTone = nullptr;
    std::array<QCheckBox*, 7> chkMenu{};
    QCheckBox* chkCtl17 = nullptr;  // "Push Key Lamp"
    QCheckBox* chkCtl3 = nullptr;   // an RD key switch, shown with the lamp
    QCheckBox* chkCtl20 = nullptr;  // "Direct Show Lamp On", shown unless "Paging Display" is 0
    QCheckBox* chkCtl21 = nullptr;  // an RD key switch, shown with the lamp
    QComboBox* cboCtl3 = nullptr;   // "Paging Display"
    std::array<QLabel*, 16> lblLength{};
    std::array<QLabel*, 16> lblMemory{};
};

/// The prompt fields of every page, their buttons and lists.
struct PromptControls {
    /// txtPrompt(i) and lblPrompt(i) by prompt index; the indices that have
    /// no field stay null.
    static constexpr int indices = 69;
    std::array<QLineEdit*, indices> txtPrompt{};
    std::array<QLabel*, indices> lblPrompt{};
    /// optLeft(i), optCenter(i), optRight(i) of the three button rows.
    std::array<std::array<QPushButton*, 3>, 3> align{};
    std::array<QPushButton*, 2> optDefault{};
    QComboBox* cboLng = nullptr;
    QComboBox* cboLogo = nullptr;
    QComboBox* cboSource = nullptr;
    /// chkSource(i) beside txtPrompt(i) on "Source Prompts".
    std::array<QCheckBox*, indices> chkSource{};
};

/// The frame "Serial Output Settings".
struct SerialOutControls {
    QComboBox* cboBaudRate = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboDataBits = nullptr;
    QComboBox* cboStopBits = nullptr;
    QCheckBox* chkRTS = nullptr;
    QCheckBox* chkTMBFMsg = nullptr;
    QCheckBox* chkDateOut = nullptr;
    QComboBox* cboOptDate = nullptr;
    QComboBox* cboCtl6 = nullptr;     // the pager's own date display order
    QCheckBox* chkCtl107 = nullptr;   // "Serial Output" itself
    QCheckBox* chkSOutEnd = nullptr;
    QLineEdit* txtSOutEnd = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* lblHex = nullptr;
    QCheckBox* chkLineLen = nullptr;
    QLineEdit* txtAutoLFeed = nullptr;
    std::array<QCheckBox*, 2> chkCap{};  // chkHChar, chkTChar
    std::array<QLineEdit*, 2> MEdtHC{};
};

/// Everything the page builders hand to the editors.
struct PageControls {
    FrequencyControls frequency;
    CapcodeControls capcodes;
    AlertsControls alerts;
    PromptControls prompts;
    SerialOutControls serial_out;
};

}  // namespace vx
