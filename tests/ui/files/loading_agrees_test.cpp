// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the rules without a window make the same of an image: the
// start, an opened table file and a pager's bank give the same bytes, the
// same range, mode and channel, and the same messages on the way. The
// command line relies on it.

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

#include "core/codings/bank_trailer.h"
#include "core/image/default_image.h"
#include "core/loading.h"
#include "link/simulated_programmer.h"
#include "support/started_window.h"
#include "ui/window/programmer_panel.h"

namespace vx::test {
namespace {

void expect_same(const Document& window, const QStringList& shown, const Loaded& rules) {
    for (int a = 0; a < image_size; ++a)
        ASSERT_EQ(int(window.image[a]), int(rules.doc.image[a])) << "at 0x" << std::hex << a;
    EXPECT_EQ(window.range, rules.doc.range);
    EXPECT_EQ(window.mode, rules.doc.mode);
    if (window.mode == BandMode::Channel && window.range == 0) {
        EXPECT_EQ(window.channel, rules.doc.channel);
    }
    QStringList told;
    for (const Notice& n : rules.notices) told << QString::fromStdString(n.text);
    EXPECT_EQ(shown, told);
}

// Images whose bytes no control shows exactly, and random ones.
std::vector<ConfigImage> odd_images() {
    const ConfigImage start = start_document().image;
    std::vector<ConfigImage> out;
    auto with = [&](std::initializer_list<std::pair<int, int>> bytes) {
        ConfigImage i = start;
        for (const auto& [a, v] : bytes) i[a] = uint8_t(v);
        out.push_back(i);
    };
    with({});
    with({{0x07F, 0xFF}, {0x520, 0x01}, {0x061, 0x01}});
    with({{0x35A, 0x41}, {0x036, 0x06}, {0x03C, 0x04}, {0x03F, 0x03}, {0xD84, 0xAC},
          {0xD86, 0xFF}, {0x7C0, 0xFF}, {0x7E3, 0x00}, {0x03D, 0x00}, {0x089, 0x00}});
    with({{0x065, 0x13}, {0xD8B, 0xF9}, {0x00E, 6}, {0x457, 25}});   // channel mode, lowest range
    with({{0x08D, 0xDE}, {0x450, 0x07}, {0xD8E, 0x40}, {0x089, 0x30}, {0x061, 0x1D}});
    with({{0x068, 0xFF}, {0x069, 0xFF}, {0x06A, 0xFF}, {0x06B, 0xFF}});  // erased frequency
    std::mt19937 random(20261213);
    for (int n = 0; n < 30; ++n) {
        ConfigImage i;
        for (int a = 0; a < image_size; ++a) i[a] = uint8_t(random());
        out.push_back(i);
    }
    for (ConfigImage& i : out) {
        for (int k = 0; k < 5; ++k) i[0x3E1 + k] = uint8_t("VX420"[k]);
    }
    return out;
}

TEST(LoadingAgrees, TheStart) {
    StartedWindow w;
    const Document start = start_document();
    EXPECT_EQ(w.image(), start.image);
    EXPECT_EQ(w.state.doc.range, start.range);
    EXPECT_EQ(w.state.doc.mode, start.mode);
}

TEST(LoadingAgrees, OpeningATableFile) {
    int n = 0;
    for (const ConfigImage& image : odd_images()) {
        SCOPED_TRACE(n++);
        StartedWindow w;
        const QString path = w.dir.filePath("odd.tbl");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(image.bytes().data()), image_size);
        f.close();
        w.dialogs.paths.push_back(path);
        w.form().action("mnuLBFF")->trigger();
        expect_same(w.state.doc, w.messages.texts(), open_table_image(image, start_document()));
    }
}

TEST(LoadingAgrees, ReadingAPager) {
    int n = 0;
    for (ConfigImage image : odd_images()) {
        SCOPED_TRACE(n++);
        set_bank_trailer(image);
        StartedWindow w;
        w.state.link_options.simulator = true;
        w.state.link.com_port = "SIM";
        w.form().set_pager_menu_enabled(true);
        w.form().programmer().simulator().load_pager(image);
        const Document before = w.state.doc;
        QTest::keyClick(&w.form(), Qt::Key_F3);
        ASSERT_EQ(w.messages.texts().value(0), "Read Sucess!");
        QStringList after_read = w.messages.texts();
        after_read.removeFirst();
        expect_same(w.state.doc, after_read,
                    take_pager_bank(image.slice(0, bank_size), before));
    }
}

}  // namespace
}  // namespace vx::test
