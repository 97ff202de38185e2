// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/page_builder.h"

#include <QFontDatabase>

#include "core/catalogue/prompt_fields.h"
#include "core/codings/pager_options.h"
#include "ui/pages/prompt_field_ui.h"

namespace vx {

QGroupBox* PageBuilder::frame(const QString& name, const QString& caption, Place p) {
    auto* g = controls_.add<QGroupBox>(parent_, name, p);
    g->setTitle(caption);
    return g;
}

// An empty tooltip is skipped, leaving the label's tooltip unset.
QLabel* PageBuilder::label(const QString& name, const QString& text, Place p,
                           const QString& tooltip) {
    auto* l = controls_.add_label(parent_, name, text, p);
    if (!tooltip.isEmpty()) l->setToolTip(tooltip);
    return l;
}

// Sunken, centred and filled with the palette's Base colour, so the value reads like a box rather
// than plain text.
QLabel* PageBuilder::value(const QString& name, const QString& text, Place p) {
    auto* l = controls_.add_label(parent_, name, text, p);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    return l;
}

QComboBox* PageBuilder::combo(const QString& name, const QStringList& items, Place p,
                              const QString& tooltip) {
    auto* c = controls_.add<QComboBox>(parent_, name, p);
    c->addItems(items);
    if (!tooltip.isEmpty()) c->setToolTip(tooltip);
    return c;
}

QCheckBox* PageBuilder::check(const QString& name, const QString& caption, Place p,
                              const QString& tooltip) {
    auto* c = controls_.add<QCheckBox>(parent_, name, p);
    c->setText(caption);
    if (!tooltip.isEmpty()) c->setToolTip(tooltip);
    return c;
}

QLineEdit* PageBuilder::edit(const QString& name, const QString& text, int max_length, Place p,
                             const QString& tooltip) {
    auto* e = controls_.add<QLineEdit>(parent_, name, p);
    // A max_length of 0 or less keeps Qt's default limit; the limit is set before the text, so Qt
    // cuts a longer initial text to it.
    if (max_length > 0) e->setMaxLength(max_length);
    e->setText(text);
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    return e;
}

QPushButton* PageBuilder::button(const QString& name, const QString& caption, Place p,
                                 const QString& tooltip) {
    auto* b = controls_.add<QPushButton>(parent_, name, p);
    b->setText(caption);
    // Turned off so the button does not become the default one that Enter presses when it sits in
    // a dialog.
    b->setAutoDefault(false);
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

QLineEdit* PageBuilder::prompt(int index, Place p, PromptControls& out) {
    // Field 0 takes 14 characters, the others 21; at() throws std::out_of_range for an index past
    // the prompt arrays.
    auto* e = edit(QString("txtPrompt(%1)").arg(index), "", index == 0 ? 14 : 21, p);
    out.txtPrompt.at(size_t(index)) = e;
    e->setProperty("tag", prompt_tag(index));
    e->setFont(prompt_font());
    // A control code the record holds shows as its picture; the tooltip
    // names its byte.
    const bool lamp_record = prompt_record_address(index) + 2 == lamp_marker_address;
    QObject::connect(e, &QLineEdit::textChanged, e, [e, lamp_record](const QString& text) {
        e->setToolTip(control_picture_tip(text, lamp_record));
    });
    return e;
}

void PageBuilder::align_buttons(int index, int default_index, Place p, PromptControls& out) {
    const char* captions[] = {"L", "C", "R", "D"};
    const char* names[] = {"optLeft", "optCenter", "optRight", "optDefault"};
    const char* tips[] = {"Align Left", "Align Center", "Align Right", "Load Default"};
    // Buttons are p.w wide with 2 px gaps: with p.x 100 and p.w 20 they sit at 100, 122, 144 and
    // 166; the fourth, "D", is named and stored under default_index rather than index.
    for (int k = 0; k < (default_index >= 0 ? 4 : 3); ++k) {
        const int i = k == 3 ? default_index : index;
        auto* b = button(QString("%1(%2)").arg(names[k]).arg(i), captions[k],
                         {p.x + (p.w + 2) * k, p.y, p.w, p.h}, tips[k]);
        if (k == 3)
            out.optDefault.at(size_t(i)) = b;
        else
            out.align.at(size_t(i)).at(size_t(k)) = b;
    }
}

void PageBuilder::bound_controls(const QString& container_name) {
    for (const auto& f : bound_fields()) {
        // A field belongs to its frame, or to its page when it names no frame; fields without
        // items become check boxes, the rest combos with a caption label only when label.w > 0.
        const QString container = QString::fromStdString(f.frame.empty() ? f.page : f.frame);
        if (container != container_name) continue;
        const QString name = QString::fromStdString(f.name);
        const QString tip = QString::fromStdString(f.tooltip);
        QWidget* w;
        if (f.items.empty()) {
            w = check(name, QString::fromStdString(f.caption), f.place, tip);
        } else {
            if (f.label.w > 0) {
                const QString label_name = f.label_name.empty()
                                               ? "Label_" + name
                                               : QString::fromStdString(f.label_name);
                label(label_name, QString::fromStdString(f.caption), f.label);
            }
            QStringList items;
            for (const auto& i : f.items) items << QString::fromStdString(i);
            w = combo(name, items, f.place, tip);
        }
        // Each control carries its catalogue tag as the "tag" property; hidden fields are still
        // made, only not shown.
        w->setProperty("tag", QString::fromStdString(f.tag));
        if (f.hidden) w->setVisible(false);
    }
}

QString prompt_label_text(const QString& name) {
    // Name, a blank, dashes to a fixed width, and the arrow: "DELETE --------->".
    const int width = 17;
    // Dashes fill the text to 17 characters: "DELETE" (6) gives 17 - 6 - 2 = 9 dashes; a name of
    // 15 or more characters still gets one dash and runs longer.
    const int dashes = std::max(1, width - int(name.size()) - 2);
    return name + " " + QString(dashes, '-') + ">";
}

}  // namespace vx
