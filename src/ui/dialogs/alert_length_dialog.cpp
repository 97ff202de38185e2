// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/alert_length_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/codings/alerts.h"
#include "ui/pages/alerts_panel.h"
#include "ui/widgets/entry_boxes.h"
#include "core/live_document.h"

namespace vx {

namespace {

// Table is any range whose entries carry an item text.
template <class Table>
QComboBox* list(QWidget* parent, const QString& name, const Table& table, QRect at) {
    auto* c = place_child<QComboBox>(parent, name, at);
    for (const auto& entry : table) c->addItem(entry.item);
    // addItem on an empty list makes its first item current, so the list is reset to show none
    // until load picks one.
    c->setCurrentIndex(-1);  // a byte no entry carries shows no entry
    return c;
}

}  // namespace

Form6::Form6(QWidget* parent, LiveDocument& doc, AlertsPanel& alerts)
    : QDialog(parent), doc_(doc), alerts_(alerts) {
    setObjectName("Form6");
    setWindowTitle("Personal and Mail Drop Status Control");
    setModal(true);
    setFixedSize(520, 400);
    // Handlers are connected before load, so each value load selects is also stored back and shown
    // in the status panel.
    build();
    connect_handlers();
    load();
}

void Form6::build() {
    auto* personal = place_child<QGroupBox>(this, QString(), {12, 10, 496, 60});
    personal->setTitle("Personal and Group Alert Length");
    place_child<QLabel>(personal, "Label_cboPersonal", {12, 28, 160, 20})
        ->setText("Personal Alert Length");
    list(personal, "cboPersonal", personal_alerts, {180, 26, 120, 24});

    auto* mail = place_child<QGroupBox>(this, QString(), {12, 78, 496, 270});
    mail->setTitle("Mail Drop Alert Length");
    const char* digits = "123456789ABCDEF";
    for (int i = 0; i < mail_drops; ++i) {
        // Two columns of eight: i = 9 gives x = 12 + 244 = 256 and y = 26 + 30 = 56, the second
        // row of the right-hand column.
        const int x = 12 + 244 * (i / 8), y = 26 + 30 * (i % 8);
        place_child<QLabel>(mail, indexed("Label_cboMailAler", i), {x, y + 2, 100, 20})
            ->setText(QString("Mail Drop %1").arg(digits[i]));
        list(mail, indexed("cboMailAler", i), mail_alerts, {x + 104, y, 110, 24});
    }

    auto* ok = place_child<QPushButton>(this, "Command1", {width() - 108, 358, 96, 30});
    ok->setText("Ok");
    // Without autoDefault, Ok does not become the default button that Enter presses while a list
    // has the focus.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void Form6::connect_handlers() {
    connect(findChild<QComboBox*>("cboPersonal"), &QComboBox::currentIndexChanged, this,
            [this](int index) {
                // Index -1 comes only from a list with nothing chosen; nothing is stored for it.
                if (index < 0) return;
                // The personal length is one byte stored straight at its address, taken from the
                // chosen entry.
                doc_.store(personal_alert_address, personal_alerts.at(index).byte);
                alerts_.read_Alert();
            });
    for (int i = 0; i < mail_drops; ++i)
        connect(findChild<QComboBox*>(indexed("cboMailAler", i)), &QComboBox::currentIndexChanged,
                this, [this, i](int index) {
                    if (index < 0) return;
                    // Mail drops are numbered from 1 in apply_mail_alert, hence i + 1; the change
                    // goes through the document as one edit of the image.
                    doc_.change([&](ConfigImage& image) { apply_mail_alert(image, i + 1, index); });
                    alerts_.read_Alert();
                });
}

// The lists show the image; a selection that changes a list stores it back
// as a user's choice would, which leaves the image as it was.
void Form6::load() {
    const ConfigImage& image = doc_.image();
    // An empty result means that no entry carries the stored byte, and the list stays blank.
    if (auto index = personal_alert_index(image[personal_alert_address]))
        findChild<QComboBox*>("cboPersonal")->setCurrentIndex(*index);
    for (int i = 0; i < mail_drops; ++i)
        if (auto index = mail_alert_index(image, i + 1))
            findChild<QComboBox*>(indexed("cboMailAler", i))->setCurrentIndex(*index);
}

}  // namespace vx
