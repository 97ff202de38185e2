// SPDX-License-Identifier: GPL-3.0-or-later
// Open, Save and Save As through the main window: the dialogs, the
// questions and messages, what a loaded file does to the window, and the
// start-up table default.tbl.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <map>

#include "core/files/table_file.h"
#include "core/image/default_image.h"
#include "support/files.h"
#include "ui/pages/alerts_panel.h"
#include "ui/pages/frequency_panel.h"
#include "ui/pages/prompt_panel.h"
#include "support/read_only_folder.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

const QString filter = "Table files (*.tbl)|*.tbl";
const QString start_caption = "Tern Harbor VX420   V01.08";
const QString overwrite_question =
    "This file is arealy exist ! \r\nAre you sure overwrite this file?";

QString messages(StartedWindow& w) {
    return w.messages.texts().join(" | ");
}

// The image a freshly started window holds, as a table file.
QByteArray start_table() {
    StartedWindow w;
    return bytes_of(w.image());
}

// Opens path through File > Open and its dialog.
void open_file(StartedWindow& w, const QString& path) {
    w.dialogs.paths.push_back(path);
    w.form().action("mnuLBFF")->trigger();
}

TEST(TableFilesWindow, SavedStartImageLoadsBackIdenticalButForTheModeMarker) {
    StartedWindow first;
    first.form().action("mnuSBTF")->trigger();  // Save: default.tbl, no dialog, no question
    const QString path = first.dir.path() + "/default.tbl";
    EXPECT_TRUE(first.messages.shown.empty());
    EXPECT_TRUE(first.dialogs.last_filter.isEmpty());
    const QByteArray saved = file_content(path);
    ASSERT_EQ(saved.size(), 4106);
    EXPECT_EQ(saved.mid(0x3E1, 14), "VX420   V01.08");
    EXPECT_EQ(saved, bytes_of(first.image()));
    EXPECT_EQ(first.form().windowTitle(), start_caption + " - [" + path + "]");

    // Started with that file as default.tbl: the image is the file's, except
    // that the erased mode marker (bit 0 set) selects channel mode, which
    // clears the narrow-band bit 3 of 0xD8B.
    StartedWindow second(
        [&](const QString& app_path) { put_file(app_path + "/default.tbl", saved); });
    const QString second_path = second.dir.path() + "/default.tbl";
    EXPECT_TRUE(second.messages.shown.empty()) << messages(second).toStdString();
    EXPECT_EQ(second.form().windowTitle(), start_caption + " - [" + second_path + "]");
    EXPECT_EQ(second.state.current_table_path, second_path);
    QByteArray expected = saved;
    expected[0xD8B] = char(0xF7);
    const QByteArray loaded = bytes_of(second.image());
    for (int a = 0; a < 4106; ++a)
        EXPECT_EQ(int(uint8_t(loaded[a])), int(uint8_t(expected[a]))) << "at 0x" << std::hex << a;
    EXPECT_EQ(second.state.doc.mode(), BandMode::Channel);
    EXPECT_EQ(second.edit("txtFreq")->text(), "4540000");
}

// Files whose bytes no control shows exactly: a width-8 switch holding 0xFF,
// a rechargeable-battery byte between the two it is stored as, a baud-rate
// field whose derived bytes disagree with it, and more of the kind.
QByteArray odd_table(const QByteArray& start, std::initializer_list<std::pair<int, int>> bytes) {
    QByteArray t = start;
    for (const auto& [address, value] : bytes) t[address] = char(value);
    return t;
}

