// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 simulate: a simulated programmer box with a pager on it, served on
// a pseudo-terminal as a real box is on a serial port, so that a technician
// can rehearse a plan on the real serial path, and scripts and tests can
// use a box that fails on purpose. Its device path goes to standard
// output; it serves until Ctrl+C or SIGTERM. What is programmed on it is a
// rehearsal: no later plan finds its capcodes given before.

#include <QThread>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/terminal.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_ports.h"
#include "link/simulated_programmer.h"

namespace vx::cli {

int simulate(Invocation& in) {
    Terminal& t = in.context.terminal;
    const InterruptGuard interrupt;
    SimulatedProgrammer box;
    box.load_pager(start_document().image);
    if (in.sim.paced) box.set_paced(true);
    // After so many requests the box falls silent, as one whose cable was pulled.
    if (in.sim.silent_after >= 0) box.add_fault({SimAnswer::Silent, -1, in.sim.silent_after, -1});
    // The first pagers' writes are refused block by block.
    if (in.sim.nak_write > 0) box.add_fault({SimAnswer::WrongAck, write_block.command, 0, in.sim.nak_write});
    // A cell of the pager that does not hold what was written: every
    // read-back of it fails.
    if (in.sim.bad_byte >= 0)
        for (int bank : {0, 1}) box.differ_on_read(bank, in.sim.bad_byte);
    PtyProgrammerServer server(box);
    if (!server.start()) {
        t.err("vx420 simulate: no pseudo-terminal: " + server.error() + "\n");
        return file_failed;
    }
    const SimulatedPortMark rehearsal(server.device_path());
    t.out(server.device_path() + "\n");
    t.err("A simulated box with a pager serves on " + server.device_path() +
          " (--port " + server.device_path() + "); Ctrl+C stops it.\n");
    while (!interrupt.stop_request().load()) QThread::msleep(50);
    server.stop();
    return success;
}

}  // namespace vx::cli
