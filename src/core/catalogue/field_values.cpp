// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/field_values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/codings/capcode.h"
#include "core/codings/pager_options.h"
#include "core/codings/pager_password.h"
#include "core/codings/prompt_text_codec.h"
#include "core/image/prompt_record.h"

namespace vx {

namespace {

using Error = std::optional<std::string>;

constexpr int capcode_first_record = 0x41;

int capcode_slot(const Field& f) { return (f.address - capcode_first_record) / 4; }

// Strips only spaces, not tabs, from both ends, so "  on " gives "on"; an empty or all-space
// string gives an empty string.
std::string trimmed(std::string s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Uppercase hexadecimal with at least two digits: 10 gives "0x0A" and 300 gives "0x12C". The
// 24-byte buffer holds any 64-bit value.
std::string hex_number(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%02llX", static_cast<unsigned long long>(v));
    return buf;
}

// Writes two uppercase digits per byte with single spaces between them, so bytes 0x1B and 0x0D
// give "1B 0D". A count of 0 gives an empty string. Each buffer holds one space, two digits and
// the terminator.
std::string hex_bytes(const ConfigImage& image, int from, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", image[from + i]);
        out += buf;
    }
    return out;
}

std::optional<std::vector<uint8_t>> parse_hex_bytes(const QString& text) {
    std::vector<uint8_t> out;
    // Runs of spaces are skipped, so empty or all-space text gives an empty vector rather than
    // nullopt.
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint v = part.toUInt(&ok, 16);
        // Each part must be one or two digits, so "100" is refused instead of being cut down to a
        // byte.
        if (!ok || part.size() > 2) return std::nullopt;
        out.push_back(uint8_t(v));
    }
    return out;
}

/// How many bytes a Bytes field shows: the serial header and trailer as
/// many as their length byte says (at most 30), the others all of theirs.
int shown_bytes(const Field& f, const ConfigImage& image) {
    // Any field of size 30 is read as length-prefixed, with its length byte just before its
    // address. A length byte of 5 shows five bytes, and a length byte of 200 is held to the
    // field's 30.
    if (f.size != 30) return f.size;
    return std::min<int>(image[f.address - 1], f.size);
}

// --- Prompt records -------------------------------------------------------------

struct Record {
    // Only the low four bits are read; the high four bits belong to the attribute byte and are
    // kept on store.
    int blanks;    // attribute bits 0..3
    int length;    // the length byte
    QString text;  // the characters the record holds (at most 18)
};

// Record layout: the attribute byte at the address, the length byte after it, then the characters.
// A length above prompt_text_max still reads only that many characters.
Record record_at(const Field& f, const ConfigImage& image) {
    Record r;
    r.blanks = image[f.address] & 0x0F;
    r.length = image[f.address + 1];
    const int n = std::min(r.length, prompt_text_max);
    r.text = pc_bytes_to_text(image.text(f.address + 2, n));
    return r;
}

// Blanks become leading spaces, so 3 blanks and "ZOOM IN" show as "   ZOOM IN".
QString visible(const Record& r) { return QString(r.blanks, ' ') + r.text; }

/// Whether the visible text gives the record back: leading blanks up to 15
/// go into the attribute, the rest is the text.
bool visible_is_exact(const Record& r) {
    // A length above the maximum is lost in the visible text. A text that starts with a space
    // would have those spaces folded into blanks on import: 2 blanks and " A" show as "   A",
    // which imports as 3 blanks and "A". With 15 blanks the import cannot take more, so the spaces
    // stay in the text.
    if (r.length > prompt_text_max) return false;
    return r.blanks == 15 || !r.text.startsWith(' ');
}

Error store_record(const Field& f, int blanks, const QString& text, int length,
                   ConfigImage& image) {
    // Every check runs before the first write, so a refused record leaves the image untouched.
    if (blanks < 0 || blanks > 15) return "blanks must be 0..15";
    if (text.size() > prompt_text_max)
        return "text of " + std::to_string(text.size()) + " characters is longer than 18";
    if (!has_pc_bytes(text)) return "a character outside the pager's character set";
    if (length < 0 || length > 255) return "length must be 0..255";
    const std::string bytes = text_to_pc_bytes(text);
    // The attribute's upper four bits are kept; only the blank count is replaced.
    image[f.address] = uint8_t((image[f.address] & 0xF0) | blanks);
    image[f.address + 1] = uint8_t(length);
    // Only the text's bytes are written. Bytes between the text's end and the record's end keep
    // their old values.
    for (size_t i = 0; i < bytes.size(); ++i) image[f.address + 2 + int(i)] = uint8_t(bytes[i]);
    return std::nullopt;
}

Error import_record(const Field& f, const QJsonValue& v, ConfigImage& image) {
    if (v.isString()) {
        const QString s = v.toString();
        qsizetype lead = 0;
        while (lead < s.size() && s[lead] == ' ') ++lead;
        // Leading spaces beyond 15 stay in the text. Seventeen spaces and "X" give 15 blanks and
        // the text "  X", with length 3.
        const int blanks = int(std::min<qsizetype>(lead, 15));
        const QString text = s.mid(blanks);
        return store_record(f, blanks, text, int(text.size()), image);
    }
    if (!v.isObject()) return "a text or an object with blanks and text";
    const QJsonObject o = v.toObject();
    const QString text = o.value("text").toString();
    // The length defaults to the text's size. A length that is not a number becomes -1, which
    // fails the next check.
    const int length = o.contains("length") ? o.value("length").toInt(-1) : int(text.size());
    // A length up to the maximum must equal the text's size. Only a length above 18, as export
    // writes for over-long records, may differ from it.
    if (length <= prompt_text_max && length != text.size())
        return "length " + std::to_string(length) + " does not match the text";
    // A missing or non-numeric blanks value becomes -1, which store_record refuses.
    return store_record(f, o.value("blanks").toInt(-1), text, length, image);
}

// --- Numbers ------------------------------------------------------------------

std::optional<uint64_t> whole_number(const QJsonValue& v) {
    // Only JSON numbers are taken, so the string "3" is refused; 3.0 gives 3 and 2.5 is refused.
    // The 1e15 bound stays below 2^53, so the conversion to an integer is exact.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (d < 0 || d != std::floor(d) || d > 1e15) return std::nullopt;
    return uint64_t(d);
}

Error store_number(const Field& f, std::optional<uint64_t> n, ConfigImage& image) {
    if (!n) return "a whole number is expected";
    // The check against capacity comes before the store, so a too-large value never reaches the
    // image. The message gives a one-byte field's bit width and 8 bits per byte for wider fields:
    // 300 in an 8-bit field reads "value 300 does not fit 8 bits".
    if (*n > f.capacity())
        return "value " + std::to_string(*n) + " does not fit " +
               std::to_string(f.size == 1 ? f.width : 8 * f.size) + " bits";
    f.store(image, uint32_t(*n));
    return std::nullopt;
}

/// The frequency's 100 Hz units, or nothing when the text is no frequency;
/// a number of MHz too large for any field gives a value no field holds
/// rather than one that wrapped around.
std::optional<uint64_t> frequency_of(const QString& text) {
    // Takes "454", "454.0125" or "454.0125 mhz" in any case, with optional surrounding whitespace
    // and at most four decimals.
    static const QRegularExpression form(R"(^\s*(\d+)(?:\.(\d{1,4}))?\s*(MHz)?\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    constexpr uint64_t too_large = uint64_t(1) << 40;
    bool ok = false;
    const uint64_t mhz = m.captured(1).toULongLong(&ok);
    // Whole megahertz that would reach 2^40 once scaled, or digits beyond 64 bits, give 2^40. That
    // is larger than the capacity check allows, so it is refused instead of wrapping.
    if (!ok || mhz >= too_large / 10000) return too_large;
    // The fraction is padded on the right: "454.5" gives 5000 and so 4545000 units. With no
    // fraction the empty capture pads to "0000".
    const QString frac = m.captured(2).leftJustified(4, '0');
    return mhz * 10000 + frac.toULongLong();
}

const char* menu_name(int code) {
    static const char* names[] = {"Zoom In/Out", "Set Scroll", "Set Time", "Set Alarm",
                                  "Auto Sleep",  "Pager Off",  "Set Alert"};
    // Codes from first_menu_code onward map to the names in order; any code outside the range
    // gives nullptr.
    return code >= first_menu_code && code < first_menu_code + menu_items
               ? names[code - first_menu_code]
               : nullptr;
}

bool password_digits(const ConfigImage& image, int at) {
    // True only when each of the four bytes is 0..9; any other byte makes the password show as raw
    // bytes.
    for (int i = 0; i < 4; ++i)
        if (image[at + i] > 9) return false;
    return true;
}

}  // namespace

std::string show_value(const Field& f, const ConfigImage& image) {
    switch (f.coding) {
        case Coding::List: {
            const uint32_t v = f.value(image);
            // A value no entry names, such as erased memory, shows as its plain number.
            if (const Choice* c = f.choice(int(v))) return trimmed(c->text);
            return std::to_string(v);
        }
        case Coding::Number: {
            const uint32_t v = f.value(image);
            if (f.step == 0) return std::to_string(v) + (f.unit.empty() ? "" : " " + f.unit);
            // The amount in its unit, and the stored number it comes from.
            char amount[32];
            // The amount is the stored number times the step. Stored 14 with step 0.25 prints
            // "3.50", is trimmed to "3.5" and gives "3.5 s (14)" for unit s.
            std::snprintf(amount, sizeof amount, "%.2f", v * f.step);
            std::string a = amount;
            while (a.back() == '0') a.pop_back();
            if (a.back() == '.') a.pop_back();
            return a + " " + f.unit + " (" + std::to_string(v) + ")";
        }
        case Coding::Hex: return hex_number(f.value(image));
        case Coding::Frequency: {
            const uint32_t v = f.value(image);
            char buf[32];
            // The value counts 100 Hz units: 4540125 prints "454.0125 MHz".
            std::snprintf(buf, sizeof buf, "%u.%04u MHz", v / 10000, v % 10000);
            return buf;
        }
        case Coding::Capcode: return capcode_text(capcode_in_slot(image, capcode_slot(f)));
        case Coding::Password:
            return password_digits(image, f.address) ? password_text(image)
                                                     : hex_bytes(image, f.address, 4);
        case Coding::MenuItems: {
            std::string out;
            for (int i = 0; i < f.size; ++i) {
                const int code = image[f.address + i];
                // Empty slots are skipped and unnamed codes show as numbers; when every slot is
                // empty the result is "(none)".
                if (code == empty_menu_slot) continue;
                const char* name = menu_name(code);
                out += (out.empty() ? "" : ", ") + (name ? std::string(name) : std::to_string(code));
            }
            return out.empty() ? "(none)" : out;
        }
        case Coding::PromptText: {
            const Record r = record_at(f, image);
            std::string out = "\"" + visible(r).toStdString() + "\"";
            // A length above the text maximum is added after the quotes, so it is not lost from
            // view.
            if (r.length > prompt_text_max) out += " (length " + std::to_string(r.length) + ")";
            return out;
        }
        case Coding::Bytes: {
            const int n = shown_bytes(f, image);
            return n == 0 ? "(none)" : hex_bytes(image, f.address, n);
        }
        case Coding::Text:
            // Control bytes show as their pictures, as the window shows them:
            // a NUL never cuts the line.
            return pc_bytes_to_text(image.text(f.address, f.size)).toStdString();
    }
    return {};
}

QJsonValue export_value(const Field& f, const ConfigImage& image) {
    switch (f.coding) {
        case Coding::List: {
            const uint32_t v = f.value(image);
            if (const Choice* c = f.choice(int(v))) return QString::fromStdString(trimmed(c->text));
            return double(v);
        }
        // The raw stored number goes out, not the amount scaled by the step, so it reads back to
        // the same bits.
        case Coding::Number: return double(f.value(image));
        case Coding::Hex:
        case Coding::Frequency:
        case Coding::Capcode: return QString::fromStdString(show_value(f, image));
        case Coding::Bytes:
            // A length-prefixed field of length 0 goes out as an empty string.
            return QString::fromStdString(hex_bytes(image, f.address, shown_bytes(f, image)));
        case Coding::Password:
            if (password_digits(image, f.address)) return QString::fromStdString(password_text(image));
            // Non-digit passwords go out as an object with their four raw bytes, which
            // import_value takes back byte for byte.
            return QJsonObject{{"raw", QString::fromStdString(hex_bytes(image, f.address, 4))}};
        case Coding::MenuItems: {
            QJsonArray codes;
            // Every slot goes out as its code, empty ones included, so the array always has f.size
            // entries.
            for (int i = 0; i < f.size; ++i) codes.append(int(image[f.address + i]));
            return codes;
        }
        case Coding::PromptText: {
            const Record r = record_at(f, image);
            if (visible_is_exact(r)) return visible(r);
            QJsonObject o{{"blanks", r.blanks}, {"text", r.text}};
            // Length is written only when it exceeds the maximum. Otherwise import takes it from
            // the text's size.
            if (r.length > prompt_text_max) o.insert("length", r.length);
            return o;
        }
        // The explicit size keeps NUL and control bytes, so exactly f.size Latin-1 characters go
        // out.
        case Coding::Text: return QString::fromLatin1(image.text(f.address, f.size).c_str(), f.size);
    }
    return {};
}

std::optional<std::string> import_value(const Field& f, const QJsonValue& value,
                                        ConfigImage& image) {
    // All work is done on a copy, which is committed only at the end. Any refusal leaves the
    // caller's image unchanged.
    ConfigImage changed = image;
    Error error;
    switch (f.coding) {
        case Coding::List: {
            if (value.isString()) {
                const std::string text = trimmed(value.toString().toStdString());
                const Choice* found = nullptr;
                for (const Choice& c : f.choices)
                    if (trimmed(c.text) == text) found = &c;
                if (!found) {
                    std::string known;
                    for (const Choice& c : f.choices) known += (known.empty() ? "" : ", ") + trimmed(c.text);
                    return "\"" + text + "\" is none of " + known;
                }
                f.store(changed, uint32_t(found->value));
                break;
            }
            // A number is stored as the raw code if it fits, even a code no entry names, so
            // exported odd values come back.
            error = store_number(f, whole_number(value), changed);
            break;
        }
        case Coding::Number: error = store_number(f, whole_number(value), changed); break;
        case Coding::Hex: {
            if (!value.isString()) {
                error = store_number(f, whole_number(value), changed);
                break;
            }
            bool ok = false;
            QString s = value.toString().trimmed();
            // The "0x" prefix is optional: "0x3F" and "3f" both give 63.
            if (s.startsWith("0x", Qt::CaseInsensitive)) s = s.mid(2);
            const qulonglong n = s.toULongLong(&ok, 16);
            if (!ok) return "a hexadecimal number is expected";
            error = store_number(f, n, changed);
            break;
        }
        case Coding::Frequency: {
            // Text is read as megahertz; a bare JSON number is taken as raw 100 Hz units.
            const auto n = value.isString() ? frequency_of(value.toString()) : whole_number(value);
            if (!n) return "a frequency in MHz with up to four decimals is expected";
            if (*n > f.capacity()) {
                char most[32];
                // The message gives the field's largest frequency in megahertz; a capacity of
                // 16777215 prints as "1677.7215 MHz".
                std::snprintf(most, sizeof most, "%llu.%04llu MHz",
                              (unsigned long long)(f.capacity() / 10000),
                              (unsigned long long)(f.capacity() % 10000));
                return "the frequency is above " + std::string(most);
            }
            error = store_number(f, n, changed);
            break;
        }
        case Coding::Capcode: {
            bool ok = false;
            const qulonglong n = value.isString() ? value.toString().trimmed().toULongLong(&ok)
                                                  : whole_number(value).value_or(~0ull);
            if (value.isString() && !ok) return "a capcode of up to seven digits is expected";
            if (n > capcode_max) return "capcode " + std::to_string(n) + " is above 2097151";
            store_capcode(changed, capcode_slot(f), uint32_t(n));
            break;
        }
        case Coding::Password: {
            if (value.isObject()) {
                const auto raw = parse_hex_bytes(value.toObject().value("raw").toString());
                // The raw form must be exactly four bytes and is copied as it stands.
                if (!raw || raw->size() != 4) return "raw must be four hexadecimal bytes";
                changed.copy_in(f.address, *raw);
                break;
            }
            const QString s = value.toString();
            static const QRegularExpression digits("^\\d{1,4}$");
            // One to four digits only; the text's integer goes to store_password.
            if (!digits.match(s).hasMatch()) return "a password of up to four digits is expected";
            store_password(changed, s.toInt());
            break;
        }
        case Coding::MenuItems: {
            const QJsonArray a = value.toArray();
            // toArray gives an empty array for a non-array, so the isArray check is needed for
            // f.size 0. The array's size must match exactly.
            if (!value.isArray() || a.size() != f.size)
                return "a list of " + std::to_string(f.size) + " codes is expected";
            for (int i = 0; i < f.size; ++i) {
                const auto n = whole_number(a[i]);
                // Codes are checked only for range, not against menu names, so exported unnamed
                // codes read back.
                if (!n || *n > 255) return "menu codes are numbers 0..255";
                changed[f.address + i] = uint8_t(*n);
            }
            break;
        }
        case Coding::PromptText: error = import_record(f, value, changed); break;
        case Coding::Bytes: {
            const auto bytes = parse_hex_bytes(value.toString());
            if (!value.isString() || !bytes) return "hexadecimal bytes are expected (\"1B 0D\")";
            // The count is taken from the current image, so a length-prefixed field's length byte
            // is never changed here. A length byte of 5 needs exactly five bytes.
            const int want = shown_bytes(f, changed);
            if (int(bytes->size()) != want)
                return std::to_string(bytes->size()) + " bytes where " + std::to_string(want) +
                       " belong";
            changed.copy_in(f.address, *bytes);
            break;
        }
        case Coding::Text: {
            const QString s = value.toString();
            // The exact size is required, so the text fills the field with no padding or
            // truncation.
            if (!value.isString() || s.size() != f.size)
                return "a text of " + std::to_string(f.size) + " characters is expected";
            for (qsizetype i = 0; i < s.size(); ++i) {
                // Each character is stored as its Latin-1 byte; anything above 0xFF is refused.
                if (s[i].unicode() > 0xFF) return "a character outside Latin-1";
                changed[f.address + int(i)] = uint8_t(s[i].unicode());
            }
            break;
        }
    }
    if (error) return error;
    image = changed;
    return std::nullopt;
}

namespace {

/// A number as a person types it where the setting is a number: "15" for
/// "15 kHz", "454.0125" for "454.0125 MHz", "0001200301" for a capcode.
/// A list takes its entries' names only.
bool plain_number_taken(const Field& f, const QString& text) {
    static const QRegularExpression whole("^\\d+$"), decimal("^\\d+(\\.\\d+)?$");
    switch (f.coding) {
        // A number with a step only takes the form show prints, because a plain number there is
        // ambiguous.
        case Coding::Number: return f.step == 0 && whole.match(text).hasMatch();
        // Decimals of any length pass here, but frequency_of has already refused more than four.
        case Coding::Frequency: return decimal.match(text).hasMatch();
        case Coding::Capcode:
        case Coding::Password: return whole.match(text).hasMatch();
        default: return false;
    }
}

}  // namespace

std::optional<std::string> store_shown_value(const Field& f, const QString& shown, ConfigImage& image) {
    // The shown text becomes a JSON value that import_value takes. It is imported into a copy,
    // then the copy is shown again and must read back as the text, unless it is a plain number.
    const QString text = shown.trimmed();
    QJsonValue value = text;
    switch (f.coding) {
        case Coding::List: {
            // Only an entry's name: a number would store a code the list
            // does not offer (a volume of 0 or 6).
            const bool named = std::any_of(f.choices.begin(), f.choices.end(),
                                           [&](const Choice& c) { return trimmed(c.text) == text.toStdString(); });
            if (!named) {
                std::string names;
                for (const Choice& c : f.choices) names += (names.empty() ? "" : ", ") + trimmed(c.text);
                return "\"" + text.toStdString() + "\" is none of " + names;
            }
            break;
        }
        case Coding::Number: {
            // "15", "15 kHz", or an amount with its stored number: "3.5 s (5)".
            static const QRegularExpression stored(R"(\((\d+)\)$)"), leading(R"(^(\d+)(\s+\S.*)?$)");
            const auto s = stored.match(text);
            const auto l = leading.match(text);
            // The stored number in parentheses takes priority: "3.5 s (14)" stores 14.
            if (s.hasMatch()) value = s.captured(1).toDouble();
            else if (l.hasMatch() && f.step == 0) value = l.captured(1).toDouble();
            else return "a number is expected, as show prints it";
            break;
        }
        case Coding::Password:
            // Text with a space is read as raw bytes ("01 0A 02 0B"); plain digits pass through as
            // the password text.
            if (text.contains(' ')) value = QJsonObject{{"raw", text}};
            break;
        case Coding::MenuItems: {
            // The items the pager offers, in order; the other slots empty.
            QJsonArray codes;
            if (text != "(none)") {
                for (const QString& part : text.split(',')) {
                    const QString name = part.trimmed();
                    int code = -1;
                    for (int c = first_menu_code; c < first_menu_code + menu_items; ++c)
                        if (name == menu_name(c)) code = c;
                    bool number = false;
                    // A name that is no menu item is tried as a number; text that is not a number
                    // gives 0 with number false.
                    if (code < 0) code = name.toInt(&number);
                    // Negative codes are refused. An unnamed code is accepted only if it was
                    // written as a number.
                    if (code < 0 || (!number && !menu_name(code))) return "no menu item \"" + name.toStdString() + "\"";
                    codes.append(code);
                }
            }
            if (codes.size() > f.size) return "at most " + std::to_string(f.size) + " menu items";
            while (codes.size() < f.size) codes.append(int(empty_menu_slot));
            value = codes;
            break;
        }
        case Coding::PromptText:
            // Only a pair of enclosing quotes is stripped; unquoted text is taken as it stands.
            if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) value = text.mid(1, text.size() - 2);
            break;
        case Coding::Bytes:
            // "(none)" becomes an empty string, which parses to zero bytes and fits a length of 0.
            if (text == "(none)") value = QString();
            break;
        default: break;
    }
    ConfigImage stored = image;
    if (auto why = import_value(f, value, stored)) return why;
    // Taken only as show prints it, or as a plain number where the setting
    // is a number: "3 apples" is no 3, "25 Hz" no 25 kHz, "nonsense (2)" no 2.
    const QString back = QString::fromStdString(show_value(f, stored));
    // "25 Hz" for a "kHz" field with no step matches the leading number and stores 25. It then
    // shows "25 kHz", differs from the text and is no plain number, so it is refused.
    if (back != text && !plain_number_taken(f, text))
        return "\"" + text.toStdString() + "\" is not a value as vx420 show prints it (such as \"" +
               back.toStdString() + "\")";
    // The image changes only when both the import and the read-back check pass.
    image = stored;
    return std::nullopt;
}

