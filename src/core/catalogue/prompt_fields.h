// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's prompts by their numbers: which record each is, and its
// name. Numbers 66 and 67 do not exist.

#include <QString>
#include <string>
#include <vector>

namespace vx {

/// 0 (logo), 1..64, 65 (FLASH ONLY) and 68 (CHARGING).
const std::vector<int>& prompt_field_indices();
/// The first byte of the prompt's record.
int prompt_record_address(int index);
/// The English name of the prompt (for the labels).
QString prompt_name(int index);
/// The prompt's setting in the field catalogue: "prompt.no_pages",
/// "prompt.message_delete_question", "source_prompt.1.a".
std::string prompt_setting_name(int index);

}  // namespace vx
