// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/live_document.h"

namespace vx {

LiveDocument::LiveDocument(Document doc, QObject* parent) : QObject(parent), doc_(std::move(doc)) {}

void LiveDocument::begin() {
    // Only the outermost batch takes the snapshot; nested batches just count, so their stores fold
    // into one report.
    if (depth_++ == 0) before_ = doc_;
}

void LiveDocument::end() {
    // Inner batches end silently; only the outermost compares and signals.
    if (--depth_ > 0) return;
    const auto was = before_.image.bytes(), now = doc_.image.bytes();
    int first = 0, last = int(now.size()) - 1;
    while (first <= last && was[size_t(first)] == now[size_t(first)]) ++first;
    while (last >= first && was[size_t(last)] == now[size_t(last)]) --last;
    // The choices live outside the image, so they are compared on their own and can change with no
    // byte changing.
    const bool choices = before_.range != doc_.range || before_.channel != doc_.channel ||
                         before_.mode != doc_.mode;
    if (first <= last) emit bytes_changed(first, last);
    if (choices) emit choices_changed();
}

void LiveDocument::store(int address, uint8_t value) {
    // Going through change gives the store its own batch, so it is told at once, or folded into a
    // batch already running.
    change([&](ConfigImage& image) { image[address] = value; });
}

void LiveDocument::set_bits(int address, int bit, uint8_t value, int width) {
    change([&](ConfigImage& image) { image.set_bits(address, bit, value, width); });
}

void LiveDocument::set_image(const ConfigImage& image) {
    change([&](ConfigImage& mine) { mine = image; });
}

void LiveDocument::set_document(const Document& doc) {
    change_document([&](Document& mine) { mine = doc; });
}

void LiveDocument::set_range(int range) {
    change_document([&](Document& doc) { doc.range = range; });
}

void LiveDocument::set_channel(ChannelChoice channel) {
    change_document([&](Document& doc) { doc.channel = channel; });
}

void LiveDocument::set_mode(BandMode mode) {
    change_document([&](Document& doc) { doc.mode = mode; });
}

}  // namespace vx
