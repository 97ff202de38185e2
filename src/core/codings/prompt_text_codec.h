// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edge between the image and the prompt fields: the image keeps one
// Windows-1252 byte per character (the PC characters the pager's national
// sets are defined against), the fields show Unicode text.

#include <QString>
#include <string>
#include <string_view>

namespace vx {

/// PC bytes as the text a field shows. Every byte has its character; the
/// control codes 0x00..0x1F and 0x7F show as their control pictures
/// ("\u2410" for 0x10), and the five codes that Windows-1252 leaves
/// unassigned as the control characters of the same number, so that every
/// byte comes back unchanged.
QString pc_bytes_to_text(std::string_view bytes);
/// Whether every character of the text has a PC byte (Windows-1252, or a
/// control picture).
bool has_pc_bytes(const QString& text);
/// A field's text as PC bytes; a character Windows-1252 cannot hold becomes
/// "?", as it would on a Windows PC of the pager's era.
std::string text_to_pc_bytes(const QString& text);

}  // namespace vx
