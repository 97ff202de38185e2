// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/programmer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>

#include "core/catalogue/pager_comparison.h"
#include "core/codings/national_charsets.h"
#include "core/plan/row_readback.h"
#include "core/loading.h"
#include "link/operation_record.h"
#include "link/programmer_link.h"
#include "link/pump.h"
#include "link/serial_link.h"

namespace vx {

namespace {

/// The face's messages, called on the face's thread; the operation waits
/// for each to be seen or answered. Once the face is gone (the program is
/// ending) nothing is shown and every question is answered No.
class FaceRelay : public Messages {
public:
    FaceRelay(QObject* face_thread_object, Messages* face, const std::atomic<bool>& gone)
        : context_(face_thread_object), face_(face), gone_(gone) {}
    void show(const QString& text, MsgIcon icon) override {
        run([&] {
            face_->show(text, icon);
            return true;
        });
    }
    bool ask_yes_no(const QString& text, MsgIcon icon) override {
        return run([&] { return face_->ask_yes_no(text, icon); });
    }

private:
    bool run(const std::function<bool()>& call) {
        if (gone_.load() || !face_) return false;
        if (QThread::currentThread() == context_->thread()) return call();
        bool answer = false;
        QMetaObject::invokeMethod(
            context_, [&] { answer = gone_.load() ? false : call(); }, Qt::BlockingQueuedConnection);
        return answer;
    }

    QObject* context_;
    Messages* face_;
    const std::atomic<bool>& gone_;
};

/// The operation's progress as the programmer's signals; the value is kept
/// here, where the operation counts on it.
class ProgressRelay : public ProgressSink {
public:
    explicit ProgressRelay(Programmer& p) : p_(p) {}
    void set_phase(const QString& text) override { emit p_.phase_changed(text); }
    void set_fill(BarFill fill) override { emit p_.fill_changed(fill); }
    void set_maximum(int maximum) override { emit p_.maximum_changed(maximum); }
    void set_value(int value) override {
        value_ = value;
        emit p_.value_changed(value);
        p_.beat();
    }
    int value() const override { return value_; }
    void set_overall(const OverallProgress& overall) override { emit p_.overall_changed(overall); }

private:
    Programmer& p_;
    int value_ = 0;
};

/// The operation's end as the outcome tells it.
void copy_end(Outcome& o, const TransferEnd& end) {
    o.status = end.status;
    o.message = end.message;
    o.pager_rejected = end.pager_rejected;
    o.type_text = device_text(end.type_text).trimmed();
    o.firmware_text = device_text(end.firmware_text).trimmed();
    o.version = end.version;
}

ConfigImage in_pager_characters(ConfigImage image) {
    to_pager_charset(image);
    return image;
}

size_t size_of(const ImageDiff& d) { return d.fields.size() + d.bytes.size(); }

}  // namespace

QString operation_name(OperationKind kind) {
    switch (kind) {
        case OperationKind::Read: return "read";
        case OperationKind::Write: return "write";
        case OperationKind::Verify: return "verify";
        case OperationKind::Firmware: return "firmware";
        case OperationKind::LinkTest:
        case OperationKind::Connect: return "link";
        case OperationKind::PlanRow: return "plan row";
    }
    return {};
}

/// The object on the box's thread that the operations are posted to.
class Programmer::Worker : public QObject {
public:
    using QObject::QObject;
};

Programmer::Programmer(QString port_name, PortMaker make_port, Pump& pump, QString data_path,
                       QObject* parent)
    : QObject(parent),
      port_name_(std::move(port_name)),
      make_port_(std::move(make_port)),
      pump_(pump),
      data_path_(std::move(data_path)),
      thread_(new QThread),
      worker_(new Worker) {
    qRegisterMetaType<vx::Outcome>();
    qRegisterMetaType<vx::BarFill>();
    qRegisterMetaType<vx::OverallProgress>();
    state_.com_port = port_name_;
    thread_->setObjectName("box " + port_name_);
    worker_->moveToThread(thread_);
    thread_->start();
}

Programmer::~Programmer() {
    // An operation still running stops at its next safe point; a message it
    // is about to show is dropped, a question answered No.
    face_gone_ = true;
    stop_ = true;
    // The port goes and the thread ends after whatever the thread is doing:
    // a quit asked from here could end its loop before it took these.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            port_.reset();
            delete worker_;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Calls the operation makes to this thread are let through meanwhile.
    while (!thread_->wait(10)) QCoreApplication::sendPostedEvents(this);
    delete thread_;
}

bool Programmer::start(OperationKind kind, std::function<void(Outcome&)> run) {
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) return false;
    stop_ = false;
    cancel_connection_ = false;
    QMetaObject::invokeMethod(
        worker_,
        [this, kind, run = std::move(run)] {
            Outcome o;
            o.kind = kind;
            o.port = port_name_;
            if (!port_) port_ = make_port_();
            run(o);
            // Why the port would not open, when that is why the box was not found.
            if (o.status == TransferStatus::BoardNotFound && o.open_error.isEmpty())
                o.open_error = port_->open_error();
            busy_ = false;
            emit finished(o);
        },
        Qt::QueuedConnection);
    return true;
}

