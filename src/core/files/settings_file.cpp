// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settings_file.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "core/catalogue/field_catalogue.h"
#include "core/catalogue/field_values.h"
#include "core/files/table_file.h"
#include "core/loading.h"

namespace vx {

namespace {

/// "0x070": three hexadecimal digits reach every byte of the image.
QString address_key(int a) { return "0x" + QString::number(a, 16).toUpper().rightJustified(3, '0'); }

QString byte_text(uint8_t v) { return QString::number(v, 16).toUpper().rightJustified(2, '0'); }

}  // namespace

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
    return QJsonDocument(export_settings(image)).toJson(QJsonDocument::Indented);
}

std::variant<ConfigImage, SettingsError> import_settings(const QByteArray& json) {
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return SettingsError{"not JSON: " + parse.errorString() + " at offset " +
                             QString::number(parse.offset)};
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != settings_format)
        return SettingsError{QString("not a settings file (format is not \"%1\")").arg(settings_format)};
    if (root.value("version").toInt() != settings_version)
        return SettingsError{QString("settings file version %1 is not %2")
                                 .arg(root.value("version").toInt())
                                 .arg(settings_version)};
    const QJsonObject settings = root.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (!find_field(it.key().toStdString())) return SettingsError{"unknown setting " + it.key()};

    // What the file does not name stays as it is right after start-up.
    ConfigImage image = start_document().image;
    const QJsonObject other = root.value("other_bytes").toObject();
    for (auto it = other.begin(); it != other.end(); ++it) {
        bool ok_a = false, ok_v = false;
        const int a = it.key().toInt(&ok_a, 16);
        const uint v = it.value().toString().toUInt(&ok_v, 16);
        if (!ok_a || a < 0 || a >= image_size) return SettingsError{"other_bytes: no address " + it.key()};
        if (!it.value().isString() || !ok_v || v > 0xFF)
            return SettingsError{"other_bytes " + it.key() + ": not a hexadecimal byte"};
        image[a] = uint8_t(v);
    }
    for (const Field& f : field_catalogue()) {
        const QString name = QString::fromStdString(f.name);
        if (!settings.contains(name)) continue;
        if (auto error = import_value(f, settings.value(name), image))
            return SettingsError{name + ": " + QString::fromStdString(*error)};
    }
    if (!has_table_model(image))
        return SettingsError{"model.version_stamp: the model is neither VX420 nor VX800"};
    return image;
}

}  // namespace vx