TEST(TableFilesWindow, AnOpenDependsOnlyOnTheFilesBytes) {
    QTemporaryDir files;
    const QByteArray start = start_table();
    const struct {
        const char* name;
        QByteArray bytes;
    } tables[] = {
        {"clean.tbl", start},
        {"history.tbl", odd_table(start, {{0x07F, 0xFF}})},
        {"battery.tbl", odd_table(start, {{0x520, 0x01}})},
        {"baud.tbl", odd_table(start, {{0x061, 0x01}})},
        {"many.tbl", odd_table(start, {{0x35A, 0x41}, {0x036, 0x06}, {0x03C, 0x04}, {0x03F, 0x03},
                                       {0xD84, 0xAC}, {0xD86, 0xFF}, {0x7C0, 0xFF}, {0x7E3, 0x00},
                                       {0x03D, 0x00}, {0x089, 0x00}, {0xD8B, 0xF9}})},
        {"other.tbl", odd_table(start, {{0x07F, 0x00}, {0x520, 0xFF}, {0x061, 0x50}, {0x065, 0x8D},
                                        {0x089, 0x09}, {0xD86, 0x28}, {0xD8C, 0x0D}, {0x03C, 0x0B},
                                        {0x08D, 0xDE}, {0x450, 0x07}})},
    };
    for (const auto& t : tables) put_file(files.filePath(t.name), t.bytes);

    // What opening each file right after start-up gives.
    std::map<QString, ConfigImage> first;
    for (const auto& t : tables) {
        StartedWindow w;
        open_file(w, files.filePath(t.name));
        first[t.name] = w.image();
    }
    // The bytes no control stands for exactly come out the same every time.
    EXPECT_EQ(first["history.tbl"][0x07F], 0x01);
    EXPECT_EQ(first["battery.tbl"][0x520], 0x00);
    EXPECT_EQ(first["baud.tbl"][0x062], 0x01);
    EXPECT_EQ(first["baud.tbl"][0x063], 0x29);

    // Open X, open Y, open X: the second X is the first X.
    for (const auto& x : tables) {
        StartedWindow w;
        for (const auto& y : tables) {
            SCOPED_TRACE(std::string(x.name) + " after " + y.name);
            open_file(w, files.filePath(y.name));
            open_file(w, files.filePath(x.name));
            const ConfigImage& again = w.image();
            for (int a = 0; a < image_size; ++a)
                ASSERT_EQ(int(again[a]), int(first[x.name][a])) << "at 0x" << std::hex << a;
        }
    }
}

TEST(TableFilesWindow, ShortcutsReachTheFileCommands) {
    StartedWindow w;
    w.focus("txtFreq");  // the keys work from inside a text box too
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.dialogs.last_filter, filter);
    EXPECT_EQ(w.dialogs.last_folder, w.dir.path());
    w.dialogs.last_filter.clear();
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.dialogs.last_filter, filter);
    EXPECT_EQ(w.dialogs.last_folder, w.dir.path());
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(w.dir.path() + "/default.tbl"));
    EXPECT_TRUE(w.messages.shown.empty());  // both dialogs were cancelled silently
}

TEST(TableFilesWindow, RefusedFilesChangeNothing) {
    QTemporaryDir files;
    const QByteArray table = start_table();
    QByteArray wrong_model = table;
    wrong_model.replace(0x3E1, 5, "VX430");
    const struct {
        const char* name;
        QByteArray bytes;
        MsgIcon icon;
    } cases[] = {
        {"wrong_model.tbl", wrong_model, MsgIcon::None},
        {"short.tbl", table.left(997), MsgIcon::None},  // the model text is cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = files.filePath(c.name);
        put_file(path, c.bytes);
        StartedWindow w;
        w.list("cboDft")->setCurrentIndex(2);
        const ConfigImage before = w.image();
        open_file(w, path);
        EXPECT_EQ(messages(w), "The [" + path + "] is not correct format, the file will discard !");
        EXPECT_EQ(w.messages.shown.at(0).icon, c.icon);
        EXPECT_TRUE(w.image() == before);
        EXPECT_EQ(w.form().windowTitle(), start_caption);
        EXPECT_EQ(w.state.current_table_path, w.dir.path() + "/default.tbl");
        EXPECT_EQ(w.list("cboDft")->currentIndex(), 2);
        EXPECT_EQ(w.edit("txtFreq")->text(), "9310125");
    }
}

