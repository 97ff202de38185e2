/*
 * Runs Help > Check Firmware. It links to the programmer, then reads the pager's type text and its
 * firmware text, each device_text_size bytes long, and shows the outcome in one message with no
 * icon. A failed link, or a link_error after either read, ends the reading with a fixed text, and
 * the port is closed in every case.
 */
#include "link/firmware_query.h"

#include "core/codings/firmware_version.h"
#include "link/programmer_link.h"
#include "core/messages.h"

namespace vx {

void query_firmware(ProgrammerLink& link, bool& pager_rejected, Messages& messages) {
    QString message;
    if (!link.link_programmer()) {
        message = "The target board no response !";
    } else {
        pager_rejected = false;
        const auto type = link.read_block(type_text_at, device_text_size);
        if (link.state().link_error != 0) {
            message = "Read Error!";
        } else {
            pager_rejected = false;
            const auto firmware = link.read_block(firmware_text_at, device_text_size);
            message = link.state().link_error != 0 ? QString("Read Error!")
                                                   : firmware_message(type, firmware);
        }
    }
    messages.show(message, MsgIcon::None);
    link.close_port();
}

}  // namespace vx
