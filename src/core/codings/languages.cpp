#include "core/codings/languages.h"

namespace vx {

std::optional<int> language_index_for_code(int code) {
    if (code == 0 || code == 1) return 0;
    for (size_t i = 0; i < language_codes.size(); ++i)
        if (language_codes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> logo_index_for_code(int code) {
    if (code == 1) return 0;
    for (size_t i = 0; i < logo_font_codes.size(); ++i)
        if (logo_font_codes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace vx
