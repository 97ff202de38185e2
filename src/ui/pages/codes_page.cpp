// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Freq. && Codes": frequency, synthesiser panel, capcodes with
// their function-bit summaries, auto increase, and the message status panel.

#include "ui/pages/page_builder.h"

namespace vx {

namespace {

// Builds the range list, the frequency box and the Link button, then lets the field catalogue add
// this frame's bound controls; the bound<> lookups that follow throw std::logic_error unless
// bound_controls has already put that control directly in this frame, so they must stay after it.
void build_frequency_frame(PageBuilder& page, FrequencyControls& out) {
    auto* f = page.frame(frames::frequency, "Frequency", {8, 6, 330, 214});
    PageBuilder b = page.in(f);
    const QString range_tip =
        "You can select the range of frequency and all settings will load default value.";
    b.label("Label11(0)", "Range Of Frequency", frequency_caption(28), range_tip);
    out.cboDft = b.combo("cboDft", {"130-180MHz", "400-499MHz", "929-932MHz"},
                         frequency_value(26, 142));
    b.label("Label11(2)", "Frequency Of Pager", frequency_caption(58),
            "The frequency on which the pager operates. ");
    // Seven typed digits at most; the "00Hz" label placed right of the box completes the figure on
    // screen.
    out.txtFreq = b.edit("txtFreq", "1530000", 7, frequency_value(56, 90));
    b.label("Label20(1)", "00Hz", {273, 58, 48, 20});
    b.bound_controls(frames::frequency);
    for (const char* name : {"Label11(1)", "Label11(3)"}) b.bound<QLabel>(name)->setToolTip(range_tip);
    out.cboCtl1 = b.bound<QComboBox>("cboCtl(1)");
    // cboCtl(1) and Label11(3) are the pair the frequency panel shows only in bandwidth mode.
    out.bandwidth_only[0] = out.cboCtl1;
    out.bandwidth_only[1] = b.bound<QLabel>("Label11(3)");
    Place link = frequency_value(160, 142);
    link.h = 32;
    out.Command1 = b.button("Command1", "Link", link);
}

// Lays out six caption and value pairs in two columns of three, 34 px apart (rows at y 10, 44,
// 78), and hands five value labels to out; the Frame value goes to a local pointer that is
// dropped, so out gives no way to reach it.
void build_pll_panel(PageBuilder& page, FrequencyControls& out) {
    auto* panel = page.add<QFrame>("picPLL", {8, 226, 330, 142});
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PageBuilder b = page.in(panel);
    struct Row {
        const char* caption;
        const char* name;
        const char* text;
        int x, y;
        QLabel** shown;
    };
    QLabel* frame_label = nullptr;  // "Frame:" is never written
    const Row rows[] = {{"BFreq:", "lblBfreq", "", 8, 10, &out.lblBfreq},
                        {"PLL-N:", "lblPLLN", "", 8, 44, &out.lblPLLN},
                        {"PLL-R:", "lblPLLR", "", 8, 78, &out.lblPLLR},
                        {"Incd:", "lblINCD", "", 172, 10, &out.lblINCD},
                        {"Channel:", "lblCHANNEL", "", 172, 44, &out.lblCHANNEL},
                        {"Frame:", "lblFrame", "0000", 172, 78, &frame_label}};
    for (const Row& r : rows) {
        // Captions sit 2 px below their 22-high value box so the 20-high text lines up with it;
        // each value starts 60 px right of its caption's x.
        b.label(QString("Label_") + r.name, r.caption, {r.x, r.y + 2, 58, 20});
        *r.shown = b.value(r.name, r.text, {r.x + 60, r.y, 88, 22});
    }
    // The channel list shows only in channel mode on the lowest range.
    out.cboChannel = b.combo("cboChannel", {"5KHz", "6.25KHz", "Auto"}, {90, 110, 88, 24});
    // Hidden at build; the frequency panel sets its visibility from the mode and range.
    out.cboChannel->setVisible(false);
}

// Eight capcode rows 44 px apart from y 40, so the last row sits at 40 + 44 * 7 = 348 inside the
// 400-high frame; each row has an entry box, a panel of four summary boxes and its Fun. Bit
// button.
void build_capcode_frame(PageBuilder& page, CapcodeControls& out) {
    auto* f = page.frame(frames::capcodes, "Capcode( Decimal Address )", {346, 6, 638, 400});
    PageBuilder b = page.in(f);
    const char* ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    for (int c = 0; c < 8; ++c) {
        const QString i = QString::number(c);
        const int y = 40 + 44 * c;
        // ordinals has six entries, so only rows 0..5 get a tip; the guard keeps rows 6 and 7 from
        // indexing past it.
        const QString tip =
            c < 6 ? QString("Please input %1 Capcode( 7 Dec digits between 8 and 2097151 )")
                        .arg(ordinals[c])
                  : QString();
        b.label("Label10(" + i + ")", QString("Cap #%1").arg(c + 1), {10, y + 2, 52, 20}, tip);
        out.txtAddr[size_t(c)] = b.edit("txtAddr(" + i + ")", "", 7, {62, y - 1, 70, 26});
        auto* fun = b.add<QFrame>("picFunBit(" + i + ")", {192, y - 10, 440, 42});
        fun->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        PageBuilder fb = b.in(fun);
        struct Box {
            const char* caption;
            const char* name;
            const char* tip;
            // A reference into one of out's per-slot arrays, so assigning row[c] below stores the
            // box for the caller.
            std::array<QLineEdit*, CapcodeControls::count>& row;
        };
        const Box boxes[] = {
            {"Type:", "tlblType",
             "Function Bit( A B C D ) Message Type:  P = Personal,  1 = Mail Drop 1, ...... , F = "
             "Mail Drop 15, G = Group",
             out.tlblType},
            {"Disp:", "tlblDisp",
             "Function Bit( A B C D ) Message Display:  N=standard Numeric,  P=PRC Numeric,  "
             "A=Alpha-numeric,  I= Ideo-graphic,  - =Disable",
             out.tlblDisp},
            {"Priority:", "tlblPri",
             "Function Bit( A B C D ) Priority Alert Control:  V=Enable,  - =Disable", out.tlblPri},
            {"Rly:", "tlblRly",
             "Function Bit( A B C D ) Relay Output  Control:  V=Enable,  - =Disable", out.tlblRly},
        };
        // Caption and box of each summary, then the button. A box holds four
        // of its widest letters ("AAAA") at every size.
        const int caption_x[] = {4, 96, 186, 294}, caption_w[] = {36, 34, 52, 26};
        // Each box starts where its caption ends: Type at 4 + 36 = 40, Disp at 130, Priority at
        // 238, Rly at 320, so the last box ends at 370, just left of the button at 374.
        const int box_w = 50;
        for (int k = 0; k < 4; ++k) {
            fb.label(QString("Label_%1(%2)").arg(boxes[k].name).arg(c), boxes[k].caption,
                     {caption_x[k], 11, caption_w[k], 20}, boxes[k].tip);
            auto* box = fb.edit(QString("%1(%2)").arg(boxes[k].name).arg(c), "", 4,
                                {caption_x[k] + caption_w[k], 8, box_w, 24});
            // The summaries are display only: they take no typing and no keyboard focus.
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            boxes[k].row[size_t(c)] = box;
        }
        out.cmdFunc[size_t(c)] = fb.button("cmdFunc(" + i + ")", "Fun. Bit", {374, 7, 62, 28},
                                           "Click to set function bit( A B C D ) message control.");
    }
    b.bound_controls(frames::capcodes);
}

// Only the first auto-increase box is visible; optAuto2 is still created and handed to out.
void build_auto_frame(PageBuilder& page, CapcodeControls& out) {
    auto* f = page.frame(frames::auto_increase, "Auto Increase 1 After Write", {8, 374, 330, 76});
    PageBuilder b = page.in(f);
    out.optAuto[0] = b.check("optAuto1", "1st Capcode Auto Increase", {12, 24, 300, 22},
                             "1st capcode always increments by one after writed");
    out.optAuto[1] = b.check("optAuto2", "2nd Capcode Auto Increase", {12, 48, 300, 22},
                             "2nd capcode always increments by one after writed");
    out.optAuto[1]->setVisible(false);
}

// Sixteen columns 44 px apart from x 114: column 0 is PG, columns 1..15 are M1..MF named
// lblMail(0)..lblMail(14); the last column sits at 114 + 44 * 15 = 774 and ends at 814, before the
// button at 830.
void build_status_panel(PageBuilder& page, AlertsControls& out) {
    auto* f = page.frame(frames::message_status,
                         "Message Type Status( PG:Personal && Group     M:Mail Drop )",
                         {8, 456, 976, 112});
    PageBuilder b = page.in(f);
    b.label("Label_AlertLength", "Alert Length", {10, 52, 100, 20});
    b.label("Label_Memory", "Memory(KB)", {10, 80, 100, 20});
    // Fifteen characters, one per mail column, so digits[j - 1] stays in range for j up to 15.
    const char* digits = "123456789ABCDEF";
    for (int j = 0; j < 16; ++j) {
        const int x = 114 + 44 * j;
        if (j == 0)
            b.label("lblPersonal", "PG", {x, 26, 40, 20})->setAlignment(Qt::AlignCenter);
        else
            b.label(QString("lblMail(%1)").arg(j - 1), QString("M") + digits[j - 1],
                    {x, 26, 40, 20})
                ->setAlignment(Qt::AlignCenter);
        out.lblLength[size_t(j)] = b.value(QString("lblLength(%1)").arg(j), "", {x, 50, 40, 22});
        // Only the last memory label starts with text ("02"); the others start empty.
        out.lblMemory[size_t(j)] =
            b.value(QString("lblMemory(%1)").arg(j), j == 15 ? "02" : "", {x, 78, 40, 22});
    }
    out.cmdAlert = b.button("cmdAlert", "Alert Length Select", {830, 50, 136, 46});
}

}  // namespace

// The frequency frame and the synthesiser panel both fill out.frequency, the auto-increase and
// capcode frames fill out.capcodes; each builder writes only its own part of out.
void build_codes_page(ControlRegistry& controls, QWidget* page, PageControls& out) {
    PageBuilder b(controls, page);
    build_frequency_frame(b, out.frequency);
    build_pll_panel(b, out.frequency);
    build_auto_frame(b, out.capcodes);
    build_capcode_frame(b, out.capcodes);
    build_status_panel(b, out.alerts);
}

}  // namespace vx
