// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a JSON reader lets pass that a settings file must not: text that is
// not UTF-8 (a reader replaces the bad bytes and goes on), a key given
// twice in one object (a reader keeps the last and drops the first without
// a word, so the file would not say what it seems to say), a text that
// starts with a byte-order mark (Qt's reader drops the mark), and a raw
// control character inside a text, which JSON has escaped (Qt's reader ends
// the text at a NUL and drops what follows).

#include <QByteArray>
#include <QString>
#include <optional>

namespace vx {

/// Whether the bytes are UTF-8 throughout.
bool is_utf8(const QByteArray& bytes);

/// Where a JSON text says something other than its reader makes of it.
struct JsonFault {
    enum class Kind { RepeatedKey, LeadingMark, ControlCharacter };
    Kind kind;
    /// The key, with the keys of the objects around it ("settings.alerts.tone").
    QString path;
};

/// The first such place in a JSON text that has already been read as JSON,
/// or nothing.
std::optional<JsonFault> first_fault(const QByteArray& json);

}  // namespace vx
