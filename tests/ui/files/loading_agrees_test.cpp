// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the rules without a window make the same of an image: the
// start, an opened table file and a pager's bank give the same bytes, the
// same range, mode and channel, and the same messages on the way. The
// command line relies on it.

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "core/codings/bank_trailer.h"
#include "core/image/default_image.h"
#include "core/loading.h"
#include "link/simulated_programmer.h"
#include "support/odd_images.h"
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

TEST(LoadingAgrees, TheStart) {
    StartedWindow w;
    const Document start = start_document();
    EXPECT_EQ(w.image(), start.image);
    EXPECT_EQ(w.state.doc.range(), start.range);
    EXPECT_EQ(w.state.doc.mode(), start.mode);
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
        expect_same(w.state.doc.document(), w.messages.texts(), open_table_image(image, start_document()));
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
        const Document before = w.state.doc.document();
        QTest::keyClick(&w.form(), Qt::Key_F3);
        ASSERT_EQ(w.messages.texts().value(0), "Read Sucess!");
        QStringList after_read = w.messages.texts();
        after_read.removeFirst();
        expect_same(w.state.doc.document(), after_read,
                    take_pager_bank(image.slice(0, bank_size), before));
    }
}

}  // namespace
}  // namespace vx::test
