// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers the page builders use to declare controls at design places.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "ui/pages/bound_fields.h"
#include "ui/pages/page_controls.h"
#include "ui/widgets/control_registry.h"

namespace vx {

class PageBuilder {
public:
    PageBuilder(ControlRegistry& controls, QWidget* parent) : controls_(controls), parent_(parent) {}

    QWidget* parent() const { return parent_; }
    /// A builder for the controls inside a child container.
    PageBuilder in(QWidget* container) const { return PageBuilder(controls_, container); }
    /// A control of another kind (a panel, the slider), named and placed.
    template <class W>
    W* add(const QString& name, Place p) const {
        return controls_.add<W>(parent_, name, p);
    }

    QGroupBox* frame(const QString& name, const QString& caption, Place p);
    QLabel* label(const QString& name, const QString& text, Place p, const QString& tooltip = {});
    /// A read-only value label with a sunken box.
    QLabel* value(const QString& name, const QString& text, Place p);
    QComboBox* combo(const QString& name, const QStringList& items, Place p,
                     const QString& tooltip = {});
    QCheckBox* check(const QString& name, const QString& caption, Place p,
                     const QString& tooltip = {});
    QLineEdit* edit(const QString& name, const QString& text, int max_length, Place p,
                    const QString& tooltip = {});
    QPushButton* button(const QString& name, const QString& caption, Place p,
                        const QString& tooltip = {});
    /// The prompt field txtPrompt(index) with its tag and fixed-pitch font.
    QLineEdit* prompt(int index, Place p, PromptControls& out);
    /// The alignment buttons "L", "C", "R" (and "D" when default_index >= 0)
    /// of index, side by side from p.
    void align_buttons(int index, int default_index, Place p, PromptControls& out);
    /// The bound controls (chkCtl, cboCtl, chkSource, cboLogo) of this
    /// container, in table order.
    void bound_controls(const QString& container_name);
    /// A bound control that bound_controls() made in this container, for
    /// an editor that works with it beyond the generic handlers.
    template <class T>
    T* bound(const char* name) const {
        auto* w = parent_->findChild<T*>(name, Qt::FindDirectChildrenOnly);
        if (!w) throw std::logic_error(std::string("no bound control ") + name);
        return w;
    }

private:
    ControlRegistry& controls_;
    QWidget* parent_;
};

/// Page builders, one file each; each hands the controls it makes to the
/// editors through `out`.
void build_codes_page(ControlRegistry& controls, QWidget* page, PageControls& out);
void build_status_page(ControlRegistry& controls, QWidget* page, PageControls& out);
void build_prompts_page(ControlRegistry& controls, QWidget* page, PageControls& out);
void build_source_page(ControlRegistry& controls, QWidget* page, PageControls& out);
void build_serial_page(ControlRegistry& controls, QWidget* page, PageControls& out);

/// The name beside a prompt field: "DELETE --------->".
QString prompt_label_text(const QString& name);

}  // namespace vx
