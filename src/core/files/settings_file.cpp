// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settings_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "core/catalogue/field_catalogue.h"
#include "core/catalogue/field_values.h"
#include "core/files/strict_json.h"
#include "core/files/table_file.h"
#include "core/loading.h"

namespace vx {

namespace {

/// "0x070": three hexadecimal digits reach every byte of the image.
QString address_key(int a) { return "0x" + QString::number(a, 16).toUpper().rightJustified(3, '0'); }

// For example, 0x5 gives "05".
QString byte_text(uint8_t v) { return QString::number(v, 16).toUpper().rightJustified(2, '0'); }

}  // namespace

// Every catalogue field is written by name. Every byte in which uncovered_bits marks any free bit
// is also written whole under its address, for example "0x070": "56".
QJsonObject export_settings(const ConfigImage& image) {
    QJsonObject settings;
    for (const Field& f : field_catalogue())
        settings.insert(QString::fromStdString(f.name), export_value(f, image));
    QJsonObject other;
    const std::vector<uint8_t> free = uncovered_bits(image);
    for (int a = 0; a < image_size; ++a)
        if (free[size_t(a)]) other.insert(address_key(a), byte_text(image[a]));
    return QJsonObject{{"format", settings_format},
                       {"version", settings_version},
                       {"model", QString::fromLatin1(image.text(0x3E1, 14).c_str())},
                       {"settings", settings},
                       {"other_bytes", other}};
}

QByteArray settings_text(const ConfigImage& image) {
    // QJsonObject keeps its keys sorted, so the same image always gives the same text.
    return QJsonDocument(export_settings(image)).toJson(QJsonDocument::Indented);
}

namespace {

/// A JSON value as the file wrote it, for a message.
QString as_written(const QJsonValue& v) {
    // A missing key reads "nothing". Any other value is written inside an array and the brackets
    // are cut off, so 2.5 reads "2.5" and true reads "true".
    if (v.isString()) return "\"" + v.toString() + "\"";
    if (v.isUndefined()) return "nothing";
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

/// The setting whose bits cover byte a of the image, if any.
const Field* covering(const ConfigImage& image, int a) {
    // Masks build up field by field in catalogue order. The field returned is the first one after
    // which byte a is covered in all 8 bits.
    std::vector<uint8_t> masks(image_size, 0);
    for (const Field& f : field_catalogue()) {
        mark_covered(f, image, masks);
        if (masks[size_t(a)] == 0xFF) return &f;
    }
    return nullptr;
}

const QStringList& root_keys() {
    static const QStringList keys = {"format", "version", "model", "settings", "other_bytes"};
    return keys;
}

}  // namespace

std::variant<ConfigImage, SettingsError> import_settings(const QByteArray& json) {
    // The checks run in this order: UTF-8, JSON syntax, top-level object, strict faults, then
    // structure and values. The first check that fails gives the message.
    if (!is_utf8(json)) return SettingsError{"the file is not UTF-8 text"};
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return SettingsError{"not JSON: " + parse.errorString() + " at offset " +
                             QString::number(parse.offset)};
    if (!doc.isObject()) return SettingsError{"not a settings file (no JSON object)"};
    // first_fault runs only on text the Qt reader has already accepted, which the walk relies on.
    if (const auto fault = first_fault(json)) {
        if (fault->kind == JsonFault::Kind::RepeatedKey)
            return SettingsError{"the key " + fault->path + " is given twice"};
        if (fault->kind == JsonFault::Kind::ControlCharacter)
            return SettingsError{(fault->path.isEmpty() ? QString("a text") : fault->path) +
                                 ": a control character stands unescaped in the text (JSON writes it as \\u0000)"};
        return SettingsError{(fault->path.isEmpty() ? QString("a key") : fault->path) +
                             ": the text starts with a byte-order mark"};
    }
    const QJsonObject root = doc.object();
    // Any key at the top level other than the five known ones is refused.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!root_keys().contains(it.key())) return SettingsError{"unknown key " + it.key()};
    if (root.value("format").toString() != settings_format)
        return SettingsError{QString("not a settings file (format is not \"%1\")").arg(settings_format)};
    const QJsonValue version = root.value("version");
    // The version must be a JSON number equal to settings_version. The text "1" is refused.
    if (!version.isDouble() || version.toDouble() != settings_version)
        return SettingsError{QString("version: %1 is not the number %2")
                                 .arg(as_written(version))
                                 .arg(settings_version)};
    const QJsonValue model = root.value("model");
    const QString model_text = model.toString();
    // Only the prefix is checked here, so "VX420   V01.08" passes.
    if (!model.isString() || (!model_text.startsWith("VX420") && !model_text.startsWith("VX800")))
        return SettingsError{"model: " + as_written(model) + " is neither VX420 nor VX800"};
    if (!root.value("settings").isObject())
        return SettingsError{"settings: " + as_written(root.value("settings")) +
                             " is not an object of settings by name"};
    // other_bytes may be left out; settings may not.
    if (root.contains("other_bytes") && !root.value("other_bytes").isObject())
        return SettingsError{"other_bytes: " + as_written(root.value("other_bytes")) +
                             " is not an object of bytes by address"};
    const QJsonObject settings = root.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (!find_field(it.key().toStdString())) return SettingsError{"unknown setting " + it.key()};
    const QJsonValue stamp = settings.value("model.version_stamp");
    // When the file gives the stamp setting, it must equal the model text exactly.
    if (!stamp.isUndefined() && stamp.toString() != model_text)
        return SettingsError{"model: " + as_written(model) + " is not model.version_stamp " +
                             as_written(stamp)};

    // What the file does not name stays as it is right after start-up.
    ConfigImage image = start_document().image;
    // A missing other_bytes key gives an empty object, so the loop does nothing.
    const QJsonObject other = root.value("other_bytes").toObject();
    for (auto it = other.begin(); it != other.end(); ++it) {
        bool ok_a = false, ok_v = false;
        // The key is parsed as hexadecimal and must fall from 0 to image_size - 1.
        const int a = it.key().toInt(&ok_a, 16);
        const uint v = it.value().toString().toUInt(&ok_v, 16);
        if (!ok_a || a < 0 || a >= image_size) return SettingsError{"other_bytes: no address " + it.key()};
        // The value must be a JSON string holding a hexadecimal number up to FF. "1FF" is refused,
        // and so is the number 86.
        if (!it.value().isString() || !ok_v || v > 0xFF)
            return SettingsError{"other_bytes " + it.key() + ": not a hexadecimal byte"};
        // Raw bytes go in before the settings, so any setting sharing bits with a byte is written
        // over it afterwards.
        image[a] = uint8_t(v);
    }
    // Only the named fields are applied, in catalogue order. The first value that does not fit
    // refuses the file.
    for (const Field& f : field_catalogue()) {
        const QString name = QString::fromStdString(f.name);
        if (!settings.contains(name)) continue;
        if (auto error = import_value(f, settings.value(name), image))
            return SettingsError{name + ": " + QString::fromStdString(*error)};
    }
    // A byte a setting covers whole is that setting's: the file must not
    // also give it as another byte, which the setting would silently undo.
    const std::vector<uint8_t> free = uncovered_bits(image);
    // Coverage is computed on the image after import. The first address listed whose byte is
    // covered whole is refused; listed bytes that are only partly covered are accepted.
    for (auto it = other.begin(); it != other.end(); ++it) {
        // The keys were already checked in the first loop, so parsing here cannot fail.
        const int a = it.key().toInt(nullptr, 16);
        if (free[size_t(a)] != 0) continue;
        const Field* f = covering(image, a);
        return SettingsError{"other_bytes " + it.key() + ": the byte belongs to the setting " +
                             QString::fromStdString(f ? f->name : std::string("?"))};
    }
    // This checks the image after import, since the settings may have rewritten the model bytes.
    if (!has_table_model(image))
        return SettingsError{"model.version_stamp: the model is neither VX420 nor VX800"};
    // What the window would refuse when the table is opened, import refuses.
    const Loaded opened = open_table_image(image, start_document());
    // Only the text of the last notice is kept as the reason, with CR LF turned into spaces so the
    // message stays on one line.
    if (opened.frequency_refused) {
        QString why;
        for (const Notice& n : opened.notices) why = QString::fromStdString(n.text);
        return SettingsError{"frequency.receive: opening the table refuses it: " +
                             QString(why).replace("\r\n", " ")};
    }
    return image;
}

}  // namespace vx