/// What every operation has: the face's messages, heard for the log; the
/// record of the safety net; the link with the box's stop requests; and
/// the progress.
class Programmer::Exchange {
public:
    Exchange(Programmer& p, OperationKind kind)
        : folder_(p.data_path_.isEmpty() ? nullptr : std::make_unique<DataFolder>(p.data_path_)),
          log_(p.log_),
          face_(&p, p.face_, p.face_gone_),
          record(folder_.get(), log_ ? log_.get() : folder_.get(), operation_name(kind), p.port_name_, face_),
          link(*p.port_, p.state_, p.pump_, record.messages()),
          progress(p) {
        record.set_rehearsal(p.rehearsal_);
        link.set_stop_request(
            [&p] { return p.stop_.load() || (p.outside_stop_ && p.outside_stop_->load()); });
    }
    /// Writes the log row and puts the safety net's findings in the outcome.
    void finish(Outcome& o, const TransferEnd* end, const ConfigImage* image,
                const QString& table_file = {}, const QString& details = {}) {
        record.finish(end, image, table_file, details);
        o.told = record.heard();
        o.result = record.result(end, details);
        o.backups = record.backup_paths();
        o.problems = record.problems();
    }

private:
    std::unique_ptr<DataFolder> folder_;
    std::shared_ptr<ProgrammingLog> log_;
    FaceRelay face_;

public:
    OperationRecord record;
    ProgrammerLink link;
    ProgressRelay progress;
};

bool Programmer::read(ReadRequest request) {
    return start(OperationKind::Read, [this, request](Outcome& o) {
        Exchange x(*this, OperationKind::Read);
        const ReadResult r = read_pager(x.link, x.progress, request.shown.image);
        copy_end(o, r);
        if (!r.ok()) return x.finish(o, &r, nullptr);
        // What the pager holds, as a table keeps it: the same for the window
        // (which then shows it) and the command line (which saves it).
        Document pager = request.shown;
        pager.image = table_of_bank(r.bank, request.shown.image);
        x.record.backup(pager.image);
        o.document = pager;
        x.finish(o, &r, &pager.image, request.table_file);
    });
}

bool Programmer::write(WriteRequest request) {
    return start(OperationKind::Write, [this, request](Outcome& o) { run_write(o, request); });
}

void Programmer::run_write(Outcome& o, const WriteRequest& request) {
    Exchange x(*this, OperationKind::Write);
    x.record.set_plan(request.plan.label, request.plan.row, request.plan.plan, request.plan.record);
    // The pager shows its own national characters: they go out so, and
    // the typed ones come back exactly (converting back would turn an
    // ASCII character that shares its code with a national letter into
    // that letter).
    const ConfigImage& typed = request.typed.image;
    auto as_typed = [&typed](ConfigImage image) {
        restore_prompt_characters(image, typed);
        return image;
    };
    Document sent = request.typed;
    to_pager_charset(sent.image);
    WriteHooks hooks;
    hooks.before_erase = [&](const ConfigImage& image) { x.record.backup(as_typed(image)); };
    if (request.backup_pager)
        hooks.pager_before = [&](std::span<const uint8_t> bank) {
            x.record.backup(table_of_bank(bank, typed), "before-write");
        };
    WriteResult r = write_pager(x.link, sent, x.progress, hooks);
    copy_end(o, r);
    Document written = std::move(r.doc);
    written.image = as_typed(written.image);
    o.frequency_refused = r.frequency_refused;
    o.document = written;
    x.finish(o, &r, &written.image, request.table_file);
}

