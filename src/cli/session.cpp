// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/session.h"

#include <QFileInfo>

#include "cli/output.h"
#include "core/files/table_file.h"
#include "link/port_list.h"
#include "link/simulated_programmer.h"

namespace vx::cli {

std::optional<ConfigImage> read_table(Invocation& in, const QString& path, SizeRule rule) {
    Terminal& t = in.context.terminal;
    const auto read = read_table_file(path);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        t.err(failure->message + "\n");
        return std::nullopt;
    }
    const QFileInfo file(path);
    if (file.isFile() && file.size() != table_file_size) {
        const QString length = QString("The [%1] is %2 bytes long; a table file has %3 bytes")
                                   .arg(path)
                                   .arg(file.size())
                                   .arg(table_file_size);
        if (rule == SizeRule::Refuse) {
            t.err(length + ". It is not taken for a pager.\n");
            return std::nullopt;
        }
        t.err("Warning: " + length +
              (file.size() < table_file_size ? ": the missing bytes read as 0x00.\n"
                                             : ": the bytes past them are left out.\n"));
    }
    ConfigImage image = image_from_table_bytes(std::get<QByteArray>(read));
    if (!has_table_model(image)) {
        t.err(wrong_model_message(path) + "\n");
        return std::nullopt;
    }
    return image;
}

bool save_table(Invocation& in, const QString& path, const ConfigImage& image) {
    const auto bytes = image.bytes();
    return write_output(in, path,
                        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void tell(Terminal& t, const std::vector<Notice>& notices) {
    for (const Notice& n : notices) t.err(QString::fromStdString(n.text) + "\n");
}

LinkSession::LinkSession(Invocation& in)
    : in_(in),
      messages_(in.context.terminal, in.yes),
      progress_(in.context.terminal, !in.quiet && in.context.terminal.error_is_terminal()) {
    messages_.set_progress(&progress_);
    LinkPorts* ports = in.context.ports;
    if (!ports) {
        if (in.port == simulator_port_name && !in.link_options.simulator)
            problem_ = "the port SIM is the simulated programmer: add --simulator";
        // The simulated box holds a pager as the window starts it.
        own_ports_ = std::make_unique<LinkPorts>(in.link_options, in.context.pump,
                                                 [](SimulatedProgrammer& box) {
                                                     box.load_pager(start_document().image);
                                                 });
        ports = own_ports_.get();
    }
    ports_ = ports;
    state_.com_port = in.port;
    if (!in.context.data_path.isEmpty()) {
        folder_ = std::make_unique<DataFolder>(in.context.data_path);
        // Each command is a start of the program: old backups go, as they
        // do when the window starts.
        folder_->prune_backups();
    }
}

bool LinkSession::usable() const {
    if (problem_.isEmpty()) return true;
    in_.context.terminal.err("vx420: " + problem_ + "\n");
    return false;
}

std::unique_ptr<LinkSession::Operation> LinkSession::begin(const QString& operation) {
    auto op = std::make_unique<Operation>(folder_.get(), operation, in_.port, messages_,
                                          ports_->port(in_.port), state_, in_.context.pump);
    op->link.set_stop_request(&interrupt_.stop_request());
    return op;
}

void LinkSession::end(Operation& op, const TransferEnd& result, const ConfigImage* image,
                      const QString& table_file, const QString& details) {
    progress_.finish();
    // Why the port could not be opened (a missing device, a right the user
    // lacks, another program holding it), on the line after the window's
    // own words, as the connection dialog tells it.
    if (result.status == TransferStatus::BoardNotFound) {
        const QString why = op.link.port().open_error();
        if (!why.isEmpty()) in_.context.terminal.err(why + "\n");
    }
    if (result.status == TransferStatus::Interrupted)
        in_.context.terminal.err("Interrupted: the operation stopped and the port is closed.\n");
    op.record.finish(&result, image, table_file, details);
    for (const QString& p : op.record.problems()) in_.context.terminal.err(p + "\n");
}

int LinkSession::exit_code(const TransferEnd& result) const {
    if (result.status == TransferStatus::Interrupted && interrupt_.exit_status())
        return interrupt_.exit_status();
    return exit_code_of(result.status);
}

}  // namespace vx::cli
