// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/prompt_fields.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace vx {

namespace {

std::string lower_name(std::string_view text) {
    // "MESSAGE DELETE ?" -> "message_delete_question", "START    END" -> "start_end".
    std::string out;
    for (char c : text) {
        if (c == '?') {
            // Each separator adds at most one underscore, and none at the start, so "START    END"
            // gives "start_end".
            if (!out.empty() && out.back() != '_') out += '_';
            // "?" becomes a word of its own: "PAGER OFF ?" gives "pager_off_question".
            out += "question";
        } else if (c == ' ' || c == '-' || c == '/' || c == '.') {
            if (!out.empty() && out.back() != '_') out += '_';
        } else {
            out += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

}  // namespace

const std::vector<int>& prompt_field_indices() {
    static const std::vector<int> indices = [] {
        std::vector<int> v;
        for (int i = 0; i <= 65; ++i) v.push_back(i);
        // 66 and 67 are skipped; the list runs 0..65, then 68.
        v.push_back(68);
        return v;
    }();
    return indices;
}

int prompt_record_address(int index) {
    // Records sit 20 bytes apart: index 5 starts at 0x100 + 100 = 0x164.
    if (index >= 0 && index <= 30) return 0x100 + 20 * index;
    if (index == 31) return 0x3B8;
    if (index == 32) return 0x3CC;
    // Index 33 starts at 0x540 and index 64 at 0x540 + 620 = 0x7AC.
    if (index >= 33 && index <= 64) return 0x540 + 20 * (index - 33);
    if (index == 65) return 0x0A0;
    if (index == 68) return 0x428;
    // Any index not placed above, 66 and 67 among them, throws.
    throw std::out_of_range("no prompt field " + std::to_string(index));
}

QString prompt_name(int index) {
    static const char* names[] = {
        "POWER UP LOGO", "NO PAGES",       "ESCAPE",         "MESSAGE LOCK",     "MESSAGE UNLOCK",
        "MESSAGE DELETE", "DELETE ALL",    "MOVE TO MEMO",   "SET SCROLL",       "SET TIME",
        "SET ALARM",     "SET ALERT",      "PAGER OFF",      "TONE ONLY",        "SLEEP",
        "SILENT",        "PAGER OFF ?",    "MESSAGE DELETE ?", "DELETE ALL ?",   "TIME SET",
        "ALARM SET",     "SCROLL SET",     "AUTO SLEEP SET", "START    END",     "MESSAGE AREA",
        "MAIL DROP AREA", "SILENT THEN BEEP", "ZOOM IN",     "ZOOM OUT",         "CHIRP ON",
        "CHIRP OFF",     "SET HISTORY",    "HISTORY SET"};
    if (index >= 0 && index <= 32) return names[index];
    if (index >= 33 && index <= 64) {
        const int k = index - 33;
        // Four prompts per capcode: index 38 gives k = 5, so "Cap#2 Fun.Bit B".
        return QString("Cap#%1 Fun.Bit %2").arg(k / 4 + 1).arg(QChar('A' + k % 4));
    }
    if (index == 65) return "FLASH ONLY";
    if (index == 68) return "CHARGING";
    throw std::out_of_range("no prompt field " + std::to_string(index));
}

std::string prompt_setting_name(int index) {
    if (index >= 33 && index <= 64) {
        const int k = index - 33;
        // Index 38 gives "source_prompt.2.b", matching its label.
        return "source_prompt." + std::to_string(k / 4 + 1) + "." + "abcd"[k % 4];
    }
    return "prompt." + lower_name(prompt_name(index).toStdString());
}

}  // namespace vx