bool Programmer::verify(VerifyRequest request) {
    return start(OperationKind::Verify, [this, request](Outcome& o) { run_verify(o, request); });
}

void Programmer::run_verify(Outcome& o, const VerifyRequest& request) {
    Exchange x(*this, OperationKind::Verify);
    x.record.set_plan(request.plan.label, request.plan.row, request.plan.plan, request.plan.record);
    VerifyAlternative alternative;
    const auto adapted_for = [&](FirmwareVersion v) {
        return prepare_for_pager(*request.written_from, v).doc.image;
    };
    if (request.written_from)
        alternative.adapted = [&](FirmwareVersion v) { return in_pager_characters(adapted_for(v)); };
    const VerifyResult r = verify_pager(x.link, in_pager_characters(request.expected), x.progress,
                                        request.written_from ? &alternative : nullptr);
    copy_end(o, r);
    o.held = r.held;
    const bool compared = r.status == TransferStatus::VerifyError && int(r.bank.size()) == bank_size;
    if (compared) {
        // Told against the image the pager comes closest to: the one
        // expected as it is, or the one a write would have sent.
        ConfigImage against = request.expected;
        o.differences = verify_differences(against, r.bank);
        if (r.version && request.written_from) {
            const ConfigImage adapted = adapted_for(*r.version);
            ImageDiff d = verify_differences(adapted, r.bank);
            if (size_of(d) <= size_of(o.differences)) {
                o.differences = std::move(d);
                o.against_adapted = true;
                against = adapted;
            }
        }
        o.pager_image = pager_image_for_comparison(against, r.bank);
    }
    x.finish(o, &r, &request.expected, request.table_file, differences_summary(o.differences));
}

// --- One pager of a plan ----------------------------------------------------------

bool Programmer::program_row(PlanRowRequest request) {
    return start(OperationKind::PlanRow, [this, request](Outcome& o) { run_plan_row(o, request); });
}

Outcome Programmer::step_outcome(OperationKind kind) const {
    Outcome o;
    o.kind = kind;
    o.port = port_name_;
    return o;
}

bool Programmer::stop_requested() const {
    return stop_.load() || (outside_stop_ && outside_stop_->load());
}

namespace {

/// A plan row's operation as one outcome: its last step's end, with what
/// every step told, kept and could not keep, and the document written.
void combine(Outcome& o, const std::vector<Outcome>& steps, const PlanRowEnd& end) {
    if (!steps.empty()) {
        const QString port = o.port;
        o = steps.back();
        o.kind = OperationKind::PlanRow;
        o.port = port;
        o.told.clear();
        o.backups.clear();
        o.problems.clear();
        for (const Outcome& step : steps) {
            o.told += step.told;
            o.backups += step.backups;
            o.problems += step.problems;
            if (step.kind == OperationKind::Write) o.document = step.document;
        }
    }
    o.plan = end;
}

}  // namespace

void Programmer::beat() {
    if (heartbeat_) heartbeat_();
}

StoreStatus Programmer::record_end(PlanStore& store, const PlanRowRequest& request, const AttemptRecord& record) {
    const int64_t until = pump_.now_ms() + request.record_patience_ms;
    bool lost_answer = false;
    for (int wait_ms = 250;; wait_ms = std::min(wait_ms * 2, 4000)) {
        StoreStatus why = store.end_attempt(request.claim, record);
        // Refused after an answer lost with its connection: the first try
        // was kept (the claim ended with it), and nothing is recorded twice.
        if (!why || (lost_answer && why->kind == StoreError::Kind::Refused)) return std::nullopt;
        if (why->kind != StoreError::Kind::Unreachable || pump_.now_ms() >= until || stop_requested()) return why;
        // The pager is done with; its record waits for the server.
        if (!lost_answer) emit record_waiting(why->text);
        lost_answer = true;
        pump_.sleep_ms(wait_ms);
    }
}

