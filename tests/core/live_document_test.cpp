// SPDX-License-Identifier: GPL-3.0-or-later
// The edited document tells which bytes each store changed, once per step,
// and nothing when a store leaves the bytes as they were.

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/live_document.h"

namespace vx {
namespace {

struct Listener {
    explicit Listener(LiveDocument& doc) {
        QObject::connect(&doc, &LiveDocument::bytes_changed,
                         [this](int first, int last) { told.emplace_back(first, last); });
        QObject::connect(&doc, &LiveDocument::choices_changed, [this] { ++choices; });
    }
    std::vector<std::pair<int, int>> told;
    int choices = 0;
};

TEST(LiveDocument, TellsTheFirstAndLastByteEachStoreChanged) {
    LiveDocument doc;
    Listener l(doc);
    doc.store(0x039, 0x12);
    doc.set_bits(0x456, 2, 0, 1);  // 0xFF -> 0xFB
    doc.change([](ConfigImage& image) {
        image[0x100] = 1;
        image[0x1009] = 2;  // the last file-only byte
    });
    const std::vector<std::pair<int, int>> expected = {{0x039, 0x039}, {0x456, 0x456}, {0x100, 0x1009}};
    EXPECT_EQ(l.told, expected);
    EXPECT_EQ(doc.image()[0x1009], 2);
}

TEST(LiveDocument, StoresThatChangeNothingTellNothing) {
    LiveDocument doc;
    Listener l(doc);
    doc.store(0x039, 0xFF);             // a fresh image is erased: 0xFF already
    doc.set_image(doc.image());
    doc.set_range(doc.range());
    EXPECT_TRUE(l.told.empty());
    EXPECT_EQ(l.choices, 0);
}

TEST(LiveDocument, ABatchTellsOnceWhenItEnds) {
    LiveDocument doc;
    Listener l(doc);
    {
        const auto outer = doc.batch();
        doc.store(0x200, 1);
        {
            const auto inner = doc.batch();
            doc.store(0x050, 2);
        }
        doc.store(0x300, 3);
        doc.store(0x300, 0xFF);  // put back: the last byte told is 0x200
        EXPECT_TRUE(l.told.empty());
    }
    EXPECT_EQ(l.told, (std::vector<std::pair<int, int>>{{0x050, 0x200}}));
}

TEST(LiveDocument, ChoicesAreToldApartFromBytes) {
    LiveDocument doc;
    Listener l(doc);
    doc.set_range(2);
    doc.set_mode(BandMode::Channel);
    doc.set_channel(ChannelChoice::FiveKHz);  // already so: nothing to tell
    EXPECT_EQ(l.choices, 2);
    EXPECT_TRUE(l.told.empty());
    Document other = doc.document();
    other.image[0x065] = 0x40;
    other.range = 0;
    doc.set_document(other);
    EXPECT_EQ(l.choices, 3);
    EXPECT_EQ(l.told, (std::vector<std::pair<int, int>>{{0x065, 0x065}}));
}

TEST(LiveDocument, AStoreThatThrowsIsToldAsFarAsItGot) {
    LiveDocument doc;
    Listener l(doc);
    EXPECT_THROW(doc.change([](ConfigImage& image) {
        image[0x010] = 0;
        image.set_bits(0x011, 6, 0, 4);  // crosses bit 7: refused, byte untouched
    }),
                 ImageOverflow);
    EXPECT_EQ(l.told, (std::vector<std::pair<int, int>>{{0x010, 0x010}}));
    // The next step starts afresh.
    doc.store(0x020, 0);
    EXPECT_EQ(l.told.back(), std::make_pair(0x020, 0x020));
}

}  // namespace
}  // namespace vx
