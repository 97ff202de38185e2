// SPDX-License-Identifier: GPL-3.0-or-later
// Settings by name: how each coding reads, the settings file's round trip
// over clean and odd images, the refusals of bad files, and the comparison
// of two images by setting.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

#include "core/catalogue/field_diff.h"
#include "core/catalogue/field_values.h"
#include "core/codings/capcode.h"
#include "core/files/settings_file.h"
#include "core/loading.h"

namespace vx {
namespace {

std::string shown(const ConfigImage& image, const char* name) {
    const Field* f = find_field(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? show_value(*f, image) : "";
}

TEST(FieldValues, ReadAsAPersonReadsThem) {
    ConfigImage image = start_document().image;
    store_capcode(image, 1, 8);
    EXPECT_EQ(shown(image, "frequency.receive"), "454.0000 MHz");
    EXPECT_EQ(shown(image, "frequency.base"), "400.0000 MHz");
    EXPECT_EQ(shown(image, "capcode.1.address"), "1234567");
    EXPECT_EQ(shown(image, "capcode.2.address"), "0000008");
    EXPECT_EQ(shown(image, "capcode.3.address"), "1234561");
    EXPECT_EQ(shown(image, "capcode.1.enabled"), "on");
    EXPECT_EQ(shown(image, "alerts.tone"), "Music 1");
    EXPECT_EQ(shown(image, "alerts.volume"), "5");
    EXPECT_EQ(shown(image, "serial_out.enabled"), "off");  // bit 2 set: off
    EXPECT_EQ(shown(image, "serial_out.baud_rate"), "9600 bps");
    EXPECT_EQ(shown(image, "pager.password"), "5839");
    EXPECT_EQ(shown(image, "prompt.message_area"), "\"      MESSAGE AREA\"");
    EXPECT_EQ(shown(image, "prompt.power_up_logo"), "\"    HARBOR\"");
    EXPECT_EQ(shown(image, "synthesiser.pll_n"), "0x1D940");
    EXPECT_EQ(shown(image, "menu.items"),
              "Zoom In/Out, Set Scroll, Set Time, Set Alarm, Auto Sleep, Pager Off, Set Alert");
    EXPECT_EQ(shown(image, "model.version_stamp"), "VX420   V01.08");
    // A value no entry names is told by its number.
    image[0x450] = 7;
    EXPECT_EQ(shown(image, "alerts.volume"), "7");
}

// The start image, some with odd bytes, and random ones.
std::vector<ConfigImage> images() {
    const ConfigImage start = start_document().image;
    std::vector<ConfigImage> out{start};
    ConfigImage odd = start;
    odd[0x07F] = 0xFF;                 // a switch that is neither on nor off
    odd[0x450] = 9;                    // a volume no entry names
    odd[0x3B2] = 0xFF;                 // a password that is no digits
    odd[0x115] = 25;                   // a prompt longer than its record
    odd[0x12A] = ' ';                  // a prompt whose text starts with a blank
    odd[0x35A] = 0x10;                 // the lamp marker
    odd[0xD8E] = 3;                    // a header of three bytes
    out.push_back(odd);
    std::mt19937 random(4106);
    for (int n = 0; n < 20; ++n) {
        ConfigImage r;
        for (int a = 0; a < image_size; ++a) r[a] = uint8_t(random());
        for (int k = 0; k < 5; ++k) r[0x3E1 + k] = uint8_t("VX800"[k]);
        // A frequency the window accepts on opening: a table it refuses is
        // refused by import too.
        r.copy_in(0x064, start.slice(0x064, 8));
        r[0xD8B] &= 0xFE;
        out.push_back(r);
    }
    return out;
}

TEST(SettingsFile, ReadingBackGivesTheImageByteForByte) {
    int n = 0;
    for (const ConfigImage& image : images()) {
        SCOPED_TRACE(n++);
        const auto back = import_settings(settings_text(image));
        ASSERT_TRUE(std::holds_alternative<ConfigImage>(back))
            << std::get<SettingsError>(back).message.toStdString();
        const ConfigImage& again = std::get<ConfigImage>(back);
        for (int a = 0; a < image_size; ++a)
            ASSERT_EQ(int(again[a]), int(image[a])) << "at 0x" << std::hex << a;
    }
}

TEST(SettingsFile, BadFilesAreRefusedNamingTheSetting) {
    const QJsonObject good = export_settings(start_document().image);
    auto with = [&](const char* name, QJsonValue v) {
        QJsonObject o = good;
        QJsonObject s = o["settings"].toObject();
        s[name] = v;
        o["settings"] = s;
        return QJsonDocument(o).toJson();
    };
    const struct {
        QByteArray json;
        const char* told;
    } cases[] = {
        {with("no.such.setting", 1), "unknown setting no.such.setting"},
        {with("display.contrast", 300), "display.contrast: value 300 does not fit 8 bits"},
        {with("capcode.1.address", "3000000"), "capcode.1.address: capcode 3000000 is above"},
        {with("alerts.tone", "Music 9"), "alerts.tone: \"Music 9\" is none of"},
        {with("prompt.message_area", "ABCDEFGHIJKLMNOPQRS"),
         "prompt.message_area: text of 19 characters is longer than 18"},
        {with("prompt.message_area", QString::fromUtf8("Łódź")),
         "prompt.message_area: a character outside the pager's character set"},
        {with("frequency.receive", "454.00001 MHz"), "frequency.receive: a frequency in MHz"},
        {with("serial_out.header", "1B 0D"), "serial_out.header: 2 bytes where 0 belong"},
        {with("frequency.receive", "1844674407370956 MHz"),
         "frequency.receive: the frequency is above 429496.7295 MHz"},
        {with("frequency.receive", "10 MHz"), "frequency.receive: opening the table refuses it"},
        {"{ not json", "not JSON"},
        {R"({"format": "other", "version": 1})", "not a settings file"},
        // A raw NUL in a text: a reader would drop what follows it.
        {QByteArray(with("prompt.message_area", "\"AB#CD\"")).replace('#', '\0'),
         "settings.prompt.message_area: a control character stands unescaped in the text"},
    };
    for (const auto& c : cases) {
        const auto r = import_settings(c.json);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(r)) << c.told;
        EXPECT_TRUE(std::get<SettingsError>(r).message.startsWith(c.told))
            << std::get<SettingsError>(r).message.toStdString();
    }
}

// The file as a whole: each key where it belongs, once, with the kind of
// value it must have; text that is UTF-8; no byte given twice.
TEST(SettingsFile, ItsShapeIsCheckedKeyByKey) {
    const QJsonObject good = export_settings(start_document().image);
    auto without = [&](const char* key) {
        QJsonObject o = good;
        o.remove(key);
        return QJsonDocument(o).toJson();
    };
    auto replaced = [&](const char* key, QJsonValue v) {
        QJsonObject o = good;
        o[key] = v;
        return QJsonDocument(o).toJson();
    };
    QByteArray twice = QJsonDocument(good).toJson();
    twice.replace("\"alerts.tone\": \"Music 1\",", "\"alerts.tone\": \"Music 1\", \"alerts.tone\": \"Music 3\",");
    QByteArray covered = QJsonDocument(good).toJson();
    covered.replace("\"other_bytes\": {", "\"other_bytes\": {\n        \"0x02E\": \"15\",");
    QByteArray not_utf8 = QJsonDocument(good).toJson();
    not_utf8.replace("Music 1", "Music \xFF");
    QByteArray after_nul = QJsonDocument(good).toJson();
    after_nul.insert(after_nul.lastIndexOf('}'), QByteArray(", \0 \"x\": 1", 11));
    const struct {
        QByteArray json;
        const char* told;
    } cases[] = {
        {without("settings"), "settings: nothing is not an object of settings by name"},
        {replaced("settings", QJsonArray{}), "settings: [] is not an object of settings by name"},
        {replaced("model", "VX999   V01.08"), "model: \"VX999   V01.08\" is neither VX420 nor VX800"},
        {replaced("version", "1"), "version: \"1\" is not the number 1"},
        {replaced("version", 2), "version: 2 is not the number 1"},
        {replaced("colour", "blue"), "unknown key colour"},
        {replaced("other_bytes", "none"), "other_bytes: \"none\" is not an object"},
        {twice, "the key settings.alerts.tone is given twice"},
        {covered, "other_bytes 0x02E: the byte belongs to the setting alerts.tone"},
        {not_utf8, "the file is not UTF-8 text"},
        {after_nul, "not JSON"},
    };
    for (const auto& c : cases) {
        const auto r = import_settings(c.json);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(r)) << c.told;
        EXPECT_EQ(std::get<SettingsError>(r).message.left(int(strlen(c.told))), c.told)
            << std::get<SettingsError>(r).message.toStdString();
    }
    // A byte-order mark at the start of a text is not dropped as a JSON
    // reader would drop it; inside a text it is a character the pager's
    // character set does not have.
    for (const QString& text : {QString(QChar(0xFEFF)) + "MESSAGE", "MES" + QString(QChar(0xFEFF)) + "SAGE"}) {
        QJsonObject o = good;
        QJsonObject settings = o["settings"].toObject();
        settings["prompt.message_area"] = text;
        o["settings"] = settings;
        const auto bom = import_settings(QJsonDocument(o).toJson());
        ASSERT_TRUE(std::holds_alternative<SettingsError>(bom));
        EXPECT_TRUE(std::get<SettingsError>(bom).message.startsWith("settings.prompt.message_area: the text starts") ||
                    std::get<SettingsError>(bom).message.startsWith("prompt.message_area: a character outside"))
            << std::get<SettingsError>(bom).message.toStdString();
    }
}

TEST(FieldDiff, NamesTheSettingsThatDifferAndTheOtherBytes) {
    const ConfigImage a = start_document().image;
    ConfigImage b = a;
    store_capcode(b, 0, 1234568);
    b.set_be32(0x68, 4540050);
    b[0x070] = 0x5A;  // a byte no setting covers
    const ImageDiff d = diff_images(a, b);
    ASSERT_EQ(d.fields.size(), 2u);
    EXPECT_EQ(d.fields[0].field->name, "capcode.1.address");
    EXPECT_EQ(d.fields[0].before, "1234567");
    EXPECT_EQ(d.fields[0].after, "1234568");
    EXPECT_EQ(d.fields[1].field->name, "frequency.receive");
    EXPECT_EQ(d.fields[1].after, "454.0050 MHz");
    ASSERT_EQ(d.bytes.size(), 1u);
    EXPECT_EQ(d.bytes[0].address, 0x070);
    EXPECT_TRUE(diff_images(a, a).empty());
}

// The comparison goes by the bits each setting covers, not by the text it
// shows: every value of every one-byte setting is listed exactly when its
// bits differ from the start image's, and the two sides never read alike.
TEST(FieldDiff, ASettingIsListedExactlyWhenItsBitsDiffer) {
    const ConfigImage start = start_document().image;
    for (const Field& f : field_catalogue()) {
        if (f.size != 1 || f.coding == Coding::PromptText || f.coding == Coding::Capcode) continue;
        for (uint32_t v = 0; v < (1u << f.width); ++v) {
            ConfigImage changed = start;
            f.store(changed, v);
            const ImageDiff d = diff_images(start, changed);
            const bool differs = f.value(start) != v;
            ASSERT_EQ(d.fields.size(), differs ? 1u : 0u) << f.name << " = " << v;
            EXPECT_TRUE(d.bytes.empty()) << f.name << " = " << v;
            if (!differs) continue;
            EXPECT_EQ(d.fields[0].field, &f) << f.name << " = " << v;
            EXPECT_NE(d.fields[0].before, d.fields[0].after) << f.name << " = " << v;
        }
    }
}

TEST(FieldDiff, ValuesThatReadAlikeShowTheirRawBits) {
    const ConfigImage a = start_document().image;
    ConfigImage b = a;
    b[0x450] = 0x05;  // the volume reads "5" for 0x04 and 0x05 alike
    const ImageDiff volume = diff_images(a, b);
    ASSERT_EQ(volume.fields.size(), 1u);
    EXPECT_EQ(volume.fields[0].field->name, "alerts.volume");
    EXPECT_EQ(volume.fields[0].before, show_value(*volume.fields[0].field, a) + " [0x04]");
    EXPECT_EQ(volume.fields[0].after, show_value(*volume.fields[0].field, b) + " [0x05]");

    // The empty menu slot moved: the same items in another order.
    ConfigImage last = a, first = a;
    const uint8_t items[7] = {0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x20};
    for (int i = 0; i < 7; ++i) {
        last[0x078 + i] = items[i];
        first[0x078 + i] = items[(i + 6) % 7];
    }
    const ImageDiff menu = diff_images(last, first);
    ASSERT_EQ(menu.fields.size(), 1u);
    EXPECT_EQ(menu.fields[0].field->name, "menu.items");
    EXPECT_NE(menu.fields[0].before, menu.fields[0].after);
}

}  // namespace
}  // namespace vx
