// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that talk to the programmer box: ports, info, read, write
// and verify. Each runs the window's own operation and tells the window's
// texts; their outcome is the exit status.

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "core/catalogue/field_diff.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/codings/national_charsets.h"
#include "link/port_list.h"
#include "link/transfers.h"

namespace vx::cli {

namespace {

QString hex4(uint16_t v) { return QString::number(v, 16).rightJustified(4, '0'); }

/// The differences between the file's image and the pager's bank 0 that a
/// verify compares: everything but 0x3E0 and the bank's trailer.
ImageDiff verify_differences(const ConfigImage& file, std::span<const uint8_t> bank) {
    ConfigImage pager = file;
    pager.copy_in(0, bank);
    to_pc_charset(pager);
    ImageDiff all = diff_images(file, pager, bank_size);
    ImageDiff out;
    for (const FieldChange& c : all.fields)
        if (c.field->address != write_mark_at && c.field->address < trailer_start)
            out.fields.push_back(c);
    for (const ByteChange& b : all.bytes)
        if (b.address != write_mark_at && b.address < trailer_start) out.bytes.push_back(b);
    return out;
}

/// The differences in one line, for the programming log.
QString summary(const ImageDiff& d) {
    QStringList parts;
    for (const FieldChange& c : d.fields)
        parts << QString::fromStdString(c.field->name + " " + c.before + " -> " + c.after);
    for (const ByteChange& b : d.bytes)
        parts << QString("0x%1 %2 -> %3")
                     .arg(b.address, 3, 16, QChar('0'))
                     .arg(b.before, 2, 16, QChar('0'))
                     .arg(b.after, 2, 16, QChar('0'));
    return parts.join("; ");
}

void list_differences(Terminal& t, const ImageDiff& d, const QString& from, const QString& to) {
    for (const FieldChange& c : d.fields)
        t.out(QString("%1: %2 %3, %4 %5\n")
                  .arg(QString::fromStdString(c.field->name), from,
                       QString::fromStdString(c.before), to, QString::fromStdString(c.after)));
    for (const ByteChange& b : d.bytes)
        t.out(QString("0x%1: %2 %3, %4 %5\n")
                  .arg(QString::number(b.address, 16).toUpper().rightJustified(3, '0'), from,
                       QString::number(b.before, 16).toUpper().rightJustified(2, '0'), to,
                       QString::number(b.after, 16).toUpper().rightJustified(2, '0')));
}

/// A table file opened as File > Open opens it; nothing when it cannot be
/// read, or when its frequency is refused (the window would not write it).
std::optional<Document> open_document(Invocation& in, const QString& path) {
    const auto image = read_table(in, path);
    if (!image) return std::nullopt;
    const Loaded loaded = open_table_image(*image, start_document());
    tell(in.context.terminal, loaded.notices);
    if (loaded.frequency_refused) return std::nullopt;
    return loaded.doc;
}

}  // namespace

int ports(Invocation& in) {
    Terminal& t = in.context.terminal;
    const std::vector<SystemPort> system = system_ports();
    for (const SystemPort& p : system) {
        QString ids;
        if (p.vendor_id) ids = hex4(*p.vendor_id) + ":" + (p.product_id ? hex4(*p.product_id) : "????");
        const bool prolific = p.vendor_id == prolific_vendor_id;
        t.out(QString("%1  %2  %3%4\n")
                  .arg(p.location.leftJustified(20), p.description.leftJustified(32),
                       ids.leftJustified(9), prolific ? "  Prolific adapter" : ""));
    }
    if (in.link_options.simulator)
        t.out(QString("%1  %2\n").arg(simulator_port_name.leftJustified(20), "simulated programmer"));
    if (system.empty() && !in.link_options.simulator) t.err("No serial port found.\n");
    return success;
}

int info(Invocation& in) {
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    auto op = s.begin("firmware");
    const FirmwareResult r = query_firmware(op->link);
    s.end(*op, r, nullptr, {});
    if (!r.ok()) return exit_code_of(r.status);
    Terminal& t = in.context.terminal;
    t.out("type:     " + device_text(r.type_text).trimmed() + "\n");
    t.out("firmware: " + device_text(r.firmware_text).trimmed() + "\n");
    t.out("version:  " +
          (r.version ? QString("%1.%2").arg(r.version->major).arg(r.version->minor, 2, 10, QChar('0'))
                     : QString("unknown")) +
          "\n");
    return success;
}

int read(Invocation& in) {
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    const Document shown = start_document();
    auto op = s.begin("read");
    const ReadResult r = read_pager(op->link, s.progress(), shown.image);
    if (!r.ok()) {
        s.end(*op, r, nullptr, {});
        return exit_code_of(r.status);
    }
    const Loaded loaded = take_pager_bank(r.bank, shown);
    tell(in.context.terminal, loaded.notices);
    op->record.backup(loaded.doc.image);
    const bool saved = save_table(in, in.output, loaded.doc.image);
    s.end(*op, r, &loaded.doc.image, saved ? in.output : QString());
    return saved ? success : file_failed;
}

int write(Invocation& in) {
    Terminal& t = in.context.terminal;
    std::optional<Document> doc = open_document(in, in.args[0]);
    if (!doc) return file_failed;
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    // The pager shows its own national characters; the backups and the log
    // keep the typed ones.
    const ConfigImage typed = doc->image;
    to_pager_charset(doc->image);
    bool rejected = false;
    int written = 0, failed = 0;
    ExitCode last_failure = success;
    for (;;) {
        if (in.repeat)
            t.err(" 1st capcode : " +
                  QString::fromStdString(capcode_text(capcode_in_slot(doc->image, 0))) + "\n");
        auto op = s.begin("write");
        auto as_typed = [&typed](ConfigImage image) {
            restore_prompt_characters(image, typed);
            return image;
        };
        WriteResult r = write_pager(op->link, *doc, s.progress(), [&](const ConfigImage& image) {
            op->record.backup(as_typed(image));
        });
        *doc = std::move(r.doc);
        if (r.pager_rejected) rejected = *r.pager_rejected;
        const ConfigImage sent = as_typed(doc->image);
        s.end(*op, r, &sent, in.args[0]);
        if (!in.repeat) return exit_code_of(r.status);
        ++written;
        if (!r.ok()) {
            ++failed;
            last_failure = exit_code_of(r.status);
        }
        // A pager refused for its type keeps the batch's capcodes; any other
        // failure uses them up, as the pager may hold them now.
        if (!rejected)
            for (int slot : {0, 1})
                if (in.increase[size_t(slot)])
                    if (auto refused = raise_capcode(doc->image, slot))
                        t.err(QString::fromStdString(*refused) + "\n");
        t.err("Put the next pager on the programmer and press Enter (q to stop)\n");
        const auto answer = t.read_line();
        if (!answer || answer->trimmed().toLower() == "q") break;
    }
    t.err(QString("%1 pager(s) written, %2 failed.\n").arg(written - failed).arg(failed));
    return failed ? last_failure : success;
}

int verify(Invocation& in) {
    Terminal& t = in.context.terminal;
    std::optional<Document> doc = open_document(in, in.args[0]);
    if (!doc) return file_failed;
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    const ConfigImage file = doc->image;
    to_pager_charset(doc->image);
    auto op = s.begin("verify");
    const VerifyResult r = verify_pager(op->link, doc->image, s.progress());
    const bool compared = r.status == TransferStatus::VerifyError && int(r.bank.size()) == bank_size;
    const ImageDiff d = compared ? verify_differences(file, r.bank) : ImageDiff{};
    s.end(*op, r, &file, in.args[0], summary(d));
    if (r.ok()) return success;
    if (!compared) return exit_code_of(r.status);
    list_differences(t, d, "file", "pager");
    return differences;
}

}  // namespace vx::cli
