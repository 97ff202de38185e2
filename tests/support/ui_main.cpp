// SPDX-License-Identifier: GPL-3.0-or-later
// Every window test program runs with a QApplication on the offscreen
// platform.

#include <QApplication>
#include <gtest/gtest.h>

#include "support/private_folders.h"

int main(int argc, char** argv) {
    // A program may be given an offscreen screen of its own (its size).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings (the recent files), backups and log go to
    // folders of the run's own, never to the user's.
    const vx::test::PrivateUserFolders folders;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
