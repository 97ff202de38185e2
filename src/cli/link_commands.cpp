// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that talk to the programmer box: ports, info, read, write
// and verify. Each runs the window's own operation and tells the window's
// texts; their outcome is the exit status.

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/output.h"
#include "core/catalogue/pager_comparison.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/codings/national_charsets.h"
#include "link/port_list.h"
#include "link/transfers.h"

namespace vx::cli {

namespace {

QString hex4(uint16_t v) { return QString::number(v, 16).rightJustified(4, '0'); }

QString version_text(const FirmwareVersion& v) {
    return QString("%1.%2").arg(v.major).arg(v.minor, 2, 10, QChar('0'));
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
/// read, has the wrong length, or its frequency is refused (the window
/// would not write it).
std::optional<Document> open_document(Invocation& in, const QString& path) {
    const auto image = read_table(in, path, SizeRule::Refuse);
    if (!image) return std::nullopt;
    const Loaded loaded = open_table_image(*image, start_document());
    tell(in.context.terminal, loaded.notices);
    if (loaded.frequency_refused) return std::nullopt;
    return loaded.doc;
}

/// The image with its prompt texts in the pager's own characters.
ConfigImage in_pager_characters(ConfigImage image) {
    to_pager_charset(image);
    return image;
}

}  // namespace

int ports(Invocation& in) {
    Terminal& t = in.context.terminal;
    const std::vector<SystemPort> system = system_ports();
    for (const SystemPort& p : system) {
        QString ids;
        if (p.vendor_id) ids = hex4(*p.vendor_id) + ":" + (p.product_id ? hex4(*p.product_id) : "????");
        const bool prolific = p.vendor_id == prolific_vendor_id;
        // Columns padded for the eye, but no line ends in blanks.
        const QString line = QString("%1  %2  %3%4")
                                 .arg(p.location.leftJustified(20), p.description.leftJustified(32),
                                      ids.leftJustified(9), prolific ? "  Prolific adapter" : "");
        t.out(line.trimmed() + "\n");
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
    if (!r.ok()) return s.exit_code(r);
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
        return s.exit_code(r);
    }
    // What the pager holds, byte for byte: a verify of this file against the
    // same pager then agrees.
    const ConfigImage table = table_of_bank(r.bank, start_document().image);
    op->record.backup(table);
    const bool saved = save_table(in, in.output, table);
    s.end(*op, r, &table, saved && !is_standard_output(in.output) ? in.output : QString());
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
    auto as_typed = [&typed](ConfigImage image) {
        restore_prompt_characters(image, typed);
        return image;
    };
    bool rejected = false;
    int written = 0, failed = 0;
    int last_failure = success;
    for (;;) {
        if (in.repeat)
            t.err(" 1st capcode : " +
                  QString::fromStdString(capcode_text(capcode_in_slot(doc->image, 0))) + "\n");
        auto op = s.begin("write");
        WriteHooks hooks;
        hooks.before_erase = [&](const ConfigImage& image) { op->record.backup(as_typed(image)); };
        if (in.backup_pager)
            hooks.pager_before = [&](std::span<const uint8_t> bank) {
                op->record.backup(table_of_bank(bank, start_document().image), "before-write");
            };
        WriteResult r = write_pager(op->link, *doc, s.progress(), hooks);
        *doc = std::move(r.doc);
        if (r.pager_rejected) rejected = *r.pager_rejected;
        const ConfigImage sent = as_typed(doc->image);
        s.end(*op, r, &sent, in.args[0]);
        if (!in.repeat || r.status == TransferStatus::Interrupted) {
            if (in.repeat) t.err(QString("%1 pager(s) written, %2 failed.\n").arg(written - failed).arg(failed));
            return s.exit_code(r);
        }
        ++written;
        if (!r.ok()) {
            ++failed;
            last_failure = s.exit_code(r);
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
    const auto file = read_table(in, in.args[0], SizeRule::Refuse);
    if (!file) return file_failed;
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    // The pager may hold the file as it is (it was read into it) or as a
    // write sent it, adapted to the pager's firmware. The second needs the
    // file opened as a write opens it; a file whose frequency Open refuses
    // is never written, so only the first counts for it.
    const Loaded opened = open_table_image(*file, start_document());
    auto adapted_for = [&](FirmwareVersion v) {
        return prepare_for_pager(opened.doc, v).doc.image;
    };
    VerifyAlternative alternative{
        [&](FirmwareVersion v) { return in_pager_characters(adapted_for(v)); }};
    auto op = s.begin("verify");
    const VerifyResult r = verify_pager(op->link, in_pager_characters(*file), s.progress(),
                                        opened.frequency_refused ? nullptr : &alternative);
    const bool compared = r.status == TransferStatus::VerifyError && int(r.bank.size()) == bank_size;
    // The differences are told against the image the pager comes closer to:
    // the file as it is (a table read from it and edited since), or the file
    // as a write would have sent it to this firmware (a table written to it).
    ImageDiff d;
    bool against_adapted = false;
    if (compared) {
        d = verify_differences(*file, r.bank);
        if (r.version && !opened.frequency_refused) {
            ImageDiff adapted = verify_differences(adapted_for(*r.version), r.bank);
            const auto size = [](const ImageDiff& x) { return x.fields.size() + x.bytes.size(); };
            if (size(adapted) <= size(d)) {
                d = std::move(adapted);
                against_adapted = true;
            }
        }
    }
    s.end(*op, r, &*file, in.args[0], differences_summary(d));
    if (r.ok()) {
        t.out(r.held == VerifyResult::Held::Adapted
                  ? "The pager holds the file as a write adapts it to firmware " +
                        version_text(*r.version) + ".\n"
                  : QString("The pager holds the file as it is.\n"));
        return success;
    }
    if (!compared) return s.exit_code(r);
    t.err(against_adapted ? "Compared with the file as a write adapts it to firmware " +
                                version_text(*r.version) + ":\n"
                          : QString("Compared with the file as it is:\n"));
    list_differences(t, d, "file", "pager");
    return differences;
}

}  // namespace vx::cli
