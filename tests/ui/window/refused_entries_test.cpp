// SPDX-License-Identifier: GPL-3.0-or-later
// Every field that refuses an entry keeps the focus for a correction (the
// ending-code box only shows its stored value again); the
// corrected entry must then be stored when the field is left, exactly as a
// first entry would be. The refusals here open real modal message boxes, so
// that the window loses and regains its activation around each message as
// it does for the user.

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "support/modal_boxes.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

struct RefusalCase {
    const char* field;
    const char* page;
    std::function<void(StartedWindow&)> prepare;  // makes the field editable
    std::function<void(QLineEdit*)> type_bad;     // types an entry that is refused
    bool refused_at_key = false;                   // refused as typed, not on leaving
    QString good;                                  // typed over the field afterwards
    std::function<bool(const ConfigImage&)> stored;
};

void replace_by_typing(QLineEdit* e, const QString& text) {
    e->setCursorPosition(0);
    QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

std::function<void(QLineEdit*)> typing(const QString& text) {
    return [text](QLineEdit* e) { replace_by_typing(e, text); };
}

// The header box refuses a gap between its groups when it is left.
void type_gap(QLineEdit* e) { e->setText("1B;__;40;" + QStringList(18, "__").join(';')); }
void type_group(QLineEdit* e) {
    e->setCursorPosition(3);
    QTest::keyClicks(e, "0D");
}

bool prompt_reads(const ConfigImage& image, int record, const std::string& text) {
    return image.text(record + 2, image[record + 1]) == text;
}

void serial_on(StartedWindow& w, const char* box) {
    w.check("chkCtl(107)")->setChecked(true);
    w.check(box)->setChecked(true);
}

void source_prompts_on(StartedWindow& w) {
    w.list("cboSource")->setCurrentIndex(1);
    w.check("chkSource(33)")->setChecked(true);
}

// The small logo fonts take 21 characters, the large one only 16.
void small_logo(StartedWindow& w) { w.list("cboLogo")->setCurrentIndex(1); }

const QString nineteen = "ABCDEFGHIJKLMNOPQRS";

TEST(RefusedEntries, ACorrectionIsStoredWhenTheFieldIsLeft) {
    const RefusalCase cases[] = {
        {"txtFreq", "picSet1", {}, typing("5000000"), false,
 "4540050",
         [](const ConfigImage& i) { return i.be32(0x68) == 4540050; }},
        {"txtAddr(0)", "picSet1", {}, typing("3000000"), true, "1234567",
         [](const ConfigImage& i) { return i[0x41] == 0x1E && i[0x42] == 0x5A && i[0x43] == 0xD0; }},
        {"txtRlyTM", "picSet2", {}, typing("0"), false,
 "8",
         [](const ConfigImage& i) { return i[0xD81] == 0 && i[0xD82] == 11; }},
        {"txtPass", "picSet2", {}, typing("12a"), true, "1234",
         [](const ConfigImage& i) {
             return i[0x3B3] == 1 && i[0x3B2] == 2 && i[0x3B1] == 3 && i[0x3B0] == 4;
         }},
        {"txtSOutEnd", "picSet8", [](StartedWindow& w) { serial_on(w, "chkSOutEnd"); },
         typing("80"), false,
 "7F", [](const ConfigImage& i) { return i[0xD8C] == 0x7F; }},
        {"txtAutoLFeed", "picSet8", [](StartedWindow& w) { serial_on(w, "chkLineLen"); },
         typing("300"), false,
 "40", [](const ConfigImage& i) { return i[0xD86] == 40; }},
        {"MEdtHC(0)", "picSet8", [](StartedWindow& w) { serial_on(w, "chkHChar"); }, type_gap, false,
         {}, [](const ConfigImage& i) { return i[0xD8E] == 2 && i[0xD8F] == 0x1B && i[0xD90] == 0x0D; }},
        {"txtPrompt(0)", "picSet2", small_logo, typing(nineteen), false,
 "SHORT",
         [](const ConfigImage& i) { return prompt_reads(i, 0x100, "SHORT"); }},
        {"txtPrompt(3)", "picSet5", {}, typing(nineteen), false,
 "LOCKED",
         [](const ConfigImage& i) { return prompt_reads(i, 0x13C, "LOCKED"); }},
        {"txtPrompt(30)", "picSet2", {}, typing(nineteen), false,
 "CHIRP NO",
         [](const ConfigImage& i) { return prompt_reads(i, 0x358, "CHIRP NO"); }},
        {"txtPrompt(33)", "picSet6", source_prompts_on, typing(nineteen), false,
 "NEWS",
         [](const ConfigImage& i) { return prompt_reads(i, 0x540, "NEWS"); }},
        {"txtPrompt(65)", "picSet5", {}, typing(nineteen), false,
 "FLASH",
         [](const ConfigImage& i) { return prompt_reads(i, 0x0A0, "FLASH"); }},
        {"txtPrompt(68)", "picSet5", {}, typing(nineteen), false,
 "CHARGE",
         [](const ConfigImage& i) { return prompt_reads(i, 0x428, "CHARGE"); }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.field);
        StartedWindow w;
        show_modal_boxes(w.messages);
        if (c.prepare) c.prepare(w);
        w.form().select_page(c.page);
        QLineEdit* field = w.edit(c.field);
        w.focus(c.field);
        c.type_bad(field);
        if (!c.refused_at_key) w.leave();
        ASSERT_EQ(w.messages.shown.size(), 1u);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form(), 2000));
        QApplication::processEvents();
        // The ending code shows its stored value again without holding the
        // user in the box; the user goes back into it to correct.
        if (QString(c.field) == "txtSOutEnd")
            w.focus(c.field);
        else
            ASSERT_EQ(QApplication::focusWidget(), field) << "the refused field keeps the focus";

        if (c.good.isEmpty())
            type_group(field);
        else
            replace_by_typing(field, c.good);
        w.leave();
        QApplication::processEvents();
        EXPECT_EQ(w.messages.shown.size(), 1u) << w.messages.last().toStdString();
        EXPECT_TRUE(c.stored(w.image()));
    }
}

}  // namespace
}  // namespace vx::test