TEST(TableFilesWindow, DialogCancelledMissingOrUnreadableFile) {
    StartedWindow w;
    const ConfigImage before = w.image();
    open_file(w, "");  // cancelled
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.dialogs.last_filter, filter);
    EXPECT_EQ(w.dialogs.last_folder, w.dir.path());

    open_file(w, w.dir.path() + "/missing.tbl");
    EXPECT_EQ(messages(w), "This file is not exit!");
    EXPECT_EQ(w.messages.shown.at(0).icon, MsgIcon::None);

    w.messages.clear();
    const QString folder = w.dir.path() + "/folder.tbl";
    ASSERT_TRUE(QDir().mkpath(folder));
    open_file(w, folder);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_TRUE(
        w.messages.shown[0].text.startsWith("The file [" + folder + "] could not be read: "))
        << messages(w).toStdString();
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(w.image() == before);
    EXPECT_EQ(w.form().windowTitle(), start_caption);
}

TEST(TableFilesWindow, VX800FileOfAThousandBytesKeepsTheRestZero) {
    QByteArray table = start_table().left(1000);
    table.replace(0x3E1, 5, "VX800");
    StartedWindow w;
    const QString path = w.dir.path() + "/vx800.tbl";
    put_file(path, table);
    open_file(w, path);
    EXPECT_TRUE(w.messages.shown.empty()) << messages(w).toStdString();
    EXPECT_EQ(w.state.current_table_path, path);
    EXPECT_EQ(w.form().windowTitle(), start_caption + " - [" + path + "]");
    EXPECT_EQ(w.image()[0xD84], 0x00);
    EXPECT_EQ(w.image()[0xD85], 0x00);
    EXPECT_EQ(w.image().text(0x3E1, 5), "VX800");
    EXPECT_EQ(w.image()[0x1009], 0x00);
    // 0xD8B is 0x00: bandwidth mode, wide band.
    EXPECT_EQ(w.state.doc.mode(), BandMode::Bandwidth);
    EXPECT_FALSE(w.list("cboCtl(1)")->isHidden());
    EXPECT_EQ(w.image()[0xD8B], 0x00);
}

