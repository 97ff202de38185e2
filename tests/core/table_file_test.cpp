// SPDX-License-Identifier: GPL-3.0-or-later
// The table-file format: what a file's bytes make of the image, which
// files are accepted, and writing that never spoils the previous file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/files/table_file.h"
#include "support/files.h"
#include "support/read_only_folder.h"

namespace vx {
namespace {

using test::file_content;
using test::put_file;

// size bytes counting up, with model (if any) at 0x3E1 when it fits.
QByteArray file_bytes(int size, const char* model) {
    // Byte i holds i * 7 + 1 cut to eight bits, so each address has a known value to compare.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(i * 7 + 1);
    // Model letters go only where the file reaches. At 998 bytes the fifth letter lands at 0x3E5,
    // which is 997. At 997 bytes that letter is left out and only VX42 is stored.
    for (int i = 0; model && model[i] && 0x3E1 + i < size; ++i) b[0x3E1 + i] = model[i];
    return b;
}

// image_from_table_bytes keeps the file's first image_size bytes and zeros the rest.
// has_table_model takes VX420 and VX800 at 0x3E1, but not near misses such as VX430, vx420 or VX42
// followed by a blank.
TEST(TableFileBytes, ShortFilesFillWithZerosLongFilesAreCut) {
    const struct {
        int size;
        const char* model;
        bool accepted;
    } cases[] = {
        {4106, "VX420", true},  {4106, "VX800", true},  {1000, "VX800", true},
        {998, "VX420", true},   {997, "VX420", false},  {5000, "VX420", true},
        {4106, "VX430", false}, {4106, "vx420", false}, {4106, "VX42 ", false},
        {0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << (c.model ? c.model : "-"));
        const QByteArray bytes = file_bytes(c.size, c.model);
        const ConfigImage image = image_from_table_bytes(bytes);
        EXPECT_EQ(has_table_model(image), c.accepted);
        for (int a = 0; a < image_size; ++a) {
            const uint8_t expected = a < c.size ? uint8_t(bytes[a]) : 0x00;
            ASSERT_EQ(int(image[a]), int(expected)) << "at 0x" << std::hex << a;
        }
    }
}

// As these cases show, caption_with_path puts [path] in place of everything from the first '[' on.
// A caption without a bracket gets ' - [path]' added.
TEST(TableFileBytes, RefusalAndCaptionTexts) {
    EXPECT_EQ(wrong_model_message("/t/a.tbl"),
              "The [/t/a.tbl] is not correct format, the file will discard !");
    const struct {
        const char* caption;
        const char* path;
        const char* expected;
    } cases[] = {
        {"Tern Harbor VX420   V01.08", "/t/a.tbl", "Tern Harbor VX420   V01.08 - [/t/a.tbl]"},
        {"Tern Harbor VX420   V01.08 - [/t/a.tbl]", "/u/b.tbl",
         "Tern Harbor VX420   V01.08 - [/u/b.tbl]"},
        {"x [a] [b]", "p", "x [p]"},
    };
    for (const auto& c : cases) EXPECT_EQ(caption_with_path(c.caption, c.path), c.expected);
}

// Writing replaces a longer old file whole, so 6000 bytes become exactly 4106, and no other file
// is left in the folder. Reading returns at most 4106 bytes.
TEST(TableFileDisk, WritesExactlyTheImageAndReadsAtMostAFileOfIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tbl");
    put_file(path, QByteArray(6000, 'x'));  // a longer old file is replaced whole
    ConfigImage image;
    for (int a = 0; a < image_size; ++a) image[a] = uint8_t(a * 13);
    ASSERT_EQ(write_table_file(path, image), std::nullopt);
    const QByteArray written = file_content(path);
    ASSERT_EQ(written.size(), 4106);
    EXPECT_EQ(image_from_table_bytes(written), image);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.tbl"});

    put_file(path, file_bytes(5000, "VX420"));
    const auto read = read_table_file(path);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    EXPECT_EQ(std::get<QByteArray>(read), file_bytes(5000, "VX420").left(4106));
}

// When the folder cannot be written, the save names the file and gives a reason after the colon.
// The old file stays byte for byte and alone in the folder.
TEST(TableFileDisk, FailuresNameTheFileAndTheReason) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/old.tbl";
    const QByteArray old = file_bytes(4106, "VX420");
    put_file(path, old);
    {
        // The inner block ends read_only's lifetime before the old file is checked. When ok() is
        // false, the folder could not be made read-only, so the test is skipped.
        test::ReadOnlyFolder read_only(folder);
        if (!read_only.ok()) GTEST_SKIP() << "this system lets every folder be written";
        const auto failure = write_table_file(path, ConfigImage{});
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith("The file [" + path + "] could not be saved: "))
            << failure->toStdString();
        EXPECT_GT(failure->size(), ("The file [" + path + "] could not be saved: ").size());
    }
    EXPECT_EQ(file_content(path), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"old.tbl"});

    // A folder named like a table cannot be read as one.
    const QString not_a_file = dir.filePath("folder.tbl");
    ASSERT_TRUE(QDir().mkpath(not_a_file));
    // Reading a folder gives a ReadFailure instead of bytes, with a message that names the path.
    const auto read = read_table_file(not_a_file);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    const QString message = std::get<ReadFailure>(read).message;
    EXPECT_TRUE(message.startsWith("The file [" + not_a_file + "] could not be read: "))
        << message.toStdString();
}

}  // namespace
}  // namespace vx
