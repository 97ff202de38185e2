// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One VX800 programmer box on one port, and the operations it runs: read,
// write, verify, the firmware query, the link test and the connection loop.
// Each operation runs on the box's own thread with blocking waits, so that
// a window stays alive and several boxes work at once; it takes what the
// user typed (PC characters: the pager's own character set is this
// object's business), keeps the safety net (a backup where there is one,
// and the row of the programming log), and ends with one Outcome.
//
// On the way, the operation shows its phase and progress through signals,
// which a face receives on its own thread; and it tells the user things and
// asks its questions through the face's Messages, called on the face's
// thread while the operation waits for the answer, so that every text,
// question and answer comes at the same step as it always did.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "core/files/data_folder.h"
#include "core/messages.h"
#include "link/link_state.h"
#include "link/outcome.h"

class QThread;

namespace vx {

class Pump;
class SerialLink;

/// Connection attempts before "Connection Fail !", and the pause after a
/// failed one.
inline constexpr int connection_attempts = 30;
inline constexpr int failed_attempt_wait_ms = 500;

class Programmer : public QObject {
    Q_OBJECT
public:
    /// Makes the box's port, on the box's own thread, at its first operation.
    using PortMaker = std::function<std::unique_ptr<SerialLink>()>;

    /// port_name: the port as com_port names it. pump: the clock and sleeps
    /// of the box's waits. data_path: the user's data folder for backups and
    /// the log (none when empty).
    Programmer(QString port_name, PortMaker make_port, Pump& pump, QString data_path,
               QObject* parent = nullptr);
    ~Programmer() override;

    QString port_name() const { return port_name_; }
    /// Who shows the operations' messages and answers their questions, on
    /// this object's thread, while the operation waits. Without one, the
    /// messages go unseen and every question is answered No.
    void set_face(Messages* face) { face_ = face; }
    /// An operation is running (started and not yet finished).
    bool busy() const { return busy_.load(); }
    /// Where the operations' rows of the programming log go, instead of the
    /// log in the data folder (set before the operations that use it).
    void set_log(std::shared_ptr<ProgrammingLog> log) { log_ = std::move(log); }
    /// The log set with set_log (none: the data folder's).
    std::shared_ptr<ProgrammingLog> log() const { return log_; }
    /// The box is simulated: what it programs is a rehearsal, and its log
    /// rows say so (a rehearsal never counts as capcodes given).
    void set_rehearsal(bool rehearsal) { rehearsal_ = rehearsal; }
    bool rehearsal() const { return rehearsal_; }

    /// Start an operation; false (nothing started) while one runs. The
    /// outcome arrives with finished().
    bool read(ReadRequest request);
    bool write(WriteRequest request);
    bool verify(VerifyRequest request);
    bool query_firmware();
    /// One pager of a plan: see PlanRowRequest. step_changed tells each
    /// step as it begins.
    bool program_row(PlanRowRequest request);
    /// One link test, then the port closed again. The texts are shown when
    /// the box answers and when it does not (either may be empty).
    bool test_link(QString on_answer, QString on_silence);
    /// The connection loop: the port opened once, then up to 30 link tests
    /// until the box answers ("Connection Success !"), the attempts run out
    /// ("Connection Fail !") or the loop is cancelled; the port closed.
    bool connect_box();

    /// Ends the connection loop before its next attempt.
    void cancel_connection() { cancel_connection_ = true; }
    /// Asks the running operation to stop at its next safe point: no frame
    /// goes out after it, the waits give up, the port is closed and the
    /// outcome says interrupted.
    void stop() { stop_ = true; }
    /// A stop request raised outside (the command line's interrupt), looked
    /// at beside the programmer's own.
    void set_outside_stop(const std::atomic<bool>* stop) { outside_stop_ = stop; }
    /// Called at each step of the running operation's progress, on the
    /// box's thread: a plan row's claim is renewed there.
    void beat();


signals:
    void phase_changed(const QString& text);
    void fill_changed(vx::BarFill fill);
    void maximum_changed(int maximum);
    void value_changed(int value);
    /// The whole operation: the bank, the share done, the time left.
    void overall_changed(const vx::OverallProgress& overall);
    /// The connection loop opened the port (or says why it could not).
    void port_opened(bool opened, const QString& reason);
    /// The connection loop starts an attempt: "Connection" and dots periods.
    void attempt_started(int dots);
    /// A plan row's operation begins a step: Read (a pager read back to
    /// settle a row in doubt), Write or Verify.
    void step_changed(vx::OperationKind step);
    /// A plan row's pager is done with, and its end waits for a store out
    /// of reach (why); it is asked again.
    void record_waiting(const QString& why);
    void finished(const vx::Outcome& outcome);

private:
    class Worker;
    class Exchange;
    bool start(OperationKind kind, std::function<void(Outcome&)> run);
    /// The bodies of the operations, on the box's thread.
    void run_write(Outcome& o, const WriteRequest& request);
    void run_verify(Outcome& o, const VerifyRequest& request);
    void run_plan_row(Outcome& o, PlanRowRequest request);
    /// A row in doubt: its pager read back, and the row settled by what it
    /// holds. False when the row is not to be written now (the pager holds
    /// none of it, or it could not be read or the settlement kept); o is
    /// then the read's outcome.
    bool settle_row(Outcome& o, PlanRowEnd& end, PlanRowRequest& request);
    /// A fresh outcome of a step inside a plan row's operation.
    Outcome step_outcome(OperationKind kind) const;
    bool stop_requested() const;
    /// The attempt's end recorded, asked again while the store is out of
    /// reach and the request's patience lasts.
    StoreStatus record_end(PlanStore& store, const PlanRowRequest& request, const AttemptRecord& record);

    QString port_name_;
    PortMaker make_port_;
    Pump& pump_;
    Messages* face_ = nullptr;
    QString data_path_;
    std::shared_ptr<ProgrammingLog> log_;
    bool rehearsal_ = false;
    LinkState state_;
    std::unique_ptr<SerialLink> port_;
    QThread* thread_;
    QObject* worker_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cancel_connection_{false};
    std::atomic<bool> face_gone_{false};
    const std::atomic<bool>* outside_stop_ = nullptr;
    /// The running plan row's renewal, on the box's thread (empty: none).
    std::function<void()> heartbeat_;
};

/// Starts an operation on the box and hands its outcome to then, once, on
/// the thread of context, while that thread's events run as they do: no
/// thread waits for it. False (then is never called) when the box would
/// not start it.
bool start_then(Programmer& box, const std::function<bool(Programmer&)>& start, QObject* context,
                std::function<void(const Outcome&)> then);

/// Starts an operation on each box (start returns false where it could not)
/// and waits for all their outcomes, in the boxes' order, this thread's
/// events running meanwhile: the faces' messages and questions, the
/// progress, the window's repaints. on_end sees each outcome as it arrives.
std::vector<Outcome> run_on(const std::vector<Programmer*>& boxes,
                            const std::function<bool(Programmer&)>& start,
                            const std::function<void(const Outcome&)>& on_end = {});
/// The same on one box.
Outcome run_on(Programmer& box, const std::function<bool(Programmer&)>& start);

}  // namespace vx
