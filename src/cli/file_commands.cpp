// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on table files: show, diff, export, import and the field
// list. Data goes to standard output, messages to standard error.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/catalogue/field_diff.h"
#include "core/catalogue/field_values.h"
#include "core/files/settings_file.h"

namespace vx::cli {

namespace {

// Upper-case hex of at least three digits after "0x", so 10 gives "0x00A" and 0x1F3 gives "0x1F3";
// byte_text gives two digits, so 5 gives "05".
QString address_text(int a) { return "0x" + QString::number(a, 16).toUpper().rightJustified(3, '0'); }
QString byte_text(uint8_t v) { return QString::number(v, 16).toUpper().rightJustified(2, '0'); }

// The longest field name in the catalogue, or 0 when it is empty; show, diff and fields pad their
// first column to it so the columns line up.
int name_width() {
    int w = 0;
    for (const Field& f : field_catalogue()) w = std::max(w, int(f.name.size()));
    return w;
}

}  // namespace

// With --json the table's settings are printed as export writes them; otherwise one line per
// field, its name padded to the longest name and then its shown value.
int show(Invocation& in) {
    const auto image = read_table(in, in.args[0]);
    if (!image) return file_failed;
    Terminal& t = in.context.terminal;
    if (in.json) {
        t.out(QString::fromUtf8(settings_text(*image)));
        return success;
    }
    // By name, so that a capcode's or a prompt's settings stand together.
    std::vector<const Field*> by_name;
    for (const Field& f : field_catalogue()) by_name.push_back(&f);
    // The catalogue is left in its own order; only the pointers are sorted, by name_order.
    std::sort(by_name.begin(), by_name.end(),
              [](const Field* a, const Field* b) { return name_order(a->name, b->name); });
    const int w = name_width();
    for (const Field* f : by_name)
        t.out(QString::fromStdString(f->name).leftJustified(w) + "  " +
              QString::fromStdString(show_value(*f, *image)) + "\n");
    return success;
}

// The second table is not read when the first fails. Both the settings that changed and the bytes
// listed apart from them are told, each as before and after, the first file's value being
// "before".
int diff(Invocation& in) {
    const auto a = read_table(in, in.args[0]);
    if (!a) return file_failed;
    const auto b = read_table(in, in.args[1]);
    if (!b) return file_failed;
    const ImageDiff d = diff_images(*a, *b);
    Terminal& t = in.context.terminal;
    if (in.json) {
        QJsonObject settings, bytes;
        for (const FieldChange& c : d.fields)
            settings.insert(QString::fromStdString(c.field->name),
                            QJsonArray{QString::fromStdString(c.before), QString::fromStdString(c.after)});
        for (const ByteChange& c : d.bytes)
            bytes.insert(address_text(c.address), QJsonArray{byte_text(c.before), byte_text(c.after)});
        t.out(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"a", in.args[0]}, {"b", in.args[1]}, {"settings", settings},
                                      {"other_bytes", bytes}})
                .toJson()));
    } else {
        const int w = name_width();
        for (const FieldChange& c : d.fields)
            t.out(QString::fromStdString(c.field->name).leftJustified(w) + "  " +
                  QString::fromStdString(c.before) + "  ->  " + QString::fromStdString(c.after) + "\n");
        // A byte's address goes in the name column, padded to the same width, so that it lines up
        // under the field names.
        for (const ByteChange& c : d.bytes)
            t.out(address_text(c.address).leftJustified(w) + "  " + byte_text(c.before) + "  ->  " +
                  byte_text(c.after) + "\n");
    }
    // Any change, of a setting or of a byte, gives exit status 1.
    return d.empty() ? success : differences;
}

int export_settings(Invocation& in) {
    const auto image = read_table(in, in.args[0]);
    if (!image) return file_failed;
    // Without -o the settings go to standard output.
    const QString to = in.output.isEmpty() ? QString("-") : in.output;
    // write_output refuses an output that is the input table itself before anything is written.
    return write_output(in, to, settings_text(*image)) ? success : file_failed;
}

int import_settings(Invocation& in) {
    Terminal& t = in.context.terminal;
    QByteArray json;
    const QString path = in.args[0];
    if (path == "-") {
        // "-" reads the settings from standard input.
        json = t.read_all_input();  // byte for byte, as a file would be read
    } else {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            t.err("The file [" + path + "] could not be read: " + f.errorString() + "\n");
            return file_failed;
        }
        json = f.readAll();
    }
    // Qualified with vx:: so that the library's import is called and not this command, whose name
    // hides it inside vx::cli.
    const auto imported = vx::import_settings(json);
    if (const auto* error = std::get_if<SettingsError>(&imported)) {
        t.err("The [" + path + "] is refused: " + error->message + "\n");
        return file_failed;
    }
    // The refused settings are told with the path as it was given, "-" included.
    return save_table(in, in.output, std::get<ConfigImage>(imported)) ? success : file_failed;
}

int fields(Invocation& in) {
    Terminal& t = in.context.terminal;
    const int w = name_width();
    t.out(QString("name").leftJustified(w) + "  address  bits   values\n");
    for (const Field& f : field_catalogue()) {
        QString bits;
        // The bits column: a field of several bytes shows its size ("2 B"), a whole byte shows
        // "0-7", a single bit its number ("3"), and a run of bits its first and last, so bit 2
        // with width 3 gives "2-4".
        if (f.size > 1)
            bits = QString("%1 B").arg(f.size);
        else if (f.width == 8)
            bits = "0-7";
        else
            bits = f.width == 1 ? QString::number(f.bit)
                                : QString("%1-%2").arg(f.bit).arg(f.bit + f.width - 1);
        t.out(QString::fromStdString(f.name).leftJustified(w) + "  " +
              address_text(f.address).leftJustified(7) + "  " + bits.leftJustified(5) + "  " +
              QString::fromStdString(value_help(f)) + "\n");
    }
    return success;
}

}  // namespace vx::cli
