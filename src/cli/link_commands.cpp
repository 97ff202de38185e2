// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that talk to the programmer box: ports, info, read, write
// and verify. Each runs the window's own operation and tells the window's
// texts; their outcome is the exit status.

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/output.h"
#include "core/catalogue/field_diff.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/capcode.h"
#include "core/codings/national_charsets.h"
#include "link/port_list.h"
#include "link/repeated_write.h"

namespace vx::cli {

namespace {

QString hex4(uint16_t v) { return QString::number(v, 16).rightJustified(4, '0'); }

void list_differences(Terminal& t, const QString& who, const ImageDiff& d, const QString& from,
                      const QString& to) {
    for (const FieldChange& c : d.fields)
        t.out(who + QString("%1: %2 %3, %4 %5\n")
                  .arg(QString::fromStdString(c.field->name), from,
                       QString::fromStdString(c.before), to, QString::fromStdString(c.after)));
    for (const ByteChange& b : d.bytes)
        t.out(who + QString("0x%1: %2 %3, %4 %5\n")
                  .arg(QString::number(b.address, 16).toUpper().rightJustified(3, '0'), from,
                       QString::number(b.before, 16).toUpper().rightJustified(2, '0'), to,
                       QString::number(b.after, 16).toUpper().rightJustified(2, '0')));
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
    const QStringList simulated = in.link_options.simulated_ports();
    for (const QString& sim : simulated)
        t.out(QString("%1  %2\n").arg(sim.leftJustified(20), "simulated programmer"));
    if (system.empty() && simulated.isEmpty()) t.err("No serial port found.\n");
    return success;
}

int info(Invocation& in) {
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    const std::vector<Outcome> ends = s.run([](Programmer& p) { return p.query_firmware(); });
    Terminal& t = in.context.terminal;
    for (const Outcome& o : ends) {
        if (!o.ok()) continue;
        const QString who = ends.size() > 1 ? o.port + ": " : QString();
        t.out(who + "type:     " + o.type_text + "\n");
        t.out(who + "firmware: " + o.firmware_text + "\n");
        t.out(who + "version:  " + (o.version ? o.version->text() : QString("unknown")) + "\n");
    }
    return s.exit_code(ends);
}

int read(Invocation& in) {
    // Refused before the pager is read: the log then names no table that
    // was never saved.
    if (!output_usable(in, in.output)) return file_failed;
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    const QString to = is_standard_output(in.output) ? QString() : in.output;
    const Outcome o = s.run([&](Programmer& p) { return p.read({start_document(), to}); }).front();
    if (!o.ok()) return s.exit_code(o);
    // What the pager holds, byte for byte: a verify of this file against the
    // same pager then agrees.
    return save_table(in, in.output, o.document->image) ? success : file_failed;
}

int write(Invocation& in) {
    Terminal& t = in.context.terminal;
    std::optional<Document> doc = open_document(in, in.args[0]);
    if (!doc) return file_failed;
    LinkSession s(in);
    if (!s.usable()) return usage_error;
    auto write_to = [&](Programmer& p) { return p.write({*doc, in.args[0], in.backup_pager, {}}); };
    if (!in.repeat) return s.exit_code(s.run(write_to));

    RepeatedWrite batch(in.increase);
    int last_failure = success;
    for (;;) {
        t.err(" 1st capcode : " +
              QString::fromStdString(capcode_text(capcode_in_slot(doc->image, 0))) + "\n");
        const Outcome o = s.run(write_to).front();
        // The next pager gets the table as this one was written, adapted to
        // the firmware and with its capcodes raised.
        if (o.document) *doc = *o.document;
        if (o.status == TransferStatus::Interrupted) {
            batch.after_write(o, *doc);
            t.err(QString("%1 pager(s) written, %2 failed.\n").arg(batch.written() - batch.failed()).arg(batch.failed()));
            return s.exit_code(o);
        }
        if (!o.ok()) last_failure = s.exit_code(o);
        for (const QString& told : batch.after_write(o, *doc)) t.err(told + "\n");
        t.err("Put the next pager on the programmer and press Enter (q to stop)\n");
        const auto answer = t.read_line();
        if (!answer || answer->trimmed().toLower() == "q") break;
    }
    t.err(QString("%1 pager(s) written, %2 failed.\n").arg(batch.written() - batch.failed()).arg(batch.failed()));
    return batch.failed() ? last_failure : success;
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
    VerifyRequest request{*file, in.args[0], std::nullopt, {}};
    if (!opened.frequency_refused) request.written_from = opened.doc;
    const std::vector<Outcome> ends = s.run([&](Programmer& p) { return p.verify(request); });
    bool differ = false;
    for (const Outcome& o : ends) {
        const QString who = ends.size() > 1 ? o.port + ": " : QString();
        if (o.ok()) {
            t.out(who + (o.held == VerifyResult::Held::Adapted
                             ? "The pager holds the file as a write adapts it to firmware " +
                                   o.version->text() + ".\n"
                             : QString("The pager holds the file as it is.\n")));
            continue;
        }
        if (!o.pager_image) continue;
        differ = true;
        t.err(who + (o.against_adapted ? "Compared with the file as a write adapts it to firmware " +
                                              o.version->text() + ":\n"
                                        : QString("Compared with the file as it is:\n")));
        list_differences(t, who, o.differences, "file", "pager");
    }
    // A box that could not compare (no answer, a lost reply) weighs more
    // than one that found differences.
    for (const Outcome& o : ends)
        if (!o.ok() && !o.pager_image) return s.exit_code(o);
    return differ ? differences : success;
}

}  // namespace vx::cli
