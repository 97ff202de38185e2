// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/box_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/box_names.h"

namespace vx {

namespace {
/// Item data: the entry's index.
constexpr int entry_role = Qt::UserRole;
}  // namespace

BoxChooser::BoxChooser(const PortList& ports, const QStringList& simulated, QWidget* parent)
    : QWidget(parent), entries_(ports.entries) {
    auto* heading = new QLabel("Boxes:", this);
    heading->setObjectName("lblBoxes");
    lstBoxes_ = new QListWidget(this);
    lstBoxes_->setObjectName("lstBoxes");
    lblBoxDetails_ = new QLabel(this);
    lblBoxDetails_->setObjectName("lblBoxDetails");
    lblBoxDetails_->setWordWrap(true);
    lblBoxDetails_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtBoxName_ = new QLineEdit(this);
    txtBoxName_->setObjectName("txtBoxName");
    txtBoxName_->setPlaceholderText("Its name (Bench 2 left)");
    txtBoxName_->setMaxLength(40);
    cmdNameBox_ = new QPushButton("Name", this);
    cmdNameBox_->setObjectName("cmdNameBox");
    cmdNameBox_->setAutoDefault(false);
    cmdNameBox_->setToolTip("Give the chosen box this name; it is remembered by its adapter's serial number");

    const BoxNames names;
    // nullopt means no ticks were ever stored; an empty stored list still means nothing is ticked.
    const std::optional<QStringList> ticked = names.ticked();
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto* item = new QListWidgetItem(lstBoxes_);
        item->setData(entry_role, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Stored ticks are matched by box key; only with none stored do the ports named in
        // simulated start ticked.
        const bool tick = ticked ? ticked->contains(box_key(entries_[i])) : simulated.contains(entries_[i].name);
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        label(item);
    }
    // Makes the first box current, so that the details shown below start on an item.
    if (lstBoxes_->count() > 0) lstBoxes_->setCurrentRow(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(lstBoxes_, 1);
    layout->addWidget(lblBoxDetails_);
    auto* naming = new QHBoxLayout;
    naming->addWidget(txtBoxName_, 1);
    naming->addWidget(cmdNameBox_);
    layout->addLayout(naming);
    // Called once before the signals are connected, so the first details come without a row
    // change.
    show_details();

    connect(lstBoxes_, &QListWidget::currentRowChanged, this, [this] { show_details(); });
    // itemChanged fires for text changes as well as ticks; label blocks the list's signals so that
    // relabelling does not save ticks.
    connect(lstBoxes_, &QListWidget::itemChanged, this, [this] { remember_ticks(); });
    connect(cmdNameBox_, &QPushButton::clicked, this, [this] { name_box(); });
    connect(txtBoxName_, &QLineEdit::returnPressed, this, [this] { name_box(); });
}

void BoxChooser::label(QListWidgetItem* item) {
    const PortEntry& e = entries_[size_t(item->data(entry_role).toInt())];
    const QSignalBlocker quiet(lstBoxes_);
    // BoxNames is read afresh on each call, so a name set by name_box shows at once.
    item->setText(box_label(e.label, BoxNames().name_of(box_key(e))));
}

QStringList BoxChooser::chosen_ports() const {
    QStringList ports;
    for (int i = 0; i < lstBoxes_->count(); ++i)
        if (lstBoxes_->item(i)->checkState() == Qt::Checked)
            ports << entries_[size_t(lstBoxes_->item(i)->data(entry_role).toInt())].name;
    return ports;
}

QString BoxChooser::name_of(const QString& port) const {
    // The first entry with that port name wins; an unknown port gives an empty name.
    for (const PortEntry& e : entries_)
        if (e.name == port) return BoxNames().name_of(box_key(e));
    return {};
}

void BoxChooser::show_details() {
    QListWidgetItem* item = lstBoxes_->currentItem();
    if (!item) {
        // With no ports the list is empty and nothing is current.
        lblBoxDetails_->setText("No port found");
        return;
    }
    const PortEntry& e = entries_[size_t(item->data(entry_role).toInt())];
    QStringList details{"Port " + e.name};
    // Without a serial number the text says that the box's name is tied to the port instead.
    details << (e.serial_number.isEmpty() ? QString("no adapter serial number: its name goes with the port")
                                          : "adapter serial number " + e.serial_number);
    if (!e.by_id.isEmpty()) details << e.by_id;
    lblBoxDetails_->setText(details.join("\n"));
    // The name field shows the current box's stored name, ready to be edited.
    txtBoxName_->setText(BoxNames().name_of(box_key(e)));
}

void BoxChooser::name_box() {
    QListWidgetItem* item = lstBoxes_->currentItem();
    // With no current item there is no box to name.
    if (!item) return;
    // The text is stored as typed under the current box's key.
    BoxNames().set_name(box_key(entries_[size_t(item->data(entry_role).toInt())]), txtBoxName_->text());
    // A name moved from another box relabels that one too.
    for (int i = 0; i < lstBoxes_->count(); ++i) label(lstBoxes_->item(i));
}

void BoxChooser::remember_ticks() {
    // A box not plugged in today keeps its tick for the day it is.
    QStringList keys = BoxNames().ticked().value_or(QStringList());
    for (int i = 0; i < lstBoxes_->count(); ++i) {
        const QString key = box_key(entries_[size_t(lstBoxes_->item(i)->data(entry_role).toInt())]);
        // Removing before re-adding keeps each key at most once.
        keys.removeAll(key);
        if (lstBoxes_->item(i)->checkState() == Qt::Checked) keys << key;
    }
    // The whole list is written back each time, boxes not shown included.
    BoxNames().set_ticked(keys);
}

}  // namespace vx
