/*
 * Converts between PC and pager character codes; as shown, every byte and image is left unchanged.
 */
#include "editors/national_charsets.h"

namespace vx {

uint8_t to_pager_char(const ConfigImage&, uint8_t code) { return code; }
uint8_t to_pc_char(const ConfigImage&, uint8_t code) { return code; }
void to_pager_charset(ConfigImage&) {}
void to_pc_charset(ConfigImage&) {}

}  // namespace vx