std::string value_help(const Field& f) {
    switch (f.coding) {
        case Coding::List: {
            std::string out;
            for (const Choice& c : f.choices) out += (out.empty() ? "" : " | ") + trimmed(c.text);
            return out;
        }
        case Coding::Number: {
            std::string unit;
            if (!f.unit.empty()) {
                char step[16];
                std::snprintf(step, sizeof step, "%g", f.step);
                // "%g" drops trailing zeros: a step of 0.25 gives "(steps of 0.25 KB)".
                unit = f.step == 0 ? " " + f.unit : " (steps of " + std::string(step) + " " + f.unit + ")";
            }
            // A capacity of 255 with unit and step reads "0..255 (steps of 0.25 KB)".
            return "0.." + std::to_string(f.capacity()) + unit;
        }
        case Coding::Hex: return "0x00.." + hex_number(f.capacity());
        case Coding::Frequency: return "MHz with four decimals";
        case Coding::Capcode: return "0000000..2097151";
        case Coding::Password: return "four digits";
        case Coding::MenuItems: return "seven item codes (7..13, 32 empty)";
        case Coding::PromptText: return "up to 15 leading blanks and 18 characters";
        case Coding::Bytes: return "hexadecimal bytes";
        case Coding::Text: return std::to_string(f.size) + " characters";
    }
    return {};
}

}  // namespace vx
