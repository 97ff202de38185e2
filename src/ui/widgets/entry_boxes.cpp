// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/entry_boxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "ui/widgets/control_events.h"

namespace vx {

void select_all_on_focus(QLineEdit* box) {
    events::on_got_focus(box, [box] {
        box->selectAll();
        // A mouse click places the cursor after the focus has arrived.
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus()) box->selectAll();
        });
    });
}

void show_stored_text(QLineEdit* box, const QString& text, int typed_limit) {
    // The limit is the larger of the two: a 12-character stored text with a typed limit of 8 gives
    // 12, a 5-character one gives 8.
    box->setMaxLength(std::max(typed_limit, int(text.size())));
    box->setText(text);
}

bool is_character_key(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab || e.key() == Qt::Key_Delete)
        return false;
    return e.key() == Qt::Key_Backspace || !e.text().isEmpty();
}

}  // namespace vx
