// SPDX-License-Identifier: GPL-3.0-or-later
// The core and link test programs run without any window system.

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/private_folders.h"

int main(int argc, char** argv) {
    const vx::test::PrivateUserFolders folders;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
