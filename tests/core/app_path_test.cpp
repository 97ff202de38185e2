// SPDX-License-Identifier: GPL-3.0-or-later
// Where table files and default.tbl live: beside the program when it may
// write there, else in the user's data folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/files/app_path.h"
#include "support/read_only_folder.h"

namespace vx {
namespace {

TEST(AppPath, ProgramFolderWhenWritable) {
    QTemporaryDir program, data;
    EXPECT_EQ(choose_app_path(program.path(), data.filePath("vx420")), program.path());
    EXPECT_FALSE(QDir(data.filePath("vx420")).exists());  // not created when unused
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(AppPath, DataFolderCreatedWhenTheProgramFolderIsReadOnly) {
    QTemporaryDir program, data;
    const QString data_dir = data.filePath("Tern Harbor/vx420");
    {
        test::ReadOnlyFolder read_only(program.path());
        if (!read_only.ok()) GTEST_SKIP() << "this system lets every folder be written";
        EXPECT_EQ(choose_app_path(program.path(), data_dir), data_dir);
    }
    EXPECT_TRUE(QDir(data_dir).exists());
    EXPECT_EQ(choose_app_path(data.filePath("missing"), data_dir), data_dir);
}

}  // namespace
}  // namespace vx
