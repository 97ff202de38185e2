// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompt fields txtPrompt(i): which record each shows and where its tag
// points. Indices 66 and 67 do not exist.

#include <QString>
#include <vector>

namespace vx {

/// 0 (logo), 1..64, 65 (FLASH ONLY) and 68 (CHARGING).
const std::vector<int>& prompt_field_indices();
/// The first byte of the record that txtPrompt(index) shows.
int prompt_record_address(int index);
/// The field's tag: record address and large-font flag ("&H100,1", "276,0").
QString prompt_tag(int index);
/// The English name of the prompt (for the labels).
QString prompt_name(int index);

}  // namespace vx