TEST(TableFilesWindow, RangeFollowsTheBaseFrequencyWithoutRangeDefaults) {
    const struct {
        const char* what;
        std::array<uint8_t, 8> base_and_freq;  // 0x64..0x6B
        int range_after;
    } cases[] = {
        // 419.4304 MHz base, 454.0054 MHz on its 12.5 kHz raster.
        {"0x065 = 0x40", {0x00, 0x40, 0x00, 0x00, 0x00, 0x45, 0x46, 0x96}, 1},
        // A zero base names no range: the list stays on 929-932MHz.
        {"0x065 = 0x00", {0x00, 0x00, 0x00, 0x00, 0x00, 0x8E, 0x0F, 0xAD}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray table = start_table();
        table[0x000] = 0x11;  // no range default would leave these
        table[0x00F] = 0x07;
        for (int i = 0; i < 8; ++i) table[0x064 + i] = char(c.base_and_freq[size_t(i)]);
        table[0xD8B] = char(0xFE);  // bandwidth mode
        StartedWindow w;
        w.list("cboDft")->setCurrentIndex(2);
        const QString path = w.dir.path() + "/range.tbl";
        put_file(path, table);
        open_file(w, path);
        EXPECT_TRUE(w.messages.shown.empty()) << messages(w).toStdString();
        EXPECT_EQ(w.list("cboDft")->currentIndex(), c.range_after);
        EXPECT_EQ(w.image()[0x000], 0x11);
        EXPECT_EQ(w.image()[0x00F], 0x07);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(w.image()[0x064 + i], c.base_and_freq[size_t(i)]);
        EXPECT_FALSE(w.editor<FrequencyPanel>().loading_controls().up());
        EXPECT_FALSE(w.editor<FrequencyPanel>().loading_image().up());
        EXPECT_FALSE(w.editor<PromptPanel>().loading_controls().up());
        EXPECT_FALSE(w.editor<AlertsPanel>().loading_controls().up());
    }
}

TEST(TableFilesWindow, ChannelModeFileHidesTheBandwidthControls) {
    QByteArray table = start_table();
    table[0xD8B] = 0x09;  // channel-mode marker, narrow band, bandwidth unlocked
    table[0x00C] = 0x00;
    table[0x00D] = 0x04;
    StartedWindow w;
    const QString path = w.dir.path() + "/channel.tbl";
    put_file(path, table);
    open_file(w, path);
    EXPECT_TRUE(w.messages.shown.empty()) << messages(w).toStdString();
    EXPECT_EQ(w.state.doc.mode(), BandMode::Channel);
    for (const char* name : {"cboCtl(1)", "Label11(3)", "chkCtl(9)"})
        EXPECT_TRUE(w.form().control(name)->isHidden()) << name;
    EXPECT_EQ(w.list("cboCtl(1)")->currentText(), "WB");
    EXPECT_EQ(w.image()[0xD8B], 0x05);  // bit 3 cleared, bit 2 set, bit 1 left
    EXPECT_EQ(w.image().be16(0x00C), 0x0080);
    EXPECT_EQ(w.ctl<QLabel>("lblINCD")->text(), "80");
    EXPECT_TRUE(w.list("cboChannel")->isHidden());  // not the lowest range
}

TEST(TableFilesWindow, ChannelModeFileOnTheLowestRangeShowsItsChannelEntry) {
    const struct {
        uint8_t khz, rest;  // the spacing stored in the file
        const char* channel_entry;
        uint32_t r_after;  // 0x09..0x0B once the entry is applied again
    } cases[] = {
        {5, 0, "5KHz", 0x050011},
        {6, 25, "6.25KHz", 0x040011},
        // No list entry made 12.5 kHz: "Auto" applies the entry again, picks
        // 5 kHz, and the list shows what is stored now.
        {12, 50, "5KHz", 0x050011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel_entry);
        StartedWindow w;
        w.list("cboDft")->setCurrentIndex(0);
        QByteArray table = bytes_of(w.image());  // 153 MHz: every spacing fits
        table[0x00E] = char(c.khz);
        table[0x457] = char(c.rest);
        table[0xD8B] = 0x01;
        const QString path = w.dir.path() + "/low.tbl";
        put_file(path, table);
        w.list("cboDft")->setCurrentIndex(1);
        open_file(w, path);
        EXPECT_TRUE(w.messages.shown.empty()) << messages(w).toStdString();
        EXPECT_EQ(w.list("cboDft")->currentIndex(), 0);
        EXPECT_FALSE(w.list("cboChannel")->isHidden());
        EXPECT_EQ(w.list("cboChannel")->currentText(), c.channel_entry);
        EXPECT_EQ(w.image().be24(0x009), c.r_after);
    }
}

TEST(TableFilesWindow, SaveAsAsksBeforeOverwriting) {
    StartedWindow w;
    const QString path = w.dir.path() + "/b.tbl";
    const QByteArray old(100, 'o');
    put_file(path, old);

    w.dialogs.paths.push_back(path);
    w.messages.answers.push_back(false);
    w.form().action("mnuSA")->trigger();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, overwrite_question);
    EXPECT_TRUE(w.messages.shown[0].question);
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(file_content(path), old);
    EXPECT_EQ(w.state.current_table_path, w.dir.path() + "/default.tbl");
    EXPECT_EQ(w.form().windowTitle(), start_caption);

    w.messages.clear();
    w.dialogs.paths.push_back(path);
    w.messages.answers.push_back(true);
    w.form().action("mnuSA")->trigger();
    EXPECT_EQ(messages(w), overwrite_question);
    EXPECT_EQ(file_content(path), bytes_of(w.image()));
    EXPECT_EQ(w.state.current_table_path, path);
    EXPECT_EQ(w.form().windowTitle(), start_caption + " - [" + path + "]");

    // A new file needs no question; Save then goes to the last file saved.
    w.messages.clear();
    const QString fresh = w.dir.path() + "/c.tbl";
    w.dialogs.paths.push_back(fresh);
    w.form().action("mnuSA")->trigger();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(file_content(fresh).size(), 4106);
    w.image()[0x200] = 0x42;
    w.form().action("mnuSBTF")->trigger();
    EXPECT_EQ(uint8_t(file_content(fresh)[0x200]), 0x42);
    EXPECT_EQ(w.form().windowTitle(), start_caption + " - [" + fresh + "]");
}

