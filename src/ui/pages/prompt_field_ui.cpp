// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/prompt_field_ui.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/catalogue/prompt_fields.h"

namespace vx {

namespace {

// The limit the program gave the field; the field's own maximum length may
// stand higher while it shows an over-long record.
const char* const limit_property = "prompt_limit";

// QLineEdit keeps this many pixels free on each side of its text, inside
// the style's contents rectangle and the text margins.
constexpr int line_edit_inner_margin = 2;

QRect contents_rect(const QLineEdit* field, const QRect& rect) {
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = rect;
    opt.lineWidth = field->hasFrame()
                        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field)
                        : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
}

// Everything of the field's width that is not text.
int overhead(const QLineEdit* field) {
    const QRect r = contents_rect(field, field->contentsRect());
    const QMargins m = field->textMargins();
    return field->width() - r.width() + m.left() + m.right() + 2 * line_edit_inner_margin;
}

/// The control pictures of the codes 0x00..0x1F, and of 0x7F.
constexpr char16_t first_picture = 0x2400;
constexpr char16_t delete_picture = 0x2421;
constexpr int lamp_marker_code = 0x10;

}  // namespace

bool large_font_prompt(int index) { return index == 0; }

QString prompt_tag(int index) {
    const int a = prompt_record_address(index);
    const QString mark = large_font_prompt(index) ? ",1" : ",0";
    // The pager prompts carry their addresses in decimal, the others in hex.
    if (index > 0 && index <= 30) return QString::number(a) + mark;
    return "&H" + QString::number(a, 16).toUpper() + mark;
}

QFont prompt_font() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system names its fixed-pitch font by an alias ("monospace") that
    // only the system resolves: named in a list, the family it stands for.
    font.setFamilies({QFontInfo(font).family(), control_pictures_family});
    return font;
}

QString control_picture_tip(const QString& text, bool lamp_record) {
    QStringList named;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        int code = -1;
        if (u >= first_picture && u < first_picture + 0x20) code = u - first_picture;
        if (u == delete_picture) code = 0x7F;
        if (code < 0) continue;
        const QString what =
            lamp_record && code == lamp_marker_code ? "lamp marker" : "control code";
        named << QString("0x%1 %2").arg(QString::number(code, 16).toUpper().rightJustified(2, '0'), what);
    }
    named.removeDuplicates();
    return named.join(", ");
}

int prompt_limit(const QLineEdit* field) {
    const QVariant v = field->property(limit_property);
    return v.isValid() ? v.toInt() : field->maxLength();
}

int prompt_text_area_width(const QLineEdit* field) { return field->width() - overhead(field); }

void set_prompt_limit(QLineEdit* field, int limit) {
    field->setProperty(limit_property, limit);
    // Lowering the maximum length would cut a longer text that is shown.
    field->setMaxLength(std::max(limit, int(field->text().size())));
}

void size_prompt_field(QLineEdit* field, bool bold, int limit, int blanks) {
    QFont font = field->font();
    font.setBold(bold);
    field->setFont(font);
    set_prompt_limit(field, limit);
    const int text = QFontMetrics(font).horizontalAdvance(QString(blanks, ' '));
    field->resize(text + overhead(field), field->height());
}

void show_prompt_text(QLineEdit* field, const QString& text) {
    const int limit = prompt_limit(field);
    if (text.size() > field->maxLength()) field->setMaxLength(int(text.size()));
    field->setText(text);
    field->setMaxLength(std::max(limit, int(text.size())));
}

}  // namespace vx
