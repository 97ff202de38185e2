// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/session.h"

#include <QFileInfo>

#include "cli/output.h"
#include "core/files/table_file.h"
#include "link/port_list.h"
#include "link/simulated_programmer.h"

namespace vx::cli {

// Reads the file first, so an unreadable path is told and refused before its length is looked at.
// The length is compared with table_file_size only when the path is a regular file, so a path that
// is not one skips the check. Under Refuse a wrong length ends here; under Warn it is only told
// and the bytes still go on to image_from_table_bytes. An image without the table's model is
// refused under either rule.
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
        // The wording depends on which side the length falls: a file shorter than table_file_size
        // gets the 0x00 wording, and a longer one gets the left-out wording.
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

// Copies the image's bytes into a QByteArray and returns write_output's result unchanged.
bool save_table(Invocation& in, const QString& path, const ConfigImage& image) {
    const auto bytes = image.bytes();
    return write_output(in, path,
                        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

// Always uses Refuse, unlike read_table's Warn default. The loading notices are told before the
// frequency check, so a refused frequency still shows them.
std::optional<Document> open_document(Invocation& in, const QString& path) {
    const auto image = read_table(in, path, SizeRule::Refuse);
    if (!image) return std::nullopt;
    const Loaded loaded = open_table_image(*image, start_document());
    tell(in.context.terminal, loaded.notices);
    if (loaded.frequency_refused) return std::nullopt;
    return loaded.doc;
}

void tell(Terminal& t, const std::vector<Notice>& notices) {
    for (const Notice& n : notices) t.err(QString::fromStdString(n.text) + "\n");
}

// Uses the context's boxes when it has some. Otherwise the session owns a Boxes, and each
// simulated box in it is loaded with start_document's image.
LinkSession::LinkSession(Invocation& in) : in_(in) {
    Boxes* boxes = in.context.boxes;
    if (!boxes) {
        // Each simulated box holds a pager as the window starts it.
        own_boxes_ = std::make_unique<Boxes>(in.link_options, in.context.pump, in.context.data_path,
                                             [](SimulatedProgrammer& box) {
                                                 box.load_pager(start_document().image);
                                             });
        boxes = own_boxes_.get();
    }
    // Each command is a start of the program: old backups go, as they do
    // when the window starts.
    if (!in.context.data_path.isEmpty()) DataFolder(in.context.data_path).prune_backups();
    Terminal& t = in.context.terminal;
    // With more than one port, each message is prefixed with its port, and no progress bar is
    // drawn.
    const bool several = in.ports.size() > 1;
    // One bar on a terminal line: drawn for a single box only.
    progress_ = std::make_unique<TerminalProgress>(t, !several && !in.quiet && t.error_is_terminal());
    // A simulated port name that the options do not make, with no boxes from the context, only
    // records problem_. The loop still goes on, so usable() must be asked before run.
    for (const QString& port : in.ports) {
        if (port.startsWith(simulator_port_name) && !in.link_options.simulated_ports().contains(port) &&
            !in.context.boxes)
            problem_ = "the port " + port + " is a simulated programmer: " +
                       (port == simulator_port_name ? QString("add --simulator")
                        : in.link_options.simulators > 0
                            ? QString("--simulators %1 makes SIM1 ... SIM%1").arg(in.link_options.simulators)
                            : QString("add --simulators N"));
        Programmer& p = boxes->programmer(port);
        // Several boxes at once: each line says which box it is about.
        messages_.push_back(std::make_unique<TerminalMessages>(t, in.yes, several ? port + ": " : QString()));
        // Only a lone box has its messages end the bar, since progress_ is shown only in that
        // case.
        if (!several) messages_.back()->set_progress(progress_.get());
        p.set_face(messages_.back().get());
        // Each box watches the interrupt guard's stop request, so SIGINT or SIGTERM reaches an
        // operation under way.
        p.set_outside_stop(&interrupt_.stop_request());
        boxes_.push_back(&p);
    }
}

// Detaches the messages and the stop flag from every programmer. messages_ and interrupt_ end with
// the session, while programmers from the context's boxes can outlive it.
LinkSession::~LinkSession() {
    for (Programmer* p : boxes_) {
        p->set_face(nullptr);
        p->set_outside_stop(nullptr);
    }
}

bool LinkSession::usable() const {
    if (problem_.isEmpty()) return true;
    in_.context.terminal.err("vx420: " + problem_ + "\n");
    return false;
}

// The bar is finished first, so the lines that follow start on a fresh line. The open error is
// added only for BoardNotFound, and only when there is one.
void LinkSession::told(const Outcome& o) {
    Terminal& t = in_.context.terminal;
    const QString who = boxes_.size() > 1 ? o.port + ": " : QString();
    if (boxes_.size() == 1) progress_->finish();
    // Why the port could not be opened (a missing device, a right the user
    // lacks, another program holding it), on the line after the window's
    // own words, as the connection dialog tells it.
    if (o.status == TransferStatus::BoardNotFound && !o.open_error.isEmpty()) t.err(who + o.open_error + "\n");
    if (o.status == TransferStatus::Interrupted)
        t.err(who + "Interrupted: the operation stopped and the port is closed.\n");
    for (const QString& p : o.problems) t.err(who + p + "\n");
}

std::vector<Outcome> LinkSession::run(const std::function<bool(Programmer&)>& start) {
    // The bar is drawn on this thread, between the messages it prints.
    QObject here;
    if (boxes_.size() == 1) {
        TerminalProgress* p = progress_.get();
        Programmer* box = boxes_.front();
        QObject::connect(box, &Programmer::phase_changed, &here, [p](const QString& t) { p->set_phase(t); });
        QObject::connect(box, &Programmer::maximum_changed, &here, [p](int m) { p->set_maximum(m); });
        QObject::connect(box, &Programmer::value_changed, &here, [p](int v) { p->set_value(v); });
    }
    return run_on(boxes_, start, [this](const Outcome& o) { told(o); });
}

int LinkSession::exit_code(const Outcome& o) const {
    if (o.status == TransferStatus::Interrupted && interrupt_.exit_status())
        return interrupt_.exit_status();
    return exit_code_of(o.status);
}

// The first outcome that is not ok, in box order, decides. For example, for ok, failed,
// interrupted, the failed one's code is returned.
int LinkSession::exit_code(const std::vector<Outcome>& outcomes) const {
    for (const Outcome& o : outcomes)
        if (!o.ok()) return exit_code(o);
    return success;
}

}  // namespace vx::cli