void Programmer::run_plan_row(Outcome& o, PlanRowRequest request) {
    PlanStore& store = *request.store;
    PlanRowEnd end;
    std::vector<Outcome> steps;
    // The claim's lease is renewed while the pager is in work, however long
    // a step takes; a renewal that fails changes nothing here: the attempt's
    // end, named by its claim, still counts on a row no other box can have.
    struct Renewal {
        Programmer& p;
        ~Renewal() { p.heartbeat_ = nullptr; }
    } renewal{*this};
    if (request.renew_ms > 0) {
        heartbeat_ = [this, &store, &request, last = pump_.now_ms()]() mutable {
            const int64_t now = pump_.now_ms();
            if (now - last < request.renew_ms) return;
            last = now;
            store.renew(request.claim);
        };
    }
    if (request.claim.in_doubt) {
        steps.push_back(step_outcome(OperationKind::Read));
        if (!settle_row(steps.back(), end, request)) return combine(o, steps, end);
    }
    // No mark, no write: a pager programmed without its record would have
    // its row given to a second pager.
    if (auto e = store.mark_writing(request.claim)) {
        end.store_error = e;
        return combine(o, steps, end);
    }
    end.marked = true;
    emit step_changed(OperationKind::Write);
    steps.push_back(step_outcome(OperationKind::Write));
    Outcome& w = steps.back();
    run_write(w, request.write);
    if (w.status == TransferStatus::BoardNotFound) w.open_error = port_->open_error();
    AttemptRecord& record = end.record;
    record.result = w.result;
    record.firmware = w.firmware_text;
    if (w.document) record.capcodes = enabled_capcodes(w.document->image);
    record.backup_file = w.backups.join("; ");
    if (w.status == TransferStatus::Interrupted) {
        record.end = AttemptEnd::CutOff;
    } else if (w.status == TransferStatus::BoardNotFound) {
        // The link test failed before anything went to the pager: the box,
        // not the pager. (A write says so only at its start.)
        record.end = AttemptEnd::NoAnswer;
        if (!w.open_error.isEmpty()) record.result += " (" + w.open_error + ")";
    } else if (!w.ok()) {
        record.end = AttemptEnd::Failed;
    } else if (stop_requested()) {
        // Written as the stop came: never verified, so not done.
        record.end = AttemptEnd::CutOff;
        record.result += " | interrupted";
    } else if (!request.verify) {
        record.end = AttemptEnd::Done;
    } else {
        store.renew(request.claim);
        emit step_changed(OperationKind::Verify);
        const ConfigImage written = w.document->image;
        steps.push_back(step_outcome(OperationKind::Verify));
        Outcome& v = steps.back();
        run_verify(v, {written, request.write.table_file, std::nullopt, request.write.plan});
        record.result += " | " + v.result;
        // Whatever stops the verify, the pager was written: it is set
        // aside, never handed out unverified.
        record.end = v.ok()                                       ? AttemptEnd::Done
                     : v.status == TransferStatus::Interrupted ? AttemptEnd::CutOff
                                                                 : AttemptEnd::Failed;
    }
    end.end = record.end;
    if (auto e = record_end(store, request, record)) end.store_error = e;
    combine(o, steps, end);
}

bool Programmer::settle_row(Outcome& o, PlanRowEnd& end, PlanRowRequest& request) {
    emit step_changed(OperationKind::Read);
    PlanStore& store = *request.store;
    BanksResult banks;
    {
        Exchange x(*this, OperationKind::Read);
        x.record.set_plan(request.write.plan.label, request.write.plan.row, request.write.plan.plan,
                         request.write.plan.record);
        banks = read_banks(x.link, x.progress);
        copy_end(o, banks);
        // What the pager held, kept: the proof of how the row was settled.
        if (banks.ok()) x.record.backup(table_of_bank(banks.banks[0], request.write.typed.image), "in-doubt");
        x.finish(o, &banks, nullptr, request.write.table_file);
    }
    if (!o.ok()) {
        if (o.status == TransferStatus::BoardNotFound) o.open_error = port_->open_error();
        // Still in doubt, and still this box's to settle.
        store.give_back(request.claim);
        return false;
    }
    const auto found = row_found_in_banks(request.write.typed.image, banks.banks[0], banks.banks[1]);
    const Settlement how = found ? Settlement::Held : Settlement::NotHeld;
    const QString note = found ? QString("in doubt: the pager on %1 holds %2; it is written again").arg(port_name_, *found)
                               : QString("in doubt: the pager on %1 holds none of its capcodes").arg(port_name_);
    if (auto e = store.settle(request.claim, how, note)) {
        end.store_error = e;
        return false;
    }
    end.settled = how;
    end.settle_note = note;
    request.claim.in_doubt = false;
    return found.has_value();
}