TEST(TableFilesWindow, SaveAsAddsTheTableExtensionToABareName) {
    StartedWindow w;
    const QString typed = w.dir.path() + "/test1", saved = typed + ".tbl";
    w.dialogs.paths.push_back(typed);
    w.form().action("mnuSA")->trigger();
    EXPECT_FALSE(QFile::exists(typed));
    EXPECT_EQ(file_content(saved), bytes_of(w.image()));
    EXPECT_EQ(w.state.current_table_path, saved);

    // The question is about the file with the extension; a name that has
    // an extension of its own keeps it.
    w.dialogs.paths.push_back(typed);
    w.messages.answers.push_back(false);
    w.form().action("mnuSA")->trigger();
    EXPECT_EQ(messages(w), overwrite_question);
    const QString other = w.dir.path() + "/test2.bak";
    w.dialogs.paths.push_back(other);
    w.form().action("mnuSA")->trigger();
    EXPECT_TRUE(QFile::exists(other));
}

TEST(TableFilesWindow, SaveIntoAReadOnlyFolderTellsWhyAndKeepsTheOldFile) {
    StartedWindow w;
    const QString folder = w.dir.path() + "/ro";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/old.tbl";
    const QByteArray old(4106, 'o');
    put_file(path, old);
    {
        ReadOnlyFolder read_only(folder);
        if (!read_only.ok()) GTEST_SKIP() << "this system lets every folder be written";
        w.dialogs.paths.push_back(path);
        w.messages.answers.push_back(true);
        w.form().action("mnuSA")->trigger();
    }
    ASSERT_EQ(w.messages.shown.size(), 2u) << messages(w).toStdString();
    EXPECT_EQ(w.messages.shown[0].text, overwrite_question);
    const Shown& error = w.messages.shown[1];
    EXPECT_TRUE(error.text.startsWith("The file [" + path + "] could not be saved: "))
        << error.text.toStdString();
    EXPECT_EQ(error.icon, MsgIcon::Error);
    EXPECT_EQ(file_content(path), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"old.tbl"});
    EXPECT_EQ(w.form().windowTitle(), start_caption);
    EXPECT_EQ(w.state.current_table_path, path);  // Save tries the chosen file again
}

TEST(TableFilesWindow, RefusedDefaultTableStartsLikeNoDefaultTable) {
    QByteArray table = start_table();
    table.replace(0x3E1, 5, "VX999");
    table[0x068] = 0x12;  // anything the window must not show
    StartedWindow plain;
    StartedWindow w([&](const QString& app_path) { put_file(app_path + "/default.tbl", table); });
    const QString path = w.dir.path() + "/default.tbl";
    EXPECT_EQ(messages(w), "The [" + path + "] is not correct format, the file will discard !");
    EXPECT_TRUE(w.image() == plain.image());
    EXPECT_EQ(w.list("cboDft")->currentText(), "400-499MHz");
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540000");
    EXPECT_EQ(w.ctl<QLabel>("lblPLLN")->text(), "1D940");
    EXPECT_EQ(w.form().windowTitle(), start_caption);
    EXPECT_EQ(w.state.current_table_path, path);
}

}  // namespace
}  // namespace vx::test
