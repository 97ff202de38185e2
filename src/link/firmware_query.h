#pragma once
// Help > Check Firmware: the pager's firmware text and type text, read
// through the programmer and shown in one message. Nothing of the image
// changes, and the pager's texts are not judged here.

namespace vx {

class Messages;
class ProgrammerLink;

/// Runs the query on the link's port and tells the outcome; the port is
/// closed afterwards. pager_rejected is cleared before each text is read.
void query_firmware(ProgrammerLink& link, bool& pager_rejected, Messages& messages);

}  // namespace vx
