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
    if (!s.problem().isEmpty()) {
        in.context.terminal.err("vx420: " + s.problem() + "\n");
        return usage_error;
    }
    const FirmwareResult r = query_firmware(s.link());
    if (!r.ok()) {
        s.tell(r.message);
        return exit_code_of(r.status);
    }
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
    if (!s.problem().isEmpty()) {
        in.context.terminal.err("vx420: " + s.problem() + "\n");
        return usage_error;
    }
    const Document shown = start_document();
    const ReadResult r = read_pager(s.link(), s.progress(), shown.image);
    s.tell(r.message);
    if (!r.ok()) return exit_code_of(r.status);
    const Loaded loaded = take_pager_bank(r.bank, shown);
    tell(in.context.terminal, loaded.notices);
    return save_table(in, in.output, loaded.doc.image) ? success : file_failed;
}

int write(Invocation& in) {
    Terminal& t = in.context.terminal;
    std::optional<Document> doc = open_document(in, in.args[0]);
    if (!doc) return file_failed;
    LinkSession s(in);
    if (!s.problem().isEmpty()) {
        t.err("vx420: " + s.problem() + "\n");
        return usage_error;
    }
    // The pager shows its own national characters.
    to_pager_charset(doc->image);
    bool rejected = false;
    int written = 0, failed = 0;
    ExitCode last_failure = success;
    for (;;) {
        if (in.repeat)
            t.err(" 1st capcode : " +
                  QString::fromStdString(capcode_text(capcode_in_slot(doc->image, 0))) + "\n");
        WriteResult r = write_pager(s.link(), *doc, s.progress());
        *doc = std::move(r.doc);
        if (r.pager_rejected) rejected = *r.pager_rejected;
        s.tell(r.message);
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
                        s.tell(QString::fromStdString(*refused));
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
    if (!s.problem().isEmpty()) {
        t.err("vx420: " + s.problem() + "\n");
        return usage_error;
    }
    const ConfigImage file = doc->image;
    to_pager_charset(doc->image);
    const VerifyResult r = verify_pager(s.link(), doc->image, s.progress());
    s.tell(r.message);
    if (r.ok()) return success;
    if (r.status != TransferStatus::VerifyError || int(r.bank.size()) < bank_size)
        return exit_code_of(r.status);
    list_differences(t, verify_differences(file, r.bank), "file", "pager");
    return differences;
}

}  // namespace vx::cli
