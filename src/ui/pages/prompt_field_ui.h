// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of one prompt field: its font, its length limit and its width,
// measured in blanks of its own fixed-pitch font.

#include <QFont>
#include <QString>

class QLineEdit;

namespace vx {

/// The font family that draws the control pictures (U+2400..U+2426) with
/// which a prompt shows the control codes its record holds, such as the
/// push-key lamp marker 0x10 before "HIRP OFF". The fixed-pitch fonts of a
/// Debian system lack them; the package depends on fonts-noto-core, which
/// has this family.
inline constexpr const char* control_pictures_family = "Noto Sans Symbols2";

/// Whether the prompt field of this number shows its text in the large
/// font: the power-up logo only.
bool large_font_prompt(int index);
/// The field's tag: the first byte of its record and its large-font mark
/// ("&H100,1" for the logo, "276,0" ...). The field's record comes from the
/// prompt's number; the tag tells the same to whoever reads the controls.
QString prompt_tag(int index);

/// The prompt fields' font: fixed pitch (a width of n blanks is exact), and
/// the control pictures from their own family.
QFont prompt_font();
/// The tooltip of a prompt field that shows control codes: each by its byte
/// ("0x10 lamp marker" in the record that holds the lamp marker); empty
/// when the text holds none.
QString control_picture_tip(const QString& text, bool lamp_record);

/// Sets the number of characters the user can type into the field.
void set_prompt_limit(QLineEdit* field, int limit);
/// The field's length limit as the program set it (the field's own maximum
/// length stands higher while it shows an over-long record).
int prompt_limit(const QLineEdit* field);
/// Sets the field's font weight, its length limit and a width that shows
/// exactly `blanks` characters of its font inside its frame.
void size_prompt_field(QLineEdit* field, bool bold, int limit, int blanks);
/// Puts a record's text into the field. A text longer than the field's
/// limit (a record whose length byte exceeds 18) is shown whole, as read,
/// so that nothing of it is cut off behind the user's back.
void show_prompt_text(QLineEdit* field, const QString& text);
/// The width of the field's text area: what is left inside its frame and
/// margins.
int prompt_text_area_width(const QLineEdit* field);

}  // namespace vx