bool Programmer::query_firmware() {
    return start(OperationKind::Firmware, [this](Outcome& o) {
        Exchange x(*this, OperationKind::Firmware);
        const FirmwareResult r = vx::query_firmware(x.link);
        copy_end(o, r);
        o.answered = r.status != TransferStatus::BoardNotFound;
        x.finish(o, &r, nullptr);
    });
}

bool Programmer::test_link(QString on_answer, QString on_silence) {
    return start(OperationKind::LinkTest, [this, on_answer, on_silence](Outcome& o) {
        Exchange x(*this, OperationKind::LinkTest);
        o.answered = x.link.link_programmer();
        // Closed again: an open port would be refused by the next
        // operation's first open, and held while nothing runs.
        x.link.close_port();
        o.status = o.answered ? TransferStatus::Success
                              : (x.link.stopped() ? TransferStatus::Interrupted
                                                  : TransferStatus::BoardNotFound);
        const QString& text = o.answered ? on_answer : on_silence;
        if (!text.isEmpty() && !x.link.stopped()) x.record.messages().show(text, MsgIcon::None);
        x.finish(o, nullptr, nullptr);
    });
}

bool Programmer::connect_box() {
    return start(OperationKind::Connect, [this](Outcome& o) {
        Exchange x(*this, OperationKind::Connect);
        // A port that does not open makes every attempt fail; the face can
        // tell why at once instead of only after the last attempt.
        const bool opened = x.link.open_port();
        o.open_error = opened ? QString() : port_->open_error();
        emit port_opened(opened, o.open_error);
        int attempts = 0, dots = 0;
        o.status = TransferStatus::BoardNotFound;
        while (!cancel_connection_.load() && !x.link.stopped()) {
            dots = (dots + 1) % 7;
            emit attempt_started(dots);
            // One attempt on the open port: the link test, and half a second
            // after a failed one.
            if (x.link.test_link()) {
                o.answered = true;
                o.status = TransferStatus::Success;
                x.record.messages().show("Connection Success !", MsgIcon::None);
                break;
            }
            x.link.wait_ms(failed_attempt_wait_ms);
            if (x.link.stopped()) break;
            if (++attempts >= connection_attempts) {
                x.record.messages().show("Connection Fail !", MsgIcon::None);
                break;
            }
        }
        if (x.link.stopped()) o.status = TransferStatus::Interrupted;
        x.link.close_port();
        x.finish(o, nullptr, nullptr);
    });
}

bool start_then(Programmer& box, const std::function<bool(Programmer&)>& start, QObject* context,
                std::function<void(const Outcome&)> then) {
    // Heard before the start, so that a quick end is not missed; only this
    // operation's end, since the box runs one at a time.
    auto heard = std::make_shared<QMetaObject::Connection>();
    *heard = QObject::connect(&box, &Programmer::finished, context, [heard, then = std::move(then)](const Outcome& o) {
        QObject::disconnect(*heard);
        then(o);
    });
    if (start(box)) return true;
    QObject::disconnect(*heard);
    return false;
}

std::vector<Outcome> run_on(const std::vector<Programmer*>& boxes,
                            const std::function<bool(Programmer&)>& start,
                            const std::function<void(const Outcome&)>& on_end) {
    std::vector<std::optional<Outcome>> ends(boxes.size());
    QEventLoop loop;
    size_t left = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Heard before the start, so that a quick end is not missed; a box
        // that declines (busy with another operation) is not heard at all,
        // or that other operation's end would count as this one's.
        const auto heard = QObject::connect(boxes[i], &Programmer::finished, &loop, [&, i](const Outcome& o) {
            ends[i] = o;
            if (on_end) on_end(o);
            if (--left == 0) loop.quit();
        });
        if (start(*boxes[i]))
            ++left;
        else
            QObject::disconnect(heard);
    }
    if (left > 0) loop.exec();
    std::vector<Outcome> out;
    for (size_t i = 0; i < boxes.size(); ++i) {
        Outcome o = ends[i].value_or(Outcome{});
        if (!ends[i]) {
            // Never started: another operation held the box.
            o.port = boxes[i]->port_name();
            o.status = TransferStatus::Declined;
        }
        out.push_back(std::move(o));
    }
    return out;
}

Outcome run_on(Programmer& box, const std::function<bool(Programmer&)>& start) {
    return run_on(std::vector<Programmer*>{&box}, start).front();
}

}  // namespace vx
