// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/pager_comparison.h"

#include <QStringList>

#include "core/codings/bank_trailer.h"
#include "core/codings/national_charsets.h"

namespace vx {

ConfigImage pager_image_for_comparison(const ConfigImage& expected,
                                       std::span<const uint8_t> bank) {
    ConfigImage pager = expected;
    // Only bank_size bytes at most are copied, so bytes beyond the bank keep the expected image's
    // values.
    pager.copy_in(0, bank.first(std::min<size_t>(bank.size(), bank_size)));
    to_pc_charset(pager);
    // The write mark and trailer come from the expected image, so they never show as differences.
    pager[write_mark_at] = expected[write_mark_at];
    pager.copy_in(trailer_start, expected.slice(trailer_start, bank_size - trailer_start));
    return pager;
}

ImageDiff verify_differences(const ConfigImage& expected, std::span<const uint8_t> bank) {
    // Only the first bank_size bytes are compared, so file-only bytes are never reported.
    return diff_images(expected, pager_image_for_comparison(expected, bank), bank_size);
}

QString differences_summary(const ImageDiff& d) {
    QStringList parts;
    for (const FieldChange& c : d.fields)
        parts << QString::fromStdString(c.field->name + " " + c.before + " -> " + c.after);
    for (const ByteChange& b : d.bytes)
        parts << QString("0x%1 %2 -> %3")
                     .arg(b.address, 3, 16, QChar('0'))
                     .arg(b.before, 2, 16, QChar('0'))
                     .arg(b.after, 2, 16, QChar('0'));
    return parts.join("; ");
}

}  // namespace vx
