// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real modal message boxes for the recorded messages of a window test: each
// message opens a box that closes itself at once, so that the window loses
// and regains its activation around it, as it does for the user.

#include "support/recorders.h"

namespace vx::test {

void show_modal_boxes(RecordingMessages& messages);

}  // namespace vx::test
